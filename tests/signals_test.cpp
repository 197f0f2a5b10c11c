// Signals from outside while the program runs: those it was started to
// ignore stay ignored, every signal that ends it first delivers what it
// holds, and Ctrl-Z stops it also while it waits for a reader of its
// console.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "drovalin_runner.h"

namespace e2e {
namespace {

const std::string kHeading = " HEADING\r\n";
constexpr auto kGiveUp = std::chrono::seconds(20);  // a hung run fails instead

std::string Body(int first, int count) {
  std::string lines;
  for (int i = first; i < first + count; ++i) {
    lines += "BODY LINE " + std::to_string(1000000 + i) + "xyz\r\n";
  }
  return lines;
}

std::string Trimmed(int first, int count) {
  std::string lines;
  for (int i = first; i < first + count; ++i) {
    lines += "BODY LINE " + std::to_string(1000000 + i) + "\r\n";
  }
  return lines;
}

// Appends what standard output holds until it holds `size` bytes.
bool ReadUntil(int fd, std::string& out, std::size_t size) {
  const auto give_up = std::chrono::steady_clock::now() + kGiveUp;
  while (out.size() < size && std::chrono::steady_clock::now() < give_up) {
    char buffer[4096];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) return false;
    out.append(buffer, static_cast<std::size_t>(n));
  }
  return out.size() >= size;
}

void ReadToEnd(int fd, std::string& out) {
  char buffer[65536];
  ssize_t n;
  while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
    out.append(buffer, static_cast<std::size_t>(n));
}

// The next change of the child's state: it ended or stopped. false when it
// did neither for a long while (and it is then killed).
bool WaitForEndOrStop(int pid, int* status) {
  const auto give_up = std::chrono::steady_clock::now() + kGiveUp;
  while (std::chrono::steady_clock::now() < give_up) {
    const int r = ::waitpid(pid, status, WNOHANG | WUNTRACED);
    if (r == pid) return true;
    ::usleep(1000);
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, status, 0);
  return false;
}

char ProcessState(int pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)),
                   std::istreambuf_iterator<char>());
  const std::size_t end = text.rfind(')');
  return end == std::string::npos || end + 2 >= text.size() ? '?'
                                                            : text[end + 2];
}

// Until the child sleeps in a write that nobody reads: it waits for a
// reader that has stopped reading.
bool WaitUntilWriteWaits(int pid) {
  const std::string writing = std::to_string(SYS_write) + " ";
  const auto give_up = std::chrono::steady_clock::now() + kGiveUp;
  while (std::chrono::steady_clock::now() < give_up) {
    std::ifstream syscall("/proc/" + std::to_string(pid) + "/syscall");
    std::string now;
    std::getline(syscall, now);
    if (ProcessState(pid) == 'S' && now.rfind(writing, 0) == 0) return true;
    ::usleep(1000);
  }
  return false;
}

TEST(SignalsTest, ASignalIgnoredAtStartStaysIgnored) {
  for (const int signal_number : {SIGHUP, SIGINT, SIGQUIT, SIGTSTP}) {
    SCOPED_TRACE(strsignal(signal_number));
    TempDir dir;
    const std::string fifo = dir.path() + "/in.txt";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Open for writing, so that the program waits for more; not in the child.
    const int writer = ::open(fifo.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    const std::string first = kHeading + Body(0, 3);
    ASSERT_EQ(::write(writer, first.data(), first.size()),
              static_cast<ssize_t>(first.size()));
    RunOptions options;
    options.in_child = [signal_number] {
      ::setpgid(0, 0);  // a job of its own: a stop is not discarded
      ::signal(signal_number,
               SIG_IGN);  // as nohup, or a shell's background job
    };
    StartedRun run = StartDrovalin(dir.path(), {"in.txt", "out.txt"}, options);
    std::string out;
    ASSERT_TRUE(ReadUntil(run.out_fd, out, (kHeading + Trimmed(0, 2)).size()));
    ::kill(run.pid, signal_number);
    const std::string rest = Body(3, 2);
    ASSERT_EQ(::write(writer, rest.data(), rest.size()),
              static_cast<ssize_t>(rest.size()));
    ::close(writer);
    int status = 0;
    ASSERT_TRUE(WaitForEndOrStop(run.pid, &status));
    if (WIFSTOPPED(status)) {
      ::kill(run.pid, SIGKILL);
      ::waitpid(run.pid, &status, 0);
      ADD_FAILURE() << "stopped";
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << (WIFSIGNALED(status) ? strsignal(WTERMSIG(status)) : "");
    ReadToEnd(run.out_fd, out);
    ::close(run.out_fd);
    EXPECT_EQ(out, kHeading + Trimmed(0, 4));
    EXPECT_EQ(dir.Read("out.txt"), Trimmed(0, 4));
  }
}

// A long run that waits while writing its console, which nobody reads (as a
// pipe to a reader that has stopped reading), or its output file when that
// is a FIFO nobody reads.
struct WaitingRun {
  TempDir dir;
  StartedRun run;
};

constexpr int kLongRunLines = 40000;

void StartWaitingRun(WaitingRun& w, bool console_to_null = false) {
  if (!std::ifstream("/proc/self/syscall"))
    GTEST_SKIP() << "no /proc/<pid>/syscall here";
  w.dir.Write("in.txt", kHeading + Body(0, kLongRunLines));
  RunOptions options;
  options.in_child = [console_to_null] {
    ::setpgid(0, 0);
    if (console_to_null) ::dup2(::open("/dev/null", O_WRONLY), 1);
  };
  w.run = StartDrovalin(w.dir.path(), {"in.txt", "out.txt"}, options);
  ASSERT_TRUE(WaitUntilWriteWaits(w.run.pid));
}

// Any signal that ends the program leaves the output file as SIGTERM does:
// with every block written out before it came.
TEST(SignalsTest, EverySignalThatEndsTheRunLeavesTheBlocksWrittenOut) {
  std::string reference;
  for (const int signal_number :
       {SIGTERM, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGRTMIN, SIGRTMAX}) {
    SCOPED_TRACE(strsignal(signal_number));
    WaitingRun w;
    ASSERT_NO_FATAL_FAILURE(StartWaitingRun(w));
    if (testing::Test::IsSkipped()) return;
    ::kill(w.run.pid, signal_number);
    int status = 0;
    ASSERT_EQ(::waitpid(w.run.pid, &status, 0), w.run.pid);
    ::close(w.run.out_fd);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number);
    const std::string file = w.dir.Read("out.txt");
    if (signal_number == SIGTERM) {
      reference = file;
      ASSERT_GT(reference.size(), 0u);
      ASSERT_EQ(reference.size() % 512, 0u);
      ASSERT_TRUE(reference ==
                  Trimmed(0, kLongRunLines).substr(0, reference.size()));
    }
    EXPECT_EQ(file.size(), reference.size());
    EXPECT_TRUE(file == reference);
  }
}

// Ctrl-Z while the program waits for the reader of its console, or of an
// output file that is a FIFO: it stops (a shell would wait for the job
// otherwise), and when it continues it ends as a run that was never
// stopped.
TEST(SignalsTest, AStopArrivesWhileAWriteWaitsForItsReader) {
  const std::string body = Trimmed(0, kLongRunLines - 1);
  for (const bool to_fifo : {false, true}) {
    SCOPED_TRACE(to_fifo ? "output file a FIFO" : "console");
    WaitingRun w;
    int fifo = -1;
    if (to_fifo) {
      ASSERT_EQ(::mkfifo((w.dir.path() + "/out.txt").c_str(), 0600), 0);
      fifo = ::open((w.dir.path() + "/out.txt").c_str(),
                    O_RDONLY | O_NONBLOCK | O_CLOEXEC);
      ASSERT_GE(fifo, 0);
    }
    ASSERT_NO_FATAL_FAILURE(StartWaitingRun(w, /*console_to_null=*/to_fifo));
    if (testing::Test::IsSkipped()) return;
    ::kill(w.run.pid, SIGTSTP);
    int status = 0;
    ASSERT_TRUE(WaitForEndOrStop(w.run.pid, &status));
    EXPECT_TRUE(WIFSTOPPED(status));
    ::kill(w.run.pid, SIGCONT);
    std::string out;
    std::string file;
    if (to_fifo) {
      ::fcntl(fifo, F_SETFL, 0);
      ReadToEnd(fifo, file);
      ::close(fifo);
    }
    ReadToEnd(w.run.out_fd, out);
    ::close(w.run.out_fd);
    ASSERT_EQ(::waitpid(w.run.pid, &status, 0), w.run.pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    if (!to_fifo) {
      file = w.dir.Read("out.txt");
      EXPECT_EQ(out.size(), kHeading.size() + body.size());
      EXPECT_TRUE(out == kHeading + body) << "console lines lost or repeated";
    }
    EXPECT_EQ(file.size(), body.size());
    EXPECT_TRUE(file == body) << "file lines lost or repeated";
  }
}

}  // namespace
}  // namespace e2e
