// `drovalin --help` and `drovalin --version`: the one word, when the working
// directory has no entry of that name, is answered with a text instead of a
// run; every other command line is file names, as it was on DOS. The texts
// are the same on every host but for the help's last line, which points at
// the host's own documents (host_words.h); what the working directory holds
// is the host's to tell.
#ifndef DROVALIN_PLATFORM_HELP_OPTION_H_
#define DROVALIN_PLATFORM_HELP_OPTION_H_

namespace platform {

// The text drovalin prints for its words (argv[0] is the program), or
// nullptr when the words are file names.
const char* AnswerToOption(int argc, const char* const* argv);

// Whether the program would find an entry of the working directory under
// `name`, in any letter case. A folder that cannot be listed may still hold
// one, so it counts as holding it. Each host defines it.
bool WorkingDirectoryHolds(const char* name);

}  // namespace platform

#endif  // DROVALIN_PLATFORM_HELP_OPTION_H_
