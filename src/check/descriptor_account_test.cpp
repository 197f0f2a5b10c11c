// The dry run of names that are descriptors, run through a real shell as
// drovalin's are, and of arguments the command tail leaves out: the account
// says what drovalin would do with them, and nothing changes, not even where
// a descriptor stands.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "test_support/companion_runs.h"

namespace check_test {
namespace {

using namespace test_support;

using Files = std::map<std::string, std::string>;

const std::string kReport = " H\r\nABCDEF\r\nGHIJKL\r\nMNOPQR\r\n";
const std::string kOld = "what the log held\n";

struct Case {
  std::string name;
  Files before;                    // besides in.txt, which holds kReport
  std::vector<std::string> args;   // of drovalin-check; {"-c", ...}: a shell's
  std::vector<std::string> lines;  // each a whole line of the account
  int status;
  std::string out_ends = "";  // what the shell printed after the account
};

TEST(DescriptorAccountTest, DryRunOfDescriptorsAndLeftOutArguments) {
  const std::vector<Case> cases = {
      {"a descriptor the shell opened for appending",
       {{"log", kOld}},
       {"-c", "\"$0\" in.txt /dev/fd/3 3>> log"},
       {"name 2: \"/DEV/FD/3\" = C:\\DEV\\FD\\3: descriptor 3: written where "
        "it writes, never cut",
        "outcome: output file: 2 lines, 10 bytes to C:\\DEV\\FD\\3 (/dev/fd/3)",
        "result: no failure would be trapped"},
       0},
      {"standard error",
       {{"errors.log", kOld}},
       {"-c", "\"$0\" in.txt /dev/stderr 2>> errors.log"},
       {"name 2: \"/DEV/STDERR\" = C:\\DEV\\STDERR: descriptor 2, standard "
        "error: written where it writes, never cut"},
       0},
      // Read from where it stands, which the dry run does not move: it
      // reads nothing of it, and cat prints the report from its second line
      // on.
      {"standard input past the first line",
       {},
       {"-c",
        "{ dd bs=4 count=1 of=/dev/null 2>/dev/null; \"$0\" /dev/stdin "
        "out.txt; cat; } < in.txt"},
       {"name 1: \"/DEV/STDIN\" = C:\\DEV\\STDIN: descriptor 0, standard "
        "input: "
        "read from where it stands; the dry run reads nothing from it",
        "outcome: heading lines shown: depends on the input's data"},
       0,
       "ABCDEF\r\nGHIJKL\r\nMNOPQR\r\n"},
      {"a descriptor that is not open",
       {},
       {"-c", "\"$0\" in.txt /dev/fd/7"},
       {"name 2: \"/DEV/FD/7\" = C:\\DEV\\FD\\7: refused: 76 Path not found "
        "(/dev/fd/7): descriptor 7 is not open, and nothing is created "
        "among the descriptors"},
       1},
      {"standard input as the output",
       {{"other.txt", kOld}},
       {"-c", "\"$0\" in.txt /dev/stdin < other.txt"},
       {"name 2: \"/DEV/STDIN\" = C:\\DEV\\STDIN: refused: 75 Path/File access "
        "error (/dev/stdin): descriptor 0, standard input is not open for "
        "writing, or is a read-only file or a folder"},
       1},
      {"the input's own file through a descriptor",
       {},
       {"-c", "\"$0\" in.txt /dev/fd/3 3>> in.txt"},
       {"name 2: \"/DEV/FD/3\" = C:\\DEV\\FD\\3: refused: 55 File already open "
        "(/dev/fd/3): it is the input file under another name (a link, or "
        "another spelling)"},
       1},
      {"an argument holding a blank",
       {},
       {"in.txt", "my out.txt"},
       {"command tail: \"IN.TXT\"",
        "warning: the command tail ends before \"my out.txt\", which holds a "
        "blank beside other characters: each name must be one whole "
        "argument; so name 2 is missing"},
       1},
      {"one argument holding both names",
       {},
       {" in.txt out.txt"},
       {"warning: the command tail ends before \" in.txt out.txt\", which "
        "holds a blank beside other characters: each name must be one whole "
        "argument; so name 1 is missing",
        "names: none: drovalin shows its two-line usage text and touches no "
        "file"},
       2},
      {"an argument holding a carriage return",
       {},
       {"in.txt", "out\r.txt", "x"},
       {"warning: the command tail ends before \"out\\x0D.txt\", which holds "
        "a carriage return, where a DOS command tail ends; the words after "
        "it are left out too; so name 2 is missing"},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Folder folder;
    folder.Add("in.txt", kReport);
    for (const auto& [name, bytes] : c.before) folder.Add(name, bytes);
    const Files before = folder.FilesWithTimes();
    std::vector<std::string> args = c.args;
    const bool shell = !args.empty() && args[0] == "-c";
    if (shell) args.push_back(CheckBinary());
    const Ran ran =
        RunIn(folder.path(), shell ? "/bin/sh" : CheckBinary(), args);
    EXPECT_FALSE(ran.timed_out);
    EXPECT_EQ(ran.status, c.status);
    EXPECT_EQ(ran.err, "");
    for (const std::string& expected : c.lines) {
      const std::string line = Expand(expected, folder);
      EXPECT_NE(ran.out.find("\n" + line + "\n"), std::string::npos)
          << "no line: " << line << "\nin:\n"
          << ran.out;
    }
    EXPECT_TRUE(ran.out.ends_with("\n" + c.out_ends)) << ran.out;
    EXPECT_EQ(folder.FilesWithTimes(), before);
  }
}

}  // namespace
}  // namespace check_test
