// What each host defines for itself, chosen when the program is built (the
// POSIX host on Linux, the Win32 host on Windows), in one list: the host's
// platform, the words drovalin-check uses for the host's own things, and
// what the working directory holds for the `--help`/`--version` answer. The
// programs' entry points name no host of their own.
#ifndef DROVALIN_PLATFORM_HOST_PLATFORM_H_
#define DROVALIN_PLATFORM_HOST_PLATFORM_H_

#include <memory>
#include <string>
#include <vector>

#include "platform/host_inquiry.h"

namespace platform {

// The host platform of this process; `argc` and `argv` are main's, from
// which a host that hands over arguments makes the command tail. A host
// that makes the tail of the process's command line itself skips the
// program's name and then `own_words` words: the options of a companion
// that runs the program with the words after them (`argv` then holds the
// program's name and those words).
std::unique_ptr<HostPlatform> MakeHostPlatform(int argc,
                                               const char* const* argv,
                                               int own_words = 0);

// How the host's own things are spoken of where drovalin-check says why a
// name was refused, and where either program points a user at the host's
// own tools or documents: what differs between hosts is said in each
// host's words.
struct Words {
  // After "there is no drive X: here": which drives there are, or "".
  const char* drives;
  // Why the console device cannot be opened.
  const char* no_terminal;
  // Why a read-only file is read-only, and that it stays so.
  const char* read_only;
  // Why a disk that refuses every write does.
  const char* write_protected;
  // How to give a file with LF-only line ends CR LF ones, after "convert
  // it first, e.g. ".
  const char* lf_only_advice;
  // Where the last line of `drovalin --help` points for more.
  const char* more_help;
};
const Words& HostWords();

// `drovalin --help` and `drovalin --version`: the one word, when the working
// directory has no entry of that name, is answered with a text instead of a
// run; `--` first ends the options (MakeRunPlatform); every other command
// line is file names, as it was on DOS. The texts
// are the same on every host (help_option.cpp); what the working directory
// holds is the host's to tell.
//
// The text drovalin prints for its words (argv[0] is the program), or
// nullptr when the words are file names.
const char* AnswerToOption(int argc, const char* const* argv);
// Whether the program would find an entry of the working directory under
// `name`, in any letter case. A folder that cannot be listed may still hold
// one, so it counts as holding it.
bool WorkingDirectoryHolds(const char* name);

// The host platform of a run with these words (MakeHostPlatform), less a
// `--` first word, which ends drovalin's options under the same condition
// as `--help`: the working directory holds no entry of that name, so that
// `drovalin -- -v out.txt` reads `-v`. `own_words` are a companion's own
// words before the program's.
std::unique_ptr<HostPlatform> MakeRunPlatform(int argc, const char* const* argv,
                                              int own_words = 0);

// main's `argc` words as the host's command tail holds them, the program's
// name first: for a companion that reads its own options from them and says
// which words the user gave. Linux's are `argv` itself; Windows' are split
// from the process's wide command line, in code page 437 bytes, as its tail
// is made.
std::vector<std::string> HostArguments(int argc, const char* const* argv);

}  // namespace platform

#endif  // DROVALIN_PLATFORM_HOST_PLATFORM_H_
