// The scripts of examples/ as a user runs them, with the built programs on
// PATH: each ends with a status that tells what happened, and says so when
// a program it needs is not there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "test_support/companion_runs.h"

namespace check_test {
namespace {

using namespace test_support;

namespace fs = std::filesystem;

// A file that cannot be opened yields an empty string, so a wrong path shows up as a failed
// comparison, not as an error here. Binary mode keeps the CR LF line ends that the tests depend
// on.
std::string SourceFile(const std::string& relative) {
  std::ifstream in(std::string(DROVALIN_SOURCE_DIR) + "/" + relative,
                   std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string Example(const std::string& name) {
  return std::string(DROVALIN_SOURCE_DIR) + "/examples/" + name;
}

// Runs `command` under sh in `folder`, with the built programs first on
// PATH, or with `path` as the whole PATH.
Ran Shell(const Folder& folder, const std::string& command,
          const std::string& path = "") {
  // The build folders come before the system ones, so an installed copy of either program is not
  // picked up instead.
  const std::string programs =
      fs::path(DrovalinBinary()).parent_path().string() + ":" +
      fs::path(CheckBinary()).parent_path().string() + ":/usr/bin:/bin";
  // PATH is set inside the command, while sh itself is started by its full path; that is why a run
  // with a useless PATH still gets as far as the script.
  return RunIn(folder.path(), "/bin/sh",
               {"-c", "PATH='" + (path.empty() ? programs : path) +
                          "'; export PATH; " + command});
}

// No line ends in CR LF, which both scripts must report as a warning, not as a failure.
const char kLfOnly[] = "HEADING\nBODY LINE\nLAST\n";

TEST(ExamplesTest, NightlyReportAlertsOnAnyStatusButZero) {
  struct Case {
    std::string folder;
    std::string report;  // its name, which drovalin matches in any case
    std::string bytes;
    int status;
    std::string err;  // what standard error holds
  };
  const std::string sample = SourceFile("examples/report.txt");
  const std::vector<Case> cases = {
      {"good", "report.txt", sample, 0, ""},
      {"upper", "REPORT.TXT", sample, 0, ""},
      {"lf", "report.txt", kLfOnly, 2, "drovalin-check ended with status 2:"},
  };
  Folder folder;
  // All folders are filled before the first run, so the later checks on file names have to filter
  // by the case's own folder.
  for (const Case& c : cases) folder.Add(c.folder + "/" + c.report, c.bytes);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    const Ran ran =
        Shell(folder, "'" + Example("nightly-report") + "' " + c.folder);
    EXPECT_EQ(ran.status, c.status) << ran.err;
    if (c.err.empty()) {
      EXPECT_EQ(ran.err, "");
    } else {
      EXPECT_NE(ran.err.find(c.err), std::string::npos) << ran.err;
      EXPECT_NE(ran.err.find("warning: LF-only line ends"), std::string::npos);
      // The file checks below describe a clean run only.
      continue;
    }
    int bodies = 0;
    // After a clean run the folder holds exactly one body file with the expected bytes, no check
    // log, and no report under its old name. Comparing rfind at position 0 with 0 is a prefix
    // test.
    for (const auto& [name, bytes] : folder.Files()) {
      if (name.rfind(c.folder + "/body-", 0) == 0) {
        ++bodies;
        EXPECT_EQ(bytes, SourceFile("tests/sample/report.expected"));
      }
      EXPECT_NE(name.rfind(c.folder + "/check-", 0), 0u) << "a log of nothing";
      EXPECT_NE(name, c.folder + "/" + c.report);
    }
    EXPECT_EQ(bodies, 1);
  }
}

TEST(ExamplesTest, ManyReportsListsThoseThatFailedOrWarned) {
  Folder folder;
  folder.Add("many/good.txt", SourceFile("examples/report.txt"));
  folder.Add("many/a long report name.txt", SourceFile("examples/report.txt"));
  folder.Add("many/lf-only.txt", kLfOnly);
  // "AB" is shorter than the three bytes taken off each body line, so this report is the one that
  // fails.
  folder.Add("many/short.txt", " H\r\nAB\r\nCDEF\r\nLAST\r\n");
  folder.Add("many/UPPER.TXT", SourceFile("examples/report.txt"));
  const Ran ran = Shell(folder, "'" + Example("many-reports") + "' many 2");
  EXPECT_EQ(ran.status, 1) << ran.err;
  // The whole output is compared, so order counts: the failure comes first although lf-only.txt
  // sorts before short.txt.
  EXPECT_EQ(ran.out,
            "failed: short.txt (see many/out/short.txt.log)\n"
            "warned: lf-only.txt (see many/out/lf-only.txt.log)\n");
  EXPECT_EQ(ran.err, "many-reports: 5 reports, 1 failed, 1 warned\n");
  for (const char* name : {"a long report name.txt", "UPPER.TXT"}) {
    EXPECT_EQ(folder.Read(std::string("many/out/") + name),
              SourceFile("tests/sample/report.expected"))
        << name;
  }
  EXPECT_NE(folder.Read("many/out/lf-only.txt.log").find("LF-only"),
            std::string::npos);
}

TEST(ExamplesTest, PipelineEndsWithItsProgramsStatus) {
  Folder folder;
  // The redirections belong to the inner shell, so the script's output lands in the two files and
  // not in `ran`.
  const std::string pipeline = "'" + Example("pipeline") + "' <'" +
                               Example("report.txt") +
                               "' >body.txt 2>console.txt";
  const Ran ran = Shell(folder, pipeline);
  EXPECT_EQ(ran.status, 0) << ran.err;
  EXPECT_EQ(folder.Read("body.txt"),
            SourceFile("tests/sample/report.expected"));
  EXPECT_NE(folder.Read("console.txt").find("TOTAL"), std::string::npos);
  // Without drovalin, no quiet success.
  const Ran lost = Shell(folder, pipeline, "/nonexistent");
  // 127 is the shell's customary status for a command not found. The second run truncated
  // console.txt, so the message read next can only be its own.
  EXPECT_EQ(lost.status, 127);
  EXPECT_NE(folder.Read("console.txt").find("pipeline: drovalin not found"),
            std::string::npos);
  for (const char* script : {"nightly-report", "many-reports"}) {
    SCOPED_TRACE(script);
    // The script is named by its full path, so only the programs it calls are missing.
    const Ran missing =
        Shell(folder, "'" + Example(script) + "' .", "/nonexistent");
    EXPECT_EQ(missing.status, 127);
    EXPECT_NE(missing.err.find("drovalin-check not found"), std::string::npos)
        << missing.err;
  }
}

}  // namespace
}  // namespace check_test
