// The fast paths against the slow ones. The same reports go through the
// program twice, each time in a child process on the real host: once as the
// host is, where disk files are read and written in place and console lines
// go out in one piece, and once over the host with those offers taken away,
// which leaves the character-by-character reading, the byte step and the
// 512-byte write-outs that every other test holds to the rules. The output
// file, the console bytes and the trapped failures must be the same, also
// under a file-size limit, and with a slow pipe as input the file and the
// console must hold the same bytes at every wait.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/error_trap.h"
#include "core/where.h"
#include "driver/program.h"
#include "drovalin_runner.h"
#include "platform/forwarding_platform.h"
#include "platform/platform.h"
#include "platform/posix/disk_reader.h"
#include "platform/posix/posix_platform.h"
#include "test_support/child_process.h"
#include "textio/files/file_record.h"

namespace {

using platform::Condition;
using platform::Handle;

// The host with the in-place offers taken away; everything else is passed
// on as it is.
class ByteByByteHost : public platform::ForwardingPlatform {
 public:
  using ForwardingPlatform::ForwardingPlatform;

  bool ReadsInPlace(Handle) override { return false; }
  char* WriteWindow(Handle, std::size_t) override { return nullptr; }
  bool WriteWithLineEnd(Handle, const char*, std::size_t) override {
    return false;
  }
};

// The host refusing the Nth write of a file's bytes, as a write fault;
// every other call passed on.
class RefusingHost : public platform::ForwardingPlatform {
 public:
  RefusingHost(platform::Platform& inner, long refused)
      : ForwardingPlatform(inner), left_(refused) {}

  Condition Write(Handle handle, const char* data, std::size_t size_bytes,
                  std::size_t* written) override {
    if (handle != platform::kStdOut && size_bytes > 0 && left_ > 0 &&
        --left_ == 0) {
      *written = 0;
      return Condition::kWriteFault;
    }
    return ForwardingPlatform::Write(handle, data, size_bytes, written);
  }

 private:
  long left_;
};

class FailureLog : public core::FailureObserver {
 public:
  void OnTrapped(const core::TrappedFailure& f) override {
    text += std::to_string(f.number) + " at " + core::AddressOf(f.where) + "\n";
  }
  std::string text;
};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

enum class Way { kFast, kByteByByte };

// In a child, in its folder: the program on in.txt and out.txt, the
// trapped failures to failures.txt, standard output to console.out when
// `console_to_file`, the `refused_write`th write of a file refused (0: none);
// the exit status.
int RunProgram(Way way, long file_size_limit, bool console_to_file,
               long refused_write) {
  if (console_to_file) {
    const int console =
        ::open("console.out", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (console < 0 || ::dup2(console, 1) < 0) return 102;
    ::close(console);
  }
  const char* argv[] = {"drovalin", "in.txt", "out.txt", nullptr};
  platform::posix::PosixPlatform posix(3, argv);
  RefusingHost host(posix, refused_write);
  ByteByByteHost byte_by_byte(host);
  driver::Program program(way == Way::kFast
                              ? static_cast<platform::Platform&>(host)
                              : byte_by_byte);
  FailureLog log;
  program.SetObserver(&log);
  program.Run();
  // Under a file-size limit, a log that passes it would be cut.
  const rlimit none{RLIM_INFINITY, RLIM_INFINITY};
  if (file_size_limit >= 0) ::setrlimit(RLIMIT_FSIZE, &none);
  const int f = ::open("failures.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (f < 0 || ::write(f, log.text.data(), log.text.size()) !=
                   static_cast<ssize_t>(log.text.size())) {
    return 103;
  }
  return 0;
}

// The program in a forked copy of the test, in `dir`.
test_support::Child ProgramChild(const std::string& dir, Way way,
                                 long file_size_limit, bool console_to_file,
                                 long refused_write = 0) {
  test_support::Child child;
  child.dir = dir;
  child.file_size_limit = file_size_limit;
  child.body = [=] {
    return RunProgram(way, file_size_limit, console_to_file, refused_write);
  };
  return child;
}

struct Outcome {
  std::string file;
  std::string console;
  std::string failures;
  // At every wait for input: the file and the console as they were.
  std::vector<std::string> at_waits;
};

Outcome Collect(const std::string& dir) {
  return {ReadFile(dir + "/out.txt"),
          ReadFile(dir + "/console.out"),
          ReadFile(dir + "/failures.txt"),
          {}};
}

// The console through a pipe, which no file-size limit cuts.
Outcome RunOnFile(const std::string& dir, const std::string& report, Way way,
                  long file_size_limit = -1, long refused_write = 0) {
  WriteFile(dir + "/in.txt", report);
  ::unlink((dir + "/out.txt").c_str());
  const test_support::Ended ended = test_support::Run(
      ProgramChild(dir, way, file_size_limit, false, refused_write));
  EXPECT_EQ(ended.status, 0);
  Outcome outcome = Collect(dir);
  outcome.console = ended.out;
  return outcome;
}

// Whether the program is blocked waiting for a pipe that holds nothing, in
// a poll or a read: then it has delivered everything it holds, and can do
// nothing more until the next bytes come.
bool WaitingForInput(pid_t pid, int pipe_fd) {
  int queued = 0;
  if (::ioctl(pipe_fd, FIONREAD, &queued) != 0 || queued != 0) return false;
  const std::string call =
      ReadFile("/proc/" + std::to_string(pid) + "/syscall");
  for (const long number : {long{SYS_ppoll}, long{SYS_read}}) {
    if (call.rfind(std::to_string(number) + " ", 0) == 0) return true;
  }
  return false;
}

// The report through a FIFO, in pieces: the next piece is written only once
// the program waits for it.
Outcome RunOnSlowPipe(const std::string& dir,
                      const std::vector<std::string>& pieces, Way way) {
  const std::string fifo = dir + "/in.txt";
  ::unlink(fifo.c_str());
  ::unlink((dir + "/out.txt").c_str());
  EXPECT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  test_support::Started started =
      test_support::Start(ProgramChild(dir, way, -1, true));
  const pid_t pid = started.pid;
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(10);
  auto late = [&] { return std::chrono::steady_clock::now() > deadline; };
  int fd = -1;
  while (fd < 0 && !late()) {
    fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd < 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  Outcome outcome;
  bool ended = false;
  for (std::size_t i = 0; fd >= 0 && i <= pieces.size() && !ended; ++i) {
    while (!late()) {
      int status = 0;
      if (::waitpid(pid, &status, WNOHANG) == pid) {
        ended = true;
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        break;
      }
      if (WaitingForInput(pid, fd)) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (ended) break;
    EXPECT_FALSE(late()) << "the program neither waited nor ended";
    if (late()) break;
    outcome.at_waits.push_back(ReadFile(dir + "/out.txt") + "|" +
                               ReadFile(dir + "/console.out"));
    if (i == pieces.size()) break;
    const std::string& piece = pieces[i];
    // Never more than the pipe holds: the program waits for all of it.
    EXPECT_EQ(::write(fd, piece.data(), piece.size()),
              static_cast<ssize_t>(piece.size()));
  }
  if (fd >= 0) ::close(fd);  // the end of the data
  if (!ended) {
    if (late()) ::kill(pid, SIGKILL);
    EXPECT_EQ(test_support::Finish(started).status, 0);
  } else {
    ::close(started.out_fd);  // it wrote its console to console.out
  }
  Outcome rest = Collect(dir);
  outcome.file = rest.file;
  outcome.console = rest.console;
  outcome.failures = rest.failures;
  return outcome;
}

// Random reports, weighted to what changes a line: CR, LF, 00h, 1Ah,
// blanks, controls, high bytes, lines at the string's and the blocks'
// limits. Most lines are long enough to trim, so that the body pass reads
// on.
class Reports {
 public:
  explicit Reports(unsigned seed) : rng_(seed) {}

  // Half of them begin with heading lines, as many as a few hundred.
  std::string Make(std::size_t size) {
    std::string r;
    if (Chance(2)) {
      for (std::size_t n = 1 + Below(400); n > 0 && r.size() < size; --n) {
        r += ' ';
        AddLine(r);
      }
    }
    while (r.size() < size) AddLine(r);
    return r;
  }

  std::vector<std::string> Pieces(const std::string& report) {
    std::vector<std::string> pieces;
    for (std::size_t at = 0; at < report.size();) {
      const std::size_t n = std::min<std::size_t>(
          report.size() - at,
          Chance(3) ? 1 + Below(8) : 1 + Below(3 * textio::kBlockSize));
      pieces.push_back(report.substr(at, n));
      at += n;
    }
    return pieces;
  }

  std::size_t Below(std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_);
  }
  bool Chance(std::size_t one_in) { return Below(one_in) == 0; }

 private:
  // Lines at the limits of a piece of a string, of a block, and of a
  // string; the last three fail with 14 and end the body pass.
  static constexpr std::size_t kLineLimits[] = {
      254, 255, 256, 511, 512, 513, 32766, 32767, 32768, 32895, 33000};
  static constexpr std::size_t kTooLong = 3;

  void AddLine(std::string& r) {
    std::size_t length = 3 + Below(100);
    if (Chance(400)) length = Below(3);  // too short to trim
    if (Chance(50)) {
      const std::size_t n = std::size(kLineLimits) - (Chance(8) ? 0 : kTooLong);
      length = kLineLimits[Below(n)];
    }
    // Most lines are plain, as in a real report; the rest hold bytes that
    // need a look.
    const bool plain = !Chance(4);
    for (std::size_t i = 0; i < length; ++i) r += plain ? PlainByte() : Byte();
    if (Chance(2000)) r += '\x1a';  // the end of the data
    const std::size_t end = Below(200);
    if (end < 10) {
      r += '\r';  // alone
    } else if (end < 20) {
      r += "\n\r";  // a CR after a LF belongs to the line
    } else if (end == 20) {
      r += "\r\r\n";  // an empty line, which ends the body pass
    } else {
      r += "\r\n";
    }
  }

  char PlainByte() {
    if (Chance(5)) return ' ';
    if (Chance(20)) return static_cast<char>(0x80 + Below(128));
    return static_cast<char>('A' + Below(26));
  }

  char Byte() {
    switch (Below(64)) {
      case 0:
        return '\0';
      case 1:
        return '\n';
      case 2:
        return '\t';
      case 3:
        return static_cast<char>(0x0B + Below(2));  // home, clear
      case 4:
        return static_cast<char>(0x80 + Below(128));
      case 5:
      case 6:
      case 7:
      case 8:
        return ' ';
      default:
        return static_cast<char>('A' + Below(26));
    }
  }

  std::mt19937 rng_;
};

class FastPathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A reader gone early must not kill the test.
    old_pipe_ = std::signal(SIGPIPE, SIG_IGN);
    ::mkdir((dir_.path() + "/fast").c_str(), 0755);
    ::mkdir((dir_.path() + "/slow").c_str(), 0755);
  }
  void TearDown() override { std::signal(SIGPIPE, old_pipe_); }

  std::string Fast() const { return dir_.path() + "/fast"; }
  std::string Slow() const { return dir_.path() + "/slow"; }

  void ExpectSame(const Outcome& fast, const Outcome& slow,
                  const std::string& what) {
    EXPECT_EQ(fast.failures, slow.failures) << what;
    EXPECT_TRUE(fast.file == slow.file)
        << what << ": output files of " << fast.file.size() << " and "
        << slow.file.size() << " bytes differ";
    EXPECT_TRUE(fast.console == slow.console)
        << what << ": console bytes differ";
    ASSERT_EQ(fast.at_waits.size(), slow.at_waits.size()) << what;
    for (std::size_t i = 0; i < fast.at_waits.size(); ++i) {
      EXPECT_TRUE(fast.at_waits[i] == slow.at_waits[i])
          << what << ": wait " << i << " differs";
    }
  }

  e2e::TempDir dir_;
  void (*old_pipe_)(int) = SIG_DFL;
};

constexpr std::size_t kAhead = platform::posix::DiskReader::kAheadBytes;

TEST_F(FastPathsTest, RandomReportsGiveTheSameBytesAndFailures) {
  // Small ones, ones around the read-ahead's edge, and ones of a few
  // read-aheads.
  for (unsigned seed = 1; seed <= 48; ++seed) {
    Reports reports(seed);
    const std::size_t size =
        seed % 3 == 0   ? reports.Below(4 * textio::kBlockSize)
        : seed % 3 == 1 ? kAhead - 600 + reports.Below(1200)
                        : 2 * kAhead + reports.Below(kAhead);
    const std::string report = reports.Make(size);
    const std::string what = "seed " + std::to_string(seed);
    ExpectSame(RunOnFile(Fast(), report, Way::kFast),
               RunOnFile(Slow(), report, Way::kByteByByte), what);
  }
}

TEST_F(FastPathsTest, LinesAtTheReadAheadsEdge) {
  // A line that ends, or whose CR LF is cut, right at the edge.
  for (std::size_t back = 0; back <= 3; ++back) {
    std::string report = " H\r\n";
    while (report.size() < kAhead - back - 40) report += "LINE OF A REPORT\r\n";
    report += std::string(kAhead - back - report.size(), 'X');
    report += "\r\nNEXT LINE\r\nLAST\r\n";
    const std::string what = std::to_string(back) + " before the edge";
    ExpectSame(RunOnFile(Fast(), report, Way::kFast),
               RunOnFile(Slow(), report, Way::kByteByByte), what);
  }
}

// The last byte of the file is a CR, and the byte after what the host holds,
// left from the read ahead before, is a LF: only the bytes held count.
TEST_F(FastPathsTest, NothingBeyondWhatTheHostHoldsIsLookedAt) {
  std::string lines = " H\r\n";
  while (lines.size() < 2 * kAhead) lines += "LINE OF A REPORT\r\n";
  const std::size_t lf = lines.find('\n', 200);
  std::string report = lines.substr(0, kAhead + lf);
  report[report.size() - 2] = 'X';
  report.back() = '\r';
  ExpectSame(RunOnFile(Fast(), report, Way::kFast),
             RunOnFile(Slow(), report, Way::kByteByByte), "CR at the end");
}

TEST_F(FastPathsTest, UnderAFileSizeLimit) {
  // The block that passes the limit, and the one that meets it exactly.
  for (unsigned seed = 100; seed < 112; ++seed) {
    Reports reports(seed);
    const std::string report = reports.Make(kAhead + reports.Below(kAhead));
    const long limit =
        seed % 2 == 0
            ? static_cast<long>(reports.Below(report.size()))
            : static_cast<long>(textio::kBlockSize * (1 + reports.Below(60)));
    const std::string what =
        "seed " + std::to_string(seed) + ", limit " + std::to_string(limit);
    const Outcome fast = RunOnFile(Fast(), report, Way::kFast, limit);
    ExpectSame(fast, RunOnFile(Slow(), report, Way::kByteByByte, limit), what);
  }
}

// A write-out the host refuses, among the first blocks, which go through as
// they come, and among those it holds in place, past the first 64 KiB; the
// line that made it, and the lines after it, as the statements leave them.
TEST_F(FastPathsTest, ARefusedWriteOut) {
  std::string report = " H\r\n";
  for (int i = 0; report.size() < 3 * kAhead; ++i) {
    report += std::string(17 + i % 97, static_cast<char>('A' + i % 26));
    report += "\r\n";
  }
  for (const long refused : {1, 2, 100, 128, 129, 130, 131, 200, 333}) {
    const std::string what = "write " + std::to_string(refused) + " refused";
    ExpectSame(RunOnFile(Fast(), report, Way::kFast, -1, refused),
               RunOnFile(Slow(), report, Way::kByteByByte, -1, refused), what);
  }
}

TEST_F(FastPathsTest, SlowPipeAsInput) {
  std::size_t waits = 0;
  for (unsigned seed = 200; seed < 204; ++seed) {
    Reports reports(seed);
    const std::string report = reports.Make(
        4 * textio::kBlockSize + reports.Below(8 * textio::kBlockSize));
    const std::vector<std::string> pieces = reports.Pieces(report);
    const std::string what = "seed " + std::to_string(seed);
    const Outcome fast = RunOnSlowPipe(Fast(), pieces, Way::kFast);
    const Outcome slow = RunOnSlowPipe(Slow(), pieces, Way::kByteByByte);
    waits += fast.at_waits.size();
    ExpectSame(fast, slow, what);
  }
  EXPECT_GT(waits, 20u) << "the reports end too early to test the waits";
}

}  // namespace
