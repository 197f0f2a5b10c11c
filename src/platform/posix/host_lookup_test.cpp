#include "platform/posix/host_lookup.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>

#include "platform/posix/posix_platform.h"
#include "test_support/temp_working_directory.h"

namespace platform::posix {
namespace {

namespace fs = std::filesystem;

const char* const kArgs[] = {"drovalin"};

class HostLookUpTest : public test_support::TempWorkingDirectoryTest {
 protected:
  HostLookUpTest() : host_(1, kArgs) { host_.Start(); }
  ~HostLookUpTest() override { host_.Terminate(0); }

  std::string Full(const std::string& rest) {
    std::string cwd;
    EXPECT_EQ(host_.CurrentDirectory('C', &cwd), Condition::kOk);
    return "C:\\" + cwd + "\\" + rest;
  }
  Condition Opened(const std::string& full_name, Access access) {
    Handle h = -1;
    const Condition c = host_.Open(full_name, access, &h);
    if (c == Condition::kOk) host_.Close(h);
    return c;
  }

  PosixPlatform host_;
};

// The look-up answers what Open and Create answer, name by name, and says
// what is there. A FIFO is never opened here: opening it waits for its
// other end.
TEST_F(HostLookUpTest, AnswersAsOpenAndCreateDo) {
  Touch("file.txt");
  Touch("ro.txt");
  ::chmod("ro.txt", 0444);
  fs::create_directory("dir");
  Touch("sub/in.txt");
  ASSERT_EQ(::mkfifo("fifo", 0644), 0);
  fs::create_symlink("file.txt", "soft.txt");
  // Creating through a link that points at nothing yet makes its target.
  fs::create_symlink("target.txt", "dangling.txt");
  fs::create_symlink("nodir/target.txt", "far.txt");
  fs::create_symlink("loop", "loop");
  struct Case {
    std::string name;  // below the working directory, or absolute
    EntryKind kind;
    bool opens;  // the case may open the entry for real
  };
  const std::vector<Case> cases = {
      {Full("FILE.TXT"), EntryKind::kFile, true},
      {Full("File.Txt"), EntryKind::kFile, true},
      {Full("RO.TXT"), EntryKind::kFile, true},
      {Full("DIR"), EntryKind::kFolder, true},
      {Full("SUB\\IN.TXT"), EntryKind::kFile, true},
      {Full("SOFT.TXT"), EntryKind::kFile, true},
      {Full("FIFO"), EntryKind::kPipe, false},
      {Full("NUL"), EntryKind::kNullDevice, true},
      {Full("SUB\\NUL.TXT"), EntryKind::kNullDevice, true},
      {"C:\\DEV\\NULL", EntryKind::kNullDevice, true},
      {"C:\\DEV\\FULL", EntryKind::kDevice, true},
      {Full("NEW.TXT"), EntryKind::kMissing, true},
      {Full("DANGLING.TXT"), EntryKind::kMissing, true},
      {Full("FAR.TXT"), EntryKind::kMissing, true},
      {Full("LOOP"), EntryKind::kMissing, true},
      {Full("NODIR\\NEW.TXT"), EntryKind::kMissing, true},
      {Full("FILE.TXT\\NEW.TXT"), EntryKind::kMissing, true},
      {"D:\\X", EntryKind::kMissing, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HostEntry entry = host_.LookUp(c.name);
    EXPECT_EQ(entry.kind, c.kind);
    if (!c.opens) {
      EXPECT_EQ(entry.read, Condition::kOk);
      EXPECT_EQ(entry.write, Condition::kOk);
      continue;
    }
    EXPECT_EQ(entry.read, Opened(c.name, Access::kRead));
    EXPECT_EQ(entry.write, Opened(c.name, Access::kWrite));
    if (entry.kind == EntryKind::kMissing) {
      Handle h = -1;
      EXPECT_EQ(entry.create, host_.Create(c.name, &h));
      if (entry.create == Condition::kOk) host_.Close(h);
    }
  }
  // The reserved names of devices this machine lacks, and the controlling
  // terminal, which a test run may or may not have.
  for (const std::string name : {"LPT1", "PRN.TXT", "COM4", "CON"}) {
    SCOPED_TRACE(name);
    const HostEntry entry = host_.LookUp(Full(name));
    EXPECT_EQ(entry.write, Opened(Full(name), Access::kWrite));
    EXPECT_EQ(entry.kind == EntryKind::kTerminal, name == "CON");
  }
}

TEST_F(HostLookUpTest, SaysWhatIsMissingAndWhatIsRefused) {
  Touch("ro.txt");
  ::chmod("ro.txt", 0444);
  Touch("file.txt");
  const HostEntry folder = host_.LookUp(Full("NODIR\\DEEPER\\X.TXT"));
  EXPECT_EQ(folder.read, Condition::kPathNotFound);
  EXPECT_EQ(folder.missing_folder, Full("NODIR"));
  EXPECT_EQ(folder.create, Condition::kPathNotFound);
  EXPECT_EQ(host_.LookUp(Full("FILE.TXT\\X")).missing_folder, Full("FILE.TXT"));

  const HostEntry ro = host_.LookUp(Full("RO.TXT"));
  EXPECT_TRUE(ro.read_only);
  EXPECT_EQ(ro.write, Condition::kAccessDenied);
  EXPECT_EQ(ro.size_bytes, 1u);
  EXPECT_EQ(ro.host_name, Here("ro.txt"));
  EXPECT_FALSE(host_.LookUp(Full("FILE.TXT")).read_only);

  const HostEntry fresh = host_.LookUp(Full("New.Txt"));
  EXPECT_EQ(fresh.read, Condition::kFileNotFound);
  EXPECT_EQ(fresh.create, Condition::kOk);
  EXPECT_EQ(fresh.host_name, Here("new.txt"));  // where Create puts it
  EXPECT_NE(fresh.free_bytes, kNoLimit);

  // Two names of one file are one identity, as Identify says.
  FileIdentity id;
  ASSERT_EQ(host_.Identify(Full("FILE.TXT"), &id), Condition::kOk);
  EXPECT_EQ(host_.LookUp(Full("file.txt")).identity.inode, id.inode);
}

// The file-size limit is the process's, read when asked.
TEST_F(HostLookUpTest, TheFileSizeLimit) {
  rlimit before;
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
  EXPECT_EQ(host_.LookUp(Full("X")).size_limit_bytes,
            before.rlim_cur == RLIM_INFINITY ? kNoLimit : before.rlim_cur);
  rlimit lower = before;
  lower.rlim_cur = 5000;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &lower), 0);
  const std::uint64_t seen = host_.LookUp(Full("X")).size_limit_bytes;
  ::setrlimit(RLIMIT_FSIZE, &before);
  EXPECT_EQ(seen, 5000u);
}

// A device name's unit answers as OpenDevice does, and names its node; a
// pseudo-terminal's node is a terminal.
TEST_F(HostLookUpTest, DeviceUnitsAndTerminals) {
  for (const DeviceUnit unit :
       {DeviceUnit::kTerminal, DeviceUnit::kPrinter1, DeviceUnit::kPrinter3}) {
    SCOPED_TRACE(static_cast<int>(unit));
    const HostEntry entry = host_.LookUpDevice(unit);
    Handle h = -1;
    const Condition opened = host_.OpenDevice(unit, Access::kWrite, &h);
    if (opened == Condition::kOk) host_.Close(h);
    EXPECT_EQ(entry.write, opened);
    EXPECT_EQ(entry.kind, unit == DeviceUnit::kTerminal ? EntryKind::kTerminal
                                                        : EntryKind::kDevice);
  }
  EXPECT_EQ(host_.LookUpDevice(DeviceUnit::kPrinter2).host_name, "/dev/lp1");

  int master = -1;
  int slave = -1;
  char name[256];
  if (::openpty(&master, &slave, name, nullptr, nullptr) != 0) {
    GTEST_SKIP() << "no pseudo-terminal";
  }
  std::string full = "C:";
  for (const char* c = name; *c != '\0'; ++c) {
    full += *c == '/' ? '\\' : static_cast<char>(std::toupper(*c));
  }
  EXPECT_EQ(host_.LookUp(full).kind, EntryKind::kTerminal);
  ::close(slave);
  ::close(master);
}

}  // namespace
}  // namespace platform::posix
