// drovalin-check.exe under wine, on the sample report: the dry run changes
// nothing and says what the run would do, --run is drovalin's run with the
// trace, and the exit statuses are those of the Linux build. The words it
// echoes are those the command tail holds.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "test_support/child_process.h"
#include "test_support/scratch_folder.h"
#include "wine_launcher.h"

namespace e2e {
namespace {

std::string SourceFile(const std::string& name) {
  std::ifstream in(std::string(DROVALIN_SOURCE_DIR) + "/" + name,
                   std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TEST(WineCheckTest, DryRunAndRunOnTheSampleReport) {
  const std::string sample = SourceFile("examples/report.txt");
  const std::string report = SourceFile("tests/sample/report.expected");
  const std::string console = SourceFile("tests/sample/console.expected");
  // What the run shows when the output is refused: the first line, trimmed.
  const std::string first_trimmed =
      sample.substr(0, sample.find('\r') - 3) + "\r\n";
  struct Case {
    std::string name;
    std::vector<std::string> args;
    int status;
    std::string says;      // a part of what it writes, on output or error
    std::string out = "";  // all of standard output, for --run
    test_support::Listing created = {};
  };
  const std::vector<Case> cases = {
      {"a dry run that would go well",
       {"report.txt", "out.txt"},
       0,
       "result: no failure would be trapped"},
      {"a dry run that would trap a failure",
       {"report.txt", "a+b.txt"},
       1,
       "failure: A+B.TXT: 64 Bad file name at main sequence 0001:0008"},
      {"a dry run with a warning",
       {"report.txt", "out.txt", "third"},
       2,
       "warning: the words after the second name are ignored"},
      {"the tail past its 126 bytes is a warning",
       {"report.txt", std::string(120, 'x')},
       2,
       "warning: the command tail ends after its 126 bytes"},
      {"the run, its own options skipped",
       {"--run", "report.txt", "out.txt"},
       0,
       "",
       console,
       {{"OUT.TXT", report}}},
      {"the run that traps a failure",
       {"--run", "--", "report.txt", "a+b.txt"},
       1,
       "drovalin-check: A+B.TXT: 64 Bad file name at main sequence 0001:0008",
       first_trimmed},
      {"a wrong option", {"--frobnicate", "report.txt"}, 3, "unknown option"},
      {"LF-only line ends: the advice is Windows' own",
       {"lf.txt", "out.txt"},
       2,
       "convert it first, e.g. in PowerShell: Get-Content -Encoding Oem"},
  };
  const std::string lf_only = " H\nABCDEF\nGHIJKL\n";
  const test_support::Launcher launch =
      wine::Launch(wine::ProgramOf("DROVALIN_CHECK_EXE"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test_support::ScratchFolder folder("drovalin-wine-check");
    folder.Add("report.txt", sample);
    folder.Add("lf.txt", lf_only);
    test_support::Pipes pipes;
    pipes.capture_stderr = true;
    const test_support::Ended ended =
        test_support::Run(launch(folder.path(), c.args), pipes);
    EXPECT_EQ(ended.status, c.status);
    EXPECT_NE((ended.out + ended.err).find(c.says), std::string::npos)
        << ended.out << ended.err;
    if (c.args[0] == "--run") {
      EXPECT_EQ(ended.out, c.out);
    }
    test_support::Listing after = c.created;
    after["report.txt"] = sample;
    after["lf.txt"] = lf_only;
    EXPECT_EQ(folder.Files(), after);
  }
}

// What the dry run echoes of the words typed is what the tail holds, in code
// page 437, however the words came: a batch file that cmd reads (in the
// console's code page, 437 here), or wine's own start, which makes the
// command line of UTF-8 arguments.
TEST(WineCheckTest, EchoesTheWordsAsTheTailHoldsThem) {
  struct Case {
    std::string name;
    bool through_cmd;
    std::vector<std::string> args;
    std::vector<std::string> says;
  };
  const std::vector<Case> cases = {
      {"an e acute typed at the prompt",
       true,
       {"caf\x82.txt", "out.txt"},
       {"dry run of: drovalin caf\\x82.txt out.txt",
        "name 1: \"CAF\\x82.TXT\""}},
      {"a character code page 437 has not",
       false,
       {"\xc4\x89.txt", "caf\xc3\xa9.txt"},
       {"dry run of: drovalin \\x1A.txt caf\\x82.txt",
        "the control byte \\x1A is not allowed", "name 2: \"CAF\\x82.TXT\""}},
  };
  const std::string exe = wine::ProgramOf("DROVALIN_CHECK_EXE");
  const test_support::Launcher launch = wine::Launch(exe);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test_support::ScratchFolder folder("drovalin-wine-check");
    test_support::Child child;
    if (c.through_cmd) {
      child = launch(folder.path(), c.args);
    } else {
      child.argv = {wine::ProgramOf("WINE"), exe};
      child.argv.insert(child.argv.end(), c.args.begin(), c.args.end());
      child.dir = folder.path();
      child.never_started = wine::NeverStarted;
    }
    const test_support::Ended ended = test_support::Run(child);
    for (const std::string& part : c.says) {
      EXPECT_NE(ended.out.find(part), std::string::npos) << ended.out;
    }
  }
}

}  // namespace
}  // namespace e2e
