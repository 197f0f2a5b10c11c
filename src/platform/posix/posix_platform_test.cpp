#include "platform/posix/posix_platform.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <filesystem>

#include "test_support/child_process.h"
#include "test_support/temp_working_directory.h"

namespace platform::posix {
namespace {

namespace fs = std::filesystem;

const char* const kArgs[] = {"drovalin"};

class PosixPlatformTest : public test_support::TempWorkingDirectoryTest {
 protected:
  PosixPlatformTest() : host_(1, kArgs) { host_.Start(); }
  // Also runs after a test that has called Terminate itself, so a second call has to be harmless.
  ~PosixPlatformTest() override { host_.Terminate(0); }

  std::string Full(const std::string& rest) {
    std::string cwd;
    EXPECT_EQ(host_.CurrentDirectory('C', &cwd), Condition::kOk);
    // The separators are added here, so CurrentDirectory has to give the path without drive or
    // leading backslash.
    return "C:\\" + cwd + "\\" + rest;
  }

  PosixPlatform host_;
};

// A standard handle closed at start gets the null device, so that no file
// the program opens takes its number. (What its names answer is the seam's
// contract.)
TEST_F(PosixPlatformTest, AStandardHandleClosedAtStartIsFilled) {
  Touch("in.txt");
  const std::string in = Full("IN.TXT");
  for (const int fd : {0, 1, 2}) {
    SCOPED_TRACE(fd);
    test_support::Child child;
    child.body = [&] {
      ::close(fd);
      PosixPlatform started(1, kArgs);
      started.Start();
      if (::fcntl(fd, F_GETFD) < 0) return 1;
      Handle h = -1;
      if (started.Open(in, Access::kRead, &h) != Condition::kOk) return 2;
      return h == fd ? 3 : 0;
    };
    EXPECT_EQ(test_support::Run(child).status, 0)
        << "1: left closed, 2: the file not opened, 3: it took the number";
  }
}

// A pseudo-terminal opened twice, as a file, and put in raw mode through
// both handles: its modes come back only when the last one closes.
class TerminalTest : public PosixPlatformTest {
 protected:
  // On failure probe_ stays -1, which the tests take as the sign to skip.
  TerminalTest() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0)
      return;
    slave_ = ::ptsname(master_);
    probe_ = ::open(slave_.c_str(), O_RDWR | O_NOCTTY);
    ::tcgetattr(probe_, &cooked_);
  }
  ~TerminalTest() override {
    if (probe_ >= 0) ::close(probe_);
    if (master_ >= 0) ::close(master_);
  }
  std::string SlaveName() const { return "C:" + slave_; }  // "C:/dev/pts/3"
  bool Raw() const {
    termios now;
    ::tcgetattr(probe_, &now);
    return (now.c_lflag & (ICANON | ECHO)) == 0;
  }
  // Control flags, which hold character size and parity, are not part of this comparison.
  bool Cooked() const {
    termios now;
    ::tcgetattr(probe_, &now);
    return now.c_lflag == cooked_.c_lflag && now.c_iflag == cooked_.c_iflag &&
           now.c_oflag == cooked_.c_oflag;
  }

  int master_ = -1;
  int probe_ = -1;
  std::string slave_;
  termios cooked_{};
};

TEST_F(TerminalTest, RawModeLastsUntilTheLastHandleCloses) {
  if (probe_ < 0) GTEST_SKIP() << "no pseudo-terminal";
  Handle a = -1;
  Handle b = -1;
  ASSERT_EQ(host_.Open(SlaveName(), Access::kRead, &a), Condition::kOk);
  ASSERT_EQ(host_.Open(SlaveName(), Access::kWrite, &b), Condition::kOk);
  const DeviceInfo info = host_.GetDeviceInfo(a);
  EXPECT_TRUE(info.character_device && info.console_output);
  ASSERT_EQ(host_.SetRawMode(a), Condition::kOk);
  EXPECT_TRUE(Raw());
  termios now;
  ::tcgetattr(probe_, &now);
  EXPECT_NE(now.c_lflag & ISIG, 0u);  // Ctrl-C still ends the program
  // The mode is already raw here; EnterRawMode finds a holding the same terminal and does not save
  // it again, or the raw mode would be what comes back.
  ASSERT_EQ(host_.SetRawMode(b), Condition::kOk);
  host_.Close(a);
  EXPECT_TRUE(Raw());
  host_.Close(b);
  EXPECT_TRUE(Cooked());
}

TEST_F(TerminalTest, EndOfProgramPutsTheModeBack) {
  if (probe_ < 0) GTEST_SKIP() << "no pseudo-terminal";
  Handle a = -1;
  ASSERT_EQ(host_.Open(SlaveName(), Access::kWrite, &a), Condition::kOk);
  ASSERT_EQ(host_.SetRawMode(a), Condition::kOk);
  // The handle is still open and raw, so the restoring cannot come from Close.
  host_.Terminate(0);
  EXPECT_TRUE(Cooked());
}

// A pseudo-terminal keeps its own character size and parity; its speed and
// raw mode are set, and put back at closing.
TEST_F(TerminalTest, SerialSetUpOfATerminal) {
  if (probe_ < 0) GTEST_SKIP() << "no pseudo-terminal";
  Handle a = -1;
  ASSERT_EQ(host_.Open(SlaveName(), Access::kRead, &a), Condition::kOk);
  ASSERT_EQ(host_.SetUpSerialPort(a, SerialSettings{1200, 'E', 7, 2}),
            Condition::kOk);
  termios now;
  ::tcgetattr(probe_, &now);
  // SpeedOf falls back to B9600 for speeds it does not list, so B1200 proves that the requested
  // 1200 was used.
  EXPECT_EQ(::cfgetospeed(&now), B1200);
  EXPECT_TRUE(Raw());
  host_.Close(a);
  EXPECT_TRUE(Cooked());
}

}  // namespace
}  // namespace platform::posix
