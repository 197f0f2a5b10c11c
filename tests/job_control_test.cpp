// Ctrl-Z in the middle of a long run: while the program stands still, the
// console shows every line it wrote and the output file holds every block
// written out so far; when it continues it ends with the same file as a run
// that was never stopped.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "drovalin_runner.h"
#include "test_support/temp_file.h"

namespace e2e {
namespace {

constexpr std::size_t kBlockSize = 512;

// What the file holds after `bytes` were written to it: a block goes out
// when a further byte arrives while it is full.
std::size_t WrittenOut(std::size_t bytes) {
  return bytes == 0 ? 0 : (bytes - 1) / kBlockSize * kBlockSize;
}

std::size_t SizeOf(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 ? static_cast<std::size_t>(st.st_size)
                                        : 0;
}

// Disk space the file takes, space reserved beyond its end included.
TEST(JobControlTest, StoppedRunHasDeliveredItsBlocksAndEndsAsUnstopped) {
  TempDir dir;
  std::string report = " HEADING\r\n";
  std::string expected;
  constexpr int kLines = 400000;
  for (int i = 0; i < kLines; ++i) {
    const std::string line = "BODY LINE " + std::to_string(1000000 + i);
    report += line + "xyz\r\n";
    if (i + 1 < kLines) expected += line + "\r\n";
  }
  const std::string heading = " HEADING\r\n";
  dir.Write("in.txt", report);
  RunOptions options;
  options.in_child = [] {
    // A process group of its own, as a shell's job: a stop is never
    // discarded as for an orphaned group. The console goes to a file.
    ::setpgid(0, 0);
    const int console =
        ::open("console.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(console, 1);
    ::close(console);
  };
  StartedRun run = StartDrovalin(dir.path(), {"in.txt", "out.txt"}, options);
  const std::string out_path = dir.path() + "/out.txt";
  int status = 0;
  while (SizeOf(out_path) == 0) {
    ASSERT_EQ(::waitpid(run.pid, &status, WNOHANG), 0)
        << "ended before it got going";
    ::usleep(500);
  }
  ::kill(run.pid, SIGTSTP);
  ASSERT_EQ(::waitpid(run.pid, &status, WUNTRACED), run.pid);
  if (WIFSTOPPED(status)) {
    const std::string while_stopped = dir.Read("out.txt");
    const std::string shown = dir.Read("console.txt");
    ASSERT_GT(shown.size(), heading.size());
    ASSERT_EQ(shown, (heading + expected).substr(0, shown.size()));
    ASSERT_EQ(shown.substr(shown.size() - 2), "\r\n") << "a line shown in part";
    // The line shown last was written to the file, or is the next to be.
    const std::size_t body = shown.size() - heading.size();
    const std::size_t before_last = expected.rfind("\r\n", body - 3) + 2;
    EXPECT_TRUE(while_stopped.size() == WrittenOut(body) ||
                while_stopped.size() == WrittenOut(before_last))
        << while_stopped.size() << " bytes in the file, " << body << " shown";
    EXPECT_EQ(while_stopped, expected.substr(0, while_stopped.size()));
    // Nor does it keep disk space reserved beyond the file's end.
    EXPECT_LT(test_support::AllocatedBytes(out_path),
              while_stopped.size() + 64 * 1024);
    ::usleep(20000);
    EXPECT_EQ(dir.Read("out.txt"), while_stopped) << "it went on while stopped";
    ::kill(run.pid, SIGCONT);
    const RunResult r = FinishDrovalin(run);
    EXPECT_EQ(r.status, 0);
  } else {
    ::close(run.out_fd);  // the run ended before the stop arrived
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
  EXPECT_EQ(dir.Read("out.txt"), expected);
}

}  // namespace
}  // namespace e2e
