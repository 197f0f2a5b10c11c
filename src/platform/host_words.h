// How the host's own things are spoken of where drovalin-check says why a
// name was refused, and where either program points a user at the host's
// own tools or documents: what differs between hosts is said in each host's
// words, and each host defines HostWords() (posix/, win32/).
#ifndef DROVALIN_PLATFORM_HOST_WORDS_H_
#define DROVALIN_PLATFORM_HOST_WORDS_H_

namespace platform {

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

}  // namespace platform

#endif  // DROVALIN_PLATFORM_HOST_WORDS_H_
