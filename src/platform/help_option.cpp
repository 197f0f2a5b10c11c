/*
 * Sorts the program's words into an option to answer and names to run on. A lone --help or
 * --version yields a text, and a leading -- is dropped before the words go to MakeHostPlatform. In
 * both cases a word that the working directory holds as an entry stays a name.
 */
#include <cstring>
#include <string>
#include <vector>

#include "drovalin_version.h"
#include "platform/host_platform.h"

namespace platform {

namespace {

constexpr char kHelp[] =
    "Usage: drovalin infile outfile\n"
    "\n"
    "Shows the heading of the report in infile, its leading lines that\n"
    "begin with a space, on the console; then writes every later line,\n"
    "less its last three characters, to outfile and to the console. The\n"
    "last line is read but not written. The names are DOS names. Nothing\n"
    "stops the program or changes its exit status, which is always 0.\n"
    "\n"
    "drovalin-check infile outfile   says what a run would do, and why.\n"
    "drovalin --version              prints the version.\n"
    "\n";

constexpr char kVersion[] = "drovalin " DROVALIN_VERSION "\n";

}  // namespace

const char* AnswerToOption(int argc, const char* const* argv) {
  if (argc != 2) return nullptr;
  const char* text = nullptr;
  if (std::strcmp(argv[1], "--help") == 0) {
    // The last line points at what this host has.
    static const std::string help =
        std::string(kHelp) + HostWords().more_help + "\n";
    // The string is static, so the pointer outlives this call; it is built at the first --help.
    text = help.c_str();
  } else if (std::strcmp(argv[1], "--version") == 0) {
    text = kVersion;
  }
  if (text == nullptr || WorkingDirectoryHolds(argv[1])) return nullptr;
  return text;
}

std::unique_ptr<HostPlatform> MakeRunPlatform(int argc, const char* const* argv,
                                              int own_words) {
  const bool ends_options = argc >= 2 && std::strcmp(argv[1], "--") == 0 &&
                            !WorkingDirectoryHolds(argv[1]);
  const int options = ends_options ? 1 : 0;
  std::vector<const char*> words(argv, argv + argc);
  // For drovalin -- in out, argc 4, this removes the second word, and argc 3 goes on with
  // own_words + 1. Without the option the range is empty and nothing is erased.
  words.erase(words.begin() + 1, words.begin() + 1 + options);
  words.push_back(nullptr);
  return MakeHostPlatform(argc - options, words.data(), own_words + options);
}

}  // namespace platform
