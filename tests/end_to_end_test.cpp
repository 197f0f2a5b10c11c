// The built program on real files, standard output redirected.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "drovalin_runner.h"
#include "portable_cases.h"

namespace e2e {
namespace {

// The cases that hold on Windows too (portable_cases.h).
TEST(EndToEndTest, Runs) {
  test_support::ExpectEndToEnd(PortableCases(NewNames::kLowerCase),
                               LaunchDrovalin);
}

TEST(EndToEndTest, ReadOnlyOutputIsLeftAsItWas) {
  TempDir dir;
  dir.Write("in.txt", kReport);
  dir.Write("out.txt", "old");
  ::chmod((dir.path() + "/out.txt").c_str(), 0444);
  const RunResult r = RunDrovalin(dir.path(), {"in.txt", "out.txt"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, " H\r\n");
  EXPECT_EQ(dir.Read("out.txt"), "old");
}

std::string BigReport(int lines) {
  std::string report = " HEADING\r\n";
  for (int i = 0; i < lines; ++i)
    report += "BODY LINE " + std::to_string(100000 + i) + "xyz\r\n";
  return report;
}

std::string BigBody(int lines) {
  std::string body;
  for (int i = 0; i + 1 < lines; ++i)
    body += "BODY LINE " + std::to_string(100000 + i) + "\r\n";
  return body;
}

TEST(EndToEndTest, ConsoleThatCannotBeWrittenChangesNothing) {
  const int lines = 20000;
  for (const bool closed : {true, false}) {
    SCOPED_TRACE(closed ? "standard output closed" : "reader gone");
    TempDir dir;
    dir.Write("in.txt", BigReport(lines));
    RunOptions options;
    options.close_stdout = closed;
    options.stdout_pipe_closed = !closed;
    const RunResult r = RunDrovalin(dir.path(), {"in.txt", "out.txt"}, options);
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(dir.Read("out.txt"), BigBody(lines));
    EXPECT_EQ(dir.Files().size(), 2u);
  }
}

TEST(EndToEndTest, FileSizeLimitIsAFullDisk) {
  const int lines = 2000;
  TempDir dir;
  dir.Write("in.txt", BigReport(lines));
  RunOptions options;
  options.file_size_limit = 5000;
  const RunResult r = RunDrovalin(dir.path(), {"in.txt", "out.txt"}, options);
  EXPECT_EQ(r.signal, 0);
  EXPECT_EQ(r.status, 0);
  // Blocks of 512 up to the limit, then the short write ends the file: 18
  // bytes a line, the write-out of the 10th block at the 5121st byte, in the
  // 285th body line, which is still shown.
  const std::string body = BigBody(lines);
  EXPECT_EQ(dir.Read("out.txt"), body.substr(0, 5000));
  EXPECT_EQ(r.out, " HEADING\r\n" + body.substr(0, 285 * 18));
}

TEST(EndToEndTest, LinesLongerThanAStringEndTheRunQuietly) {
  TempDir dir;
  const std::string longest(32767, 'L');
  dir.Write("in.txt",
            "ABCDEF\r\n" + longest + "xyz\r\n" + longest + "\r\nEND\r\n");
  const RunResult r = RunDrovalin(dir.path(), {"in.txt", "out.txt"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(dir.Read("out.txt"), "ABC\r\n");
  EXPECT_EQ(r.out, "ABC\r\n");
}

// The sample is copied beside the output: an absolute name of the source
// folder need not fit the names the program can use.
TEST(EndToEndTest, DemoReport) {
  TempDir dir;
  std::ifstream sample(
      std::string(DROVALIN_SOURCE_DIR) + "/examples/report.txt",
      std::ios::binary);
  std::ostringstream bytes;
  bytes << sample.rdbuf();
  dir.Write("report.txt", bytes.str());
  const RunResult r = RunDrovalin(dir.path(), {"report.txt", "out.txt"});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find(" DROVALIN SAMPLE REPORT"), std::string::npos);
  EXPECT_EQ(dir.Read("out.txt").find("END OF REPORT"), std::string::npos);
  EXPECT_NE(dir.Read("out.txt").find("TOTAL"), std::string::npos);
}

}  // namespace
}  // namespace e2e
