// The built program with names the rules refuse, device names, names of
// host devices, links, deep folders and a full disk.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "drovalin_runner.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

using Files = std::map<std::string, std::string>;

struct Case {
  std::string name;
  std::vector<std::string> args;
  std::string out;
  Files after;  // besides in.txt and the folder sub/
};

// Each case starts from the report in in.txt and an empty folder sub/.
void RunCases(const std::vector<Case>& cases, const RunOptions& options = {}) {
  const Files common = {{"in.txt", kReport}, {"sub/", ""}};
  std::vector<test_support::EndToEndCase> rows;
  for (const Case& c : cases) {
    Files after = c.after;
    after.insert(common.begin(), common.end());
    rows.push_back({c.name, common, c.args, c.out, after});
  }
  test_support::Pipes pipes;
  pipes.stdin_bytes = options.stdin_bytes;
  test_support::ExpectEndToEnd(
      rows,
      [&](const std::string& dir, const std::vector<std::string>& args) {
        return DrovalinChild(dir, args, options);
      },
      pipes);
}

// The host's own names for its devices (the rest of the table of refused
// names and DOS's devices is in portable_cases.cpp).
TEST(NamesEndToEndTest, HostDevicesByTheirHostNames) {
  RunCases({
      {"the null device by its host name", {"in.txt", "/dev/null"}, kShown, {}},
      {"the null device as input",
       {"/dev/null", "out.txt"},
       "",
       {{"out.txt", ""}}},
  });
}

// Without a controlling terminal, the console devices are units that are
// not there; nothing of their names is ever created.
TEST(NamesEndToEndTest, DevicesWithoutATerminal) {
  RunOptions options;
  options.in_child = [] { ::setsid(); };
  std::vector<Case> cases = {
      {"KYBD:",
       {"kybd:", "out.txt"},
       kInputRefused,
       {{"out.txt", kInputRefused}}},
      {"CONS:", {"in.txt", "cons:"}, kOutputRefused, {}},
      {"SCRN:", {"in.txt", "scrn:"}, kOutputRefused, {}},
      {"CON", {"in.txt", "con"}, kOutputRefused, {}},
      {"CON as input",
       {"con.txt", "out.txt"},
       kInputRefused,
       {{"out.txt", kInputRefused}}},
  };
  struct stat st;
  if (::stat("/dev/lp0", &st) != 0) {
    cases.push_back(
        {"LPT1: with no printer", {"in.txt", "lpt1:"}, kOutputRefused, {}});
    cases.push_back(
        {"PRN with no printer", {"in.txt", "prn"}, kOutputRefused, {}});
  }
  RunCases(cases, options);
}

TEST(NamesEndToEndTest, AnotherNameOfTheInputIsNeverWritten) {
  struct LinkCase {
    std::string name;
    std::string input;
    std::string output;
    void (*make)(const std::string& dir);
  };
  const std::vector<LinkCase> cases = {
      {"symbolic link", "in.txt", "link.txt",
       [](const std::string& d) {
         fs::create_symlink("in.txt", d + "/link.txt");
       }},
      {"hard link", "in.txt", "link.txt",
       [](const std::string& d) {
         fs::create_hard_link(d + "/in.txt", d + "/link.txt");
       }},
      {"link to the folder", "in.txt", "alias/in.txt",
       [](const std::string& d) {
         fs::create_directory_symlink(".", d + "/alias");
       }},
      {"other separator", "sub\\in.txt", "sub/in.txt",
       [](const std::string& d) {
         fs::rename(d + "/in.txt", d + "/sub/in.txt");
       }},
  };
  for (const LinkCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    dir.Write("in.txt", kReport);
    ::mkdir((dir.path() + "/sub").c_str(), 0755);
    c.make(dir.path());
    const Files before = dir.Files();
    const RunResult r = RunDrovalin(dir.path(), {c.input, c.output});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, kOutputRefused);
    EXPECT_EQ(dir.Files(), before);
  }
}

// A working directory of long names works for names below it; one deeper
// than a full name can be leaves no relative name usable.
TEST(NamesEndToEndTest, LongAndDeepWorkingDirectories) {
  TempDir dir;
  const std::string long_folder = dir.path() + "/A Folder With A Long Name";
  dir.Write("A Folder With A Long Name/in.txt", kReport);
  RunResult r = RunDrovalin(long_folder, {"in.txt", "out.txt"});
  EXPECT_EQ(r.out, kShown);
  EXPECT_EQ(dir.Read("A Folder With A Long Name/out.txt"), kBody);

  std::string deep = "deep";
  while ((dir.path() + "/" + deep).size() < 130) deep += "/abcdefgh";
  dir.Write(deep + "/in.txt", kReport);
  r = RunDrovalin(dir.path() + "/" + deep, {"in.txt", "out.txt"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kInputRefused);  // both names refused
  EXPECT_FALSE(dir.Exists(deep + "/out.txt"));
}

// A pseudo-terminal as the controlling terminal; the test keeps a handle of
// its own to see its modes and to read what reached it.
class TerminalEndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
      GTEST_SKIP() << "no pseudo-terminal";
    }
    slave_ = ::ptsname(master_);
    probe_ = ::open(slave_.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(probe_, 0);
    ::tcgetattr(probe_, &cooked_);
    options_.in_child = [slave = slave_] {
      ::setsid();
      const int fd = ::open(slave.c_str(), O_RDWR);
      ::ioctl(fd, TIOCSCTTY, 0);
      ::close(fd);
    };
  }
  void TearDown() override {
    if (probe_ >= 0) ::close(probe_);
    if (master_ >= 0) ::close(master_);
  }
  // Everything the program wrote to the terminal.
  std::string Shown() {
    std::string shown;
    char buffer[4096];
    pollfd p{master_, POLLIN, 0};
    while (::poll(&p, 1, 100) > 0) {
      const ssize_t n = ::read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      shown.append(buffer, static_cast<std::size_t>(n));
    }
    return shown;
  }
  bool Cooked() const {
    termios now;
    ::tcgetattr(probe_, &now);
    return now.c_lflag == cooked_.c_lflag && now.c_iflag == cooked_.c_iflag &&
           now.c_oflag == cooked_.c_oflag;
  }
  // Waits until the program has put the terminal in raw mode.
  void AwaitRawMode() const {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(20);
    termios now;
    while (std::chrono::steady_clock::now() < deadline) {
      ::tcgetattr(probe_, &now);
      if ((now.c_lflag & ICANON) == 0) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  int master_ = -1;
  int probe_ = -1;
  std::string slave_;
  termios cooked_{};
  RunOptions options_;
};

TEST_F(TerminalEndToEndTest, ConAsOutputGetsTheBytesUnprocessed) {
  TempDir dir;
  dir.Write("in.txt", kReport);
  const RunResult r = RunDrovalin(dir.path(), {"in.txt", "con"}, options_);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kShown);
  EXPECT_EQ(Shown(), kBody);
  EXPECT_TRUE(Cooked());
  EXPECT_FALSE(dir.Exists("con"));
}

// The heading pass's end-of-file test on the keyboard fails, so the run
// reads one line in each pass, without echo.
TEST_F(TerminalEndToEndTest, KeyboardReadsTypedLines) {
  TempDir dir;
  options_.while_running = [this] {
    AwaitRawMode();
    const std::string typed = "HELLO1\rWORLD2\r";
    ASSERT_EQ(::write(master_, typed.data(), typed.size()),
              static_cast<ssize_t>(typed.size()));
  };
  const RunResult r = RunDrovalin(dir.path(), {"kybd:", "out.txt"}, options_);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "HEL\r\n");
  EXPECT_EQ(dir.Read("out.txt"), "HEL\r\n");
  EXPECT_EQ(Shown(), "");
  EXPECT_TRUE(Cooked());
}

std::string BigReport(int lines) {
  std::string report = " HEADING\r\n";
  for (int i = 0; i < lines; ++i)
    report += "BODY LINE " + std::to_string(100000 + i) + "xyz\r\n";
  return report;
}

// A real full file system: the blocks written before stay, whole.
TEST(FullDiskEndToEndTest, SmallFileSystemFillsUp) {
  TempDir dir;
  const std::string small = dir.path() + "/small";
  ::mkdir(small.c_str(), 0755);
  if (::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=16k") != 0) {
    GTEST_SKIP() << "mounting a file system is not allowed here: "
                 << std::strerror(errno);
  }
  dir.Write("in.txt", BigReport(2000));
  const RunResult r = RunDrovalin(dir.path(), {"in.txt", "small/out.txt"});
  const std::string written = dir.Read("small/out.txt");
  ::umount2(small.c_str(), MNT_DETACH);
  EXPECT_EQ(r.status, 0);
  ASSERT_GT(written.size(), 0u);
  EXPECT_EQ(written.size() % 512, 0u);
  EXPECT_LE(written.size(), 16u * 1024);
  // The lines written out, all of them shown; the run ended quietly after.
  const std::string shown = r.out.substr(std::string(" HEADING\r\n").size());
  EXPECT_EQ(shown.substr(0, written.size()), written);
  EXPECT_LT(shown.size(), written.size() + 512 + 18);
}

}  // namespace
}  // namespace e2e
