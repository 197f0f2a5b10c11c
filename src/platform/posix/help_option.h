// `drovalin --help` and `drovalin --version`: the one word, when the working
// directory has no entry of that name, is answered with a text instead of a
// run; every other command line is file names, as it was on DOS.
#ifndef DROVALIN_PLATFORM_POSIX_HELP_OPTION_H_
#define DROVALIN_PLATFORM_POSIX_HELP_OPTION_H_

namespace platform::posix {

// The text drovalin prints for its words (argv[0] is the program), or
// nullptr when the words are file names.
const char* AnswerToOption(int argc, const char* const* argv);

}  // namespace platform::posix

#endif  // DROVALIN_PLATFORM_POSIX_HELP_OPTION_H_
