// An output name the host resolves to a character device: each write
// statement reaches it in one host call, counted by the fault injector's
// trace, and the null device, which shows nobody anything, in none.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "drovalin_runner.h"

namespace e2e {
namespace {

// The report: a heading line, then body lines.
const std::string kInput =
    " HEADING\r\nFIRST LINE\r\nSECOND LINE\r\nTHIRD LINE\r\nLAST\r\n";
const std::string kDeviceGets = "FIRST L\r\nSECOND L\r\nTHIRD L\r\n";

// The host calls `write` the run made to descriptors other than the
// standard ones, or to standard output alone.
int WritesToFiles(const std::string& trace_path,
                  bool to_standard_output = false) {
  std::ifstream trace(trace_path);
  int writes = 0;
  for (std::string line; std::getline(trace, line);) {
    std::istringstream words(line);
    std::string name;
    int fd = -1;
    words >> name >> fd;
    if (name == "write" && (to_standard_output ? fd == 1 : fd > 2)) ++writes;
  }
  return writes;
}

RunOptions Traced(const std::string& trace_path) {
  RunOptions options;
  // The injector needs the dynamic loader: the program linked dynamically.
  options.binary = DROVALIN_DYNAMIC_BINARY;
  options.in_child = [trace_path] {
    ::setenv("LD_PRELOAD", FAULT_SHIM, 1);
    ::setenv("FAULT_TRACE", trace_path.c_str(), 1);
    // Under the sanitizers the injector comes before their runtime.
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string more = std::string(asan ? asan : "") +
                             (asan && *asan ? ":" : "") +
                             "verify_asan_link_order=0";
    ::setenv("ASAN_OPTIONS", more.c_str(), 1);
  };
  return options;
}

TEST(DeviceOutputTest, ATerminalGetsEachStatementInOneWrite) {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0)
    GTEST_SKIP() << "no pseudo-terminal";
  const std::string terminal = ::ptsname(master);
  TempDir dir;
  dir.Write("in.txt", kInput);
  const std::string trace = dir.path() + "/trace";
  const RunResult run =
      RunDrovalin(dir.path(), {"in.txt", terminal}, Traced(trace));
  EXPECT_EQ(run.status, 0);
  // Raw mode: the bytes as written.
  std::string shown;
  char buffer[256];
  pollfd p{master, POLLIN, 0};
  while (::poll(&p, 1, 100) > 0) {
    const ssize_t n = ::read(master, buffer, sizeof buffer);
    if (n <= 0) break;
    shown.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(master);
  EXPECT_EQ(shown, kDeviceGets);
  EXPECT_EQ(WritesToFiles(trace), 3);
}

TEST(DeviceOutputTest, TheNullDeviceIsNotWrittenAtAll) {
  TempDir dir;
  dir.Write("in.txt", kInput);
  const std::string trace = dir.path() + "/trace";
  const RunResult run =
      RunDrovalin(dir.path(), {"in.txt", "nul"}, Traced(trace));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, " HEADING\r\n" + kDeviceGets);
  EXPECT_EQ(WritesToFiles(trace), 0);
}

// Nor are the console's lines when standard output is the null device, as
// in a batch job that keeps only the file; the file is as ever.
TEST(DeviceOutputTest, ConsoleLinesToTheNullDeviceAreNotWritten) {
  TempDir dir;
  dir.Write("in.txt", kInput);
  const std::string trace = dir.path() + "/trace";
  RunOptions options = Traced(trace);
  const auto traced = options.in_child;
  options.in_child = [traced] {
    traced();
    const int null_fd = ::open("/dev/null", O_WRONLY);
    if (null_fd < 0 || ::dup2(null_fd, 1) != 1) ::_exit(126);
  };
  const RunResult run = RunDrovalin(dir.path(), {"in.txt", "out.txt"}, options);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(dir.Read("out.txt"), kDeviceGets);
  EXPECT_EQ(WritesToFiles(trace, /*to_standard_output=*/true), 0);
  EXPECT_EQ(WritesToFiles(trace), 1);  // the file's one block
}

}  // namespace
}  // namespace e2e
