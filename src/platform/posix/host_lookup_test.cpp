#include "platform/posix/host_lookup.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/posix/posix_platform.h"
#include "test_support/child_process.h"
#include "test_support/temp_working_directory.h"

namespace platform::posix {
namespace {

namespace fs = std::filesystem;

const char* const kArgs[] = {"drovalin"};

// What the look-up answers of entries only Linux has, and what it tells of
// them. What every host answers alike (files, folders, refusals, devices
// that are not there, descriptors that are not open) is the seam's
// contract.
class HostLookUpTest : public test_support::TempWorkingDirectoryTest {
 protected:
  HostLookUpTest() : host_(1, kArgs) { host_.Start(); }
  ~HostLookUpTest() override { host_.Terminate(0); }

  std::string Full(const std::string& rest) {
    std::string cwd;
    EXPECT_EQ(host_.CurrentDirectory('C', &cwd), Condition::kOk);
    return "C:\\" + cwd + "\\" + rest;
  }
  // The look-up, then the calls it answers for.
  HostEntry LookUpThenCall(const std::string& full_name) {
    const HostEntry entry = host_.LookUp(full_name);
    Handle h = -1;
    for (const Access access : {Access::kRead, Access::kWrite}) {
      const Condition opened = host_.Open(full_name, access, &h);
      if (opened == Condition::kOk) host_.Close(h);
      EXPECT_EQ(access == Access::kRead ? entry.read : entry.write, opened);
    }
    const Condition created = host_.Create(full_name, &h);
    if (created == Condition::kOk) host_.Close(h);
    EXPECT_EQ(entry.create, created);
    return entry;
  }

  PosixPlatform host_;
};

// Device nodes by their own paths, the units' nodes, and a
// pseudo-terminal's node.
TEST_F(HostLookUpTest, DeviceNodesByTheirPaths) {
  EXPECT_EQ(LookUpThenCall("C:\\DEV\\NULL").kind, EntryKind::kNullDevice);
  EXPECT_EQ(LookUpThenCall("C:\\DEV\\FULL").kind, EntryKind::kDevice);
  const HostEntry printer = host_.LookUpDevice(DeviceUnit::kPrinter2);
  EXPECT_EQ(printer.host_name, "/dev/lp1");
  EXPECT_EQ(printer.kind, EntryKind::kDevice);
  EXPECT_EQ(host_.LookUpDevice(DeviceUnit::kTerminal).kind,
            EntryKind::kTerminal);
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

// A character device is told by its number: the null device, the
// terminals (the virtual consoles, /dev/tty and /dev/console, the
// pseudo-terminals), and every other device, the serial ports among them.
TEST(KindOfTest, CharacterDevicesByTheirNumbers) {
  struct Case {
    const char* node;
    unsigned major;
    unsigned minor;
    EntryKind kind;
  };
  const Case cases[] = {
      {"null", 1, 3, EntryKind::kNullDevice},
      {"zero", 1, 5, EntryKind::kDevice},
      {"tty1", 4, 1, EntryKind::kTerminal},
      {"tty63", 4, 63, EntryKind::kTerminal},
      {"ttyS0", 4, 64, EntryKind::kDevice},
      {"ttyS3", 4, 67, EntryKind::kDevice},
      {"tty", 5, 0, EntryKind::kTerminal},
      {"console", 5, 1, EntryKind::kTerminal},
      {"ptmx", 5, 2, EntryKind::kDevice},
      {"pts/0", 136, 0, EntryKind::kTerminal},
      {"pts/2047", 143, 255, EntryKind::kTerminal},
      {"lp0", 6, 0, EntryKind::kDevice},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.node);
    struct stat st {};
    st.st_mode = S_IFCHR | 0666;
    st.st_rdev = makedev(c.major, c.minor);
    EXPECT_EQ(KindOf("/scratch/node", st), c.kind);
  }
}

// A symbolic link is named as itself, with the text it holds. A creation
// through one that points at nothing yet makes the file it leads to, which
// the look-up names; a ring of links answers what an opening of it meets.
TEST_F(HostLookUpTest, LinksAreNamedTruly) {
  Touch("file.txt");
  fs::create_directory("made");
  const std::string absolute = Here("made/absolute.txt");
  fs::create_symlink("file.txt", "soft.txt");
  fs::create_symlink("t1.txt", "dangling.txt");
  fs::create_symlink("t2.txt", "dangl1.txt");
  fs::create_symlink("dangl1.txt", "dangl2.txt");
  fs::create_symlink(absolute, "absolute.txt");
  fs::create_symlink("nodir/t3.txt", "far.txt");
  fs::create_symlink("loop", "loop");
  struct Case {
    std::string name;  // in the working folder, in lower case
    std::string link_target;
    std::string created;  // "" when nothing is made
    Condition create;
  };
  const std::vector<Case> cases = {
      {"soft.txt", "file.txt", "", Condition::kOk},
      {"dangling.txt", "t1.txt", Here("t1.txt"), Condition::kOk},
      {"dangl2.txt", "dangl1.txt", Here("t2.txt"), Condition::kOk},
      {"absolute.txt", absolute, absolute, Condition::kOk},
      {"far.txt", "nodir/t3.txt", "", Condition::kFileNotFound},
      {"loop", "loop", "", Condition::kPathNotFound},
      {"new.txt", "", Here("new.txt"), Condition::kOk},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string upper = c.name;
    for (char& ch : upper) ch = static_cast<char>(std::toupper(ch));
    const HostEntry entry = LookUpThenCall(Full(upper));
    EXPECT_EQ(entry.host_name, Here(c.name));
    EXPECT_EQ(entry.link_target, c.link_target);
    EXPECT_EQ(entry.created_name, c.created);
    EXPECT_EQ(entry.create, c.create);
    if (!c.created.empty()) {
      EXPECT_TRUE(fs::is_regular_file(c.created));
    }
    if (!c.link_target.empty()) {
      EXPECT_TRUE(fs::is_symlink(c.name));
    }
  }
}

// A descriptor name whose descriptor holds a file tells the file's size and
// the room for writing it, as a name of the file does.
TEST_F(HostLookUpTest, ADescriptorHoldingAFileTellsItsSizeAndRoom) {
  Touch("sub/held.txt");
  const int fd = ::open(Here("sub/held.txt").c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  const HostEntry held =
      host_.LookUp("C:\\PROC\\SELF\\FD\\" + std::to_string(fd));
  const HostEntry named = host_.LookUp(Full("SUB\\HELD.TXT"));
  ::close(fd);
  EXPECT_EQ(held.kind, EntryKind::kDescriptor);
  EXPECT_EQ(held.held, EntryKind::kFile);
  EXPECT_EQ(held.descriptor, fd);
  EXPECT_EQ(held.size_bytes, 1u);
  ASSERT_NE(held.free_bytes, kNoLimit);
  // The disk is shared with whatever else runs: the two are asked apart.
  constexpr std::uint64_t kDrift = 64 << 20;
  EXPECT_LT(held.free_bytes > named.free_bytes
                ? held.free_bytes - named.free_bytes
                : named.free_bytes - held.free_bytes,
            kDrift);
  EXPECT_EQ(named.host_name, Here("sub/held.txt"));
  EXPECT_EQ(host_.LookUp(Full("SUB\\New.Txt")).host_name,
            Here("sub/new.txt"));  // where Create puts it
}

// The file-size limit is the process's, read when asked, for a name and
// for a descriptor that holds a file alike.
TEST_F(HostLookUpTest, TheFileSizeLimit) {
  const int fd =
      ::open(Here(".").c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0);
  rlimit before;
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
  for (const std::string& name :
       {Full("X"), "C:\\DEV\\FD\\" + std::to_string(fd)}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(host_.LookUp(name).size_limit_bytes,
              before.rlim_cur == RLIM_INFINITY ? kNoLimit : before.rlim_cur);
    rlimit lower = before;
    lower.rlim_cur = 5000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &lower), 0);
    const std::uint64_t seen = host_.LookUp(name).size_limit_bytes;
    ::setrlimit(RLIMIT_FSIZE, &before);
    EXPECT_EQ(seen, 5000u);
  }
  ::close(fd);
}

// The room for writing is this user's: the superuser may also use the
// blocks a file system keeps back for it, another user not.
TEST_F(HostLookUpTest, TheRoomIsThisUsersRoom) {
  if (::geteuid() != 0) GTEST_SKIP() << "the superuser's room needs root";
  Touch("file.txt");
  ::chmod(root().c_str(), 0755);
  ::chmod(Here(".").c_str(), 0755);
  const std::string name = Full("FILE.TXT");
  // The disk is shared with whatever else runs: the room as root, as
  // nobody, and what is kept back are asked one right after the other.
  test_support::Child child;
  child.body = [&] {
    const std::uint64_t for_root = host_.LookUp(name).free_bytes;
    if (::seteuid(65534) != 0) return 2;
    const std::uint64_t for_nobody = host_.LookUp(name).free_bytes;
    struct statvfs fs;
    if (::seteuid(0) != 0 || ::statvfs(Here(".").c_str(), &fs) != 0) return 3;
    // Past stdio, whose buffer holds what the test wrote before the fork.
    char text[64];
    const int n = std::snprintf(
        text, sizeof text, "%llu %llu %llu",
        static_cast<unsigned long long>(for_root),
        static_cast<unsigned long long>(for_nobody),
        static_cast<unsigned long long>(fs.f_bfree - fs.f_bavail) *
            fs.f_frsize);
    return ::write(STDOUT_FILENO, text, static_cast<std::size_t>(n)) == n ? 0
                                                                          : 4;
  };
  const test_support::Ended ended = test_support::Run(child);
  ASSERT_EQ(ended.status, 0);
  unsigned long long for_root = 0;
  unsigned long long for_nobody = 0;
  unsigned long long kept = 0;
  ASSERT_EQ(std::sscanf(ended.out.c_str(), "%llu %llu %llu", &for_root,
                        &for_nobody, &kept),
            3);
  constexpr unsigned long long kDrift = 16 << 20;
  if (kept < 4 * kDrift) {
    GTEST_SKIP() << "this file system keeps too little back for root";
  }
  ASSERT_GT(for_root, for_nobody);
  const unsigned long long difference = for_root - for_nobody;
  EXPECT_LT(difference > kept ? difference - kept : kept - difference, kDrift)
      << "root " << for_root << ", nobody " << for_nobody << ", kept " << kept;
}

}  // namespace
}  // namespace platform::posix
