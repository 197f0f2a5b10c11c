/*
 * Runs a real Win32Platform against the file system. The fixture makes a scratch folder the
 * current one and starts the host there, and each test hands it full DOS names, mostly built by
 * Full() from the drive and folder the host itself reports. Results are then checked from outside
 * the host, with std::filesystem or a second Win32 handle, so a wrong answer and a wrong effect on
 * disk both show. The current folder belongs to the whole process, so these tests cannot run side
 * by side on threads of one process.
 */
#include "platform/win32/win32_platform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "test_support/scratch_folder.h"

namespace platform::win32 {
namespace {

namespace fs = std::filesystem;

// A host running in a scratch folder of its own, which is the current one.
class Win32PlatformTest : public ::testing::Test {
 protected:
  // previous_ must be taken before the body changes the current folder. The host gets a command
  // line of its own, so the test runner's arguments never become its command tail.
  Win32PlatformTest()
      : folder_("drovalin-win32"),
        previous_(fs::current_path()),
        host_(L"drovalin") {
    fs::current_path(folder_.path());
    host_.Start();
  }
  // The process leaves the scratch folder before folder_ is destroyed, because Windows does not
  // remove a folder that is a process's current one. The host's destructor calls Terminate again,
  // so a second call has to be harmless.
  ~Win32PlatformTest() override {
    host_.Terminate(0);
    fs::current_path(previous_);
  }

  // The folder comes without a separator at either end: C and TEMP\T1 with NUL give
  // C:\TEMP\T1\NUL, while at the root the empty folder adds no second backslash. EXPECT is used
  // since ASSERT cannot return from a function with a value.
  std::string Full(const std::string& rest) {
    std::string cwd;
    EXPECT_EQ(host_.CurrentDirectory(host_.CurrentDrive(), &cwd),
              Condition::kOk);
    return std::string{host_.CurrentDrive(), ':', '\\'} + cwd +
           (cwd.empty() ? "" : "\\") + rest;
  }
  static void Put(const std::string& name, const std::string& bytes) {
    // Binary mode keeps CR LF and 1A as given, and the temporary stream closes at the end of the
    // statement, so the bytes are on disk before the host opens the file.
    std::ofstream(name, std::ios::binary) << bytes;
  }
  // Entries as the host sees them: the C runtime would take "COM5" for the
  // device.
  static std::wstring HostPath(const std::string& name) {
    return L"\\\\?\\" + (fs::current_path() / name).wstring();
  }
  // Write sharing is needed because a test may call this while the host still has the file open
  // for writing. "(none)" tells a file that cannot be opened from an empty one; at most 512 bytes
  // are compared.
  static std::string Contents(const std::string& name) {
    const std::wstring path = HostPath(name);
    const HANDLE h = ::CreateFileW(
        path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return "(none)";
    char data[512];
    DWORD got = 0;
    ::ReadFile(h, data, sizeof data, &got, nullptr);
    ::CloseHandle(h);
    return std::string(data, got);
  }

  // Members are destroyed in reverse order: the host closes any handle a failed test left open
  // while the scratch folder still exists.
  test_support::ScratchFolder folder_;
  fs::path previous_;
  Win32Platform host_;
};

// A zero-byte write cuts the file where it stands; nothing else does.
TEST_F(Win32PlatformTest, ZeroByteWriteCutsAtThePosition) {
  Put("out.txt", "HELLO WORLD");
  Handle h = -1;
  ASSERT_EQ(host_.Open(Full("OUT.TXT"), Access::kWrite, &h), Condition::kOk);
  std::size_t written = 0;
  // Open keeps the 11 bytes and starts at position 0, so two bytes are overwritten and the length
  // stays. The position is now 2, which is where the zero-byte write cuts.
  ASSERT_EQ(host_.Write(h, "AB", 2, &written), Condition::kOk);
  EXPECT_EQ(written, 2u);
  EXPECT_EQ(Contents("out.txt"), "ABLLO WORLD");
  ASSERT_EQ(host_.Write(h, "", 0, &written), Condition::kOk);
  EXPECT_EQ(Contents("out.txt"), "AB");
  EXPECT_EQ(host_.Close(h), Condition::kOk);
  // Close resets the slot to a free one, so the number finds nothing and the device information is
  // the default.
  EXPECT_FALSE(host_.GetDeviceInfo(h).character_device);
  EXPECT_EQ(host_.Close(h), Condition::kUnknownReason);  // closed already
}

TEST_F(Win32PlatformTest, ReadsTheBytesThenTheEnd) {
  // The length is given because the text holds a zero byte. The 1A, DOS's end mark, must not stop
  // the read either.
  Put("in.txt", std::string("A\r\nB\x1a\0C", 7));
  Handle h = -1;
  ASSERT_EQ(host_.Open(Full("in.txt"), Access::kRead, &h), Condition::kOk);
  char data[512];
  std::size_t got = 0;
  ASSERT_EQ(host_.Read(h, data, sizeof data, &got), Condition::kOk);
  EXPECT_EQ(std::string(data, got), std::string("A\r\nB\x1a\0C", 7));
  // The end of a file is a success with no bytes, not an error.
  ASSERT_EQ(host_.Read(h, data, sizeof data, &got), Condition::kOk);
  EXPECT_EQ(got, 0u);
  host_.Close(h);
}

// Read-only files are tested by whole runs as a user other than root:
// wine run by root writes them (tests/windows/sample-runs).

TEST_F(Win32PlatformTest, FoldersAndMissingNames) {
  fs::create_directory("dir");
  struct Case {
    std::string name;
    Access access;
    Condition condition;
  };
  const Case cases[] = {
      {"DIR", Access::kRead, Condition::kAccessDenied},
      {"DIR\\", Access::kWrite, Condition::kAccessDenied},
      {"MISSING.TXT", Access::kRead, Condition::kFileNotFound},
      {"MISSING.TXT", Access::kWrite, Condition::kFileNotFound},
      {"NOPE\\IN.TXT", Access::kRead, Condition::kPathNotFound},
      {"NOPE\\NUL", Access::kWrite, Condition::kPathNotFound},
      {"NEW\\", Access::kWrite, Condition::kPathNotFound},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Handle h = -1;
    EXPECT_EQ(host_.Open(Full(c.name), c.access, &h), c.condition);
  }
  Handle h = -1;
  EXPECT_EQ(host_.Create(Full("NOPE\\OUT.TXT"), &h), Condition::kPathNotFound);
  EXPECT_EQ(host_.Create(Full("DIR"), &h), Condition::kAccessDenied);
  // A name that ends with a separator is a folder: none is made a file.
  EXPECT_EQ(host_.Create(Full("NEW\\"), &h), Condition::kPathNotFound);
  EXPECT_FALSE(fs::exists("NEW"));
}

// Only DOS's own devices are devices: the names Windows adds are files
// like any other, created in the folder.
TEST_F(Win32PlatformTest, OnlyDosDevicesAreDevices) {
  for (const std::string name : {"COM5", "LPT4.TXT", "CONIN$", "CLOCK$"}) {
    SCOPED_TRACE(name);
    Handle h = -1;
    ASSERT_EQ(host_.Create(Full(name), &h), Condition::kOk);
    std::size_t written = 0;
    host_.Write(h, "x", 1, &written);
    EXPECT_FALSE(host_.GetDeviceInfo(h).character_device);
    host_.Close(h);
    EXPECT_EQ(Contents(name), "x");
    ::DeleteFileW(HostPath(name).c_str());
  }
  fs::create_directory("dir");
  // An extension does not make NUL a file, and DIR\NUL works only because the folder was just
  // made.
  for (const std::string name : {"NUL", "NUL.TXT", "DIR\\NUL"}) {
    SCOPED_TRACE(name);
    Handle h = -1;
    ASSERT_EQ(host_.Open(Full(name), Access::kWrite, &h), Condition::kOk);
    const DeviceInfo info = host_.GetDeviceInfo(h);
    EXPECT_TRUE(info.character_device);
    EXPECT_FALSE(info.console_output || info.console_input);
    // Raw mode concerns console input alone; for another open handle the call changes nothing and
    // succeeds.
    EXPECT_EQ(host_.SetRawMode(h), Condition::kOk);
    host_.Close(h);
  }
  EXPECT_EQ(::GetFileAttributesW(HostPath("NUL.TXT").c_str()),
            INVALID_FILE_ATTRIBUTES);
}

// LookUp answers for DOS's devices, and for the names Windows adds to
// them, what Open and Create then do. (No port that is there is opened.)
TEST_F(Win32PlatformTest, LookUpOfDeviceNamesAnswersAsTheCalls) {
  struct Case {
    std::string name;
    EntryKind kind;
  };
  const Case cases[] = {
      {"NUL", EntryKind::kNullDevice}, {"NUL.TXT", EntryKind::kNullDevice},
      {"COM4", EntryKind::kDevice},    {"LPT3.TXT", EntryKind::kDevice},
      {"CON", EntryKind::kTerminal},   {"COM5", EntryKind::kMissing},
      {"CONIN$", EntryKind::kMissing}, {"CLOCK$", EntryKind::kMissing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HostEntry entry = host_.LookUp(Full(c.name));
    EXPECT_EQ(entry.kind, c.kind);
    // A port that LookUp finds readable is left alone, since opening it would take real hardware;
    // an absent one is still compared with the calls.
    if (c.kind == EntryKind::kDevice && entry.read == Condition::kOk) continue;
    for (const Access access : {Access::kRead, Access::kWrite}) {
      Handle h = -1;
      const Condition opened = host_.Open(Full(c.name), access, &h);
      if (opened == Condition::kOk) host_.Close(h);
      EXPECT_EQ(access == Access::kRead ? entry.read : entry.write, opened);
    }
    // Create comes after the opens, because it makes the missing names exist and LookUp answered
    // for the time before.
    Handle h = -1;
    const Condition created = host_.Create(Full(c.name), &h);
    if (created == Condition::kOk) host_.Close(h);
    EXPECT_EQ(entry.create, created);
    // Only a missing name may become a file: COM5 gives true on both sides, while NUL can be
    // created with success and still leaves nothing in the folder.
    EXPECT_EQ(entry.kind == EntryKind::kMissing,
              created == Condition::kOk && fs::exists(HostPath(c.name)));
    ::DeleteFileW(HostPath(c.name).c_str());
  }
}

TEST_F(Win32PlatformTest, IdentityOfNamesAndHandles) {
  Put("in.txt", "x");
  Put("other.txt", "x");
  ASSERT_TRUE(::CreateHardLinkW(L"hard.txt", L"in.txt", nullptr));
  Handle h = -1;
  ASSERT_EQ(host_.Open(Full("IN.TXT"), Access::kRead, &h), Condition::kOk);
  FileIdentity open;
  ASSERT_EQ(host_.IdentifyHandle(h, &open), Condition::kOk);
  for (const std::string name : {"IN.TXT", "in.txt", "HARD.TXT", "OTHER.TXT"}) {
    SCOPED_TRACE(name);
    FileIdentity id;
    ASSERT_EQ(host_.Identify(Full(name), &id), Condition::kOk);
    // A hard link shares the volume and file index, so HARD.TXT matches the open file; OTHER.TXT
    // has the same byte but an index of its own.
    EXPECT_EQ(id.device == open.device && id.inode == open.inode,
              name != "OTHER.TXT");
    EXPECT_FALSE(id.character_device);
  }
  FileIdentity id;
  EXPECT_EQ(host_.Identify(Full("MISSING"), &id), Condition::kFileNotFound);
  EXPECT_EQ(host_.Identify(Full("NUL"), &id), Condition::kOk);
  EXPECT_TRUE(id.character_device);
  host_.Close(h);
}

// Names are code page 437 bytes; a current folder whose name the code page
// cannot spell is still the folder the program works in.
TEST_F(Win32PlatformTest, NamesInCodePage437) {
  Handle h = -1;
  ASSERT_EQ(host_.Create(Full("CAF\x90.TXT"), &h), Condition::kOk);
  host_.Close(h);
  EXPECT_TRUE(fs::exists(L"CAF\u00c9.TXT"));
  fs::create_directory(L"\u0141\u00f3d\u017a");
  fs::current_path(L"\u0141\u00f3d\u017a");
  // A second host is started after the folder change. Its handle numbers are its own, so what it
  // creates must be closed through it.
  Win32Platform inside(L"drovalin");
  inside.Start();
  std::string cwd;
  ASSERT_EQ(inside.CurrentDirectory(inside.CurrentDrive(), &cwd),
            Condition::kOk);
  // Ł and ź have no code page 437 byte and come as 1A, ó is A2, and d is raised to D. The literal
  // is split because \xa2D would be read as one escape.
  EXPECT_EQ(cwd.substr(cwd.size() - 5),
            "\\\x1a\xa2"
            "D\x1a");
  const std::string out = std::string{inside.CurrentDrive(), ':', '\\'} + cwd;
  ASSERT_EQ(inside.Create(out + "\\OUT.TXT", &h), Condition::kOk);
  inside.Close(h);
  EXPECT_TRUE(fs::exists("OUT.TXT"));
  inside.Terminate(0);
}

TEST_F(Win32PlatformTest, DrivesAndTheirFolders) {
  std::string cwd;
  ASSERT_EQ(host_.CurrentDirectory(host_.CurrentDrive(), &cwd), Condition::kOk);
  EXPECT_EQ(cwd.find('/'), std::string::npos);
  EXPECT_NE(cwd.front(), '\\');
  EXPECT_NE(cwd.back(), '\\');
  for (const char c : cwd) EXPECT_FALSE(c >= 'a' && c <= 'z') << cwd;
  // A drive that is not there has no folder, and a name on it is a path
  // not found, as on DOS.
  for (char drive = 'Z'; drive >= 'D'; --drive) {
    const wchar_t root[] = {static_cast<wchar_t>(drive), L':', L'\\', 0};
    if (::GetDriveTypeW(root) != DRIVE_NO_ROOT_DIR) continue;
    SCOPED_TRACE(drive);
    EXPECT_EQ(host_.CurrentDirectory(drive, &cwd), Condition::kUnknownUnit);
    const std::string name{drive, ':', '\\', 'X'};
    Handle h = -1;
    FileIdentity id;
    EXPECT_EQ(host_.Open(name, Access::kRead, &h), Condition::kPathNotFound);
    EXPECT_EQ(host_.Create(name, &h), Condition::kPathNotFound);
    EXPECT_EQ(host_.Identify(name, &id), Condition::kPathNotFound);
    const HostEntry entry = host_.LookUp(name);
    EXPECT_EQ(entry.kind, EntryKind::kMissing);
    EXPECT_EQ(entry.create, Condition::kPathNotFound);
    EXPECT_EQ(entry.missing_folder, name.substr(0, 3));
    break;
  }
}

}  // namespace
}  // namespace platform::win32
