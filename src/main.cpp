// drovalin infile outfile: shows the report's heading on the console and
// writes its body, each line less its last three characters, to outfile.
#include <cstdio>
#include <cstring>

#include "driver/program.h"
#include "drovalin_version.h"
#include "platform/posix/posix_platform.h"
#include "platform/posix/working_directory.h"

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
    "\n"
    "See drovalin(1).\n";

// `--help` or `--version` as the only word, when no file has that name;
// every other command line is file names, as it was on DOS.
bool AnsweredOption(int argc, char** argv) {
  if (argc != 2) return false;
  const char* text;
  if (std::strcmp(argv[1], "--help") == 0) {
    text = kHelp;
  } else if (std::strcmp(argv[1], "--version") == 0) {
    text = "drovalin " DROVALIN_VERSION "\n";
  } else {
    return false;
  }
  if (platform::posix::WorkingDirectoryHolds(argv[1])) return false;
  std::fputs(text, stdout);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (AnsweredOption(argc, argv)) return 0;
  platform::posix::PosixPlatform host(argc, argv);
  driver::Program program(host);
  return program.Run();
}
