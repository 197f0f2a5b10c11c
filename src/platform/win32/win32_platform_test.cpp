#include "platform/win32/win32_platform.h"

#include <gtest/gtest.h>

#include <filesystem>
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

  std::string Full(const std::string& rest) {
    std::string cwd;
    EXPECT_EQ(host_.CurrentDirectory(host_.CurrentDrive(), &cwd),
              Condition::kOk);
    return std::string{host_.CurrentDrive(), ':', '\\'} + cwd +
           (cwd.empty() ? "" : "\\") + rest;
  }
  // Entries as the host sees them: the C runtime would take "COM5" for the
  // device.
  static std::wstring HostPath(const std::string& name) {
    return L"\\\\?\\" + (fs::current_path() / name).wstring();
  }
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

// The names Windows reserves beyond DOS's list are files like any other:
// the look-up says so, and Create makes them in the folder. (DOS's own
// devices, files, folders and identities are the seam's contract.)
TEST_F(Win32PlatformTest, NamesOnlyWindowsReservesAreFiles) {
  for (const std::string name : {"COM5", "LPT4.TXT", "CONIN$", "CLOCK$"}) {
    SCOPED_TRACE(name);
    const HostEntry before = host_.LookUp(Full(name));
    EXPECT_EQ(before.kind, EntryKind::kMissing);
    EXPECT_EQ(before.create, Condition::kOk);
    Handle h = -1;
    ASSERT_EQ(host_.Create(Full(name), &h), Condition::kOk);
    std::size_t written = 0;
    host_.Write(h, "x", 1, &written);
    EXPECT_FALSE(host_.GetDeviceInfo(h).character_device);
    host_.Close(h);
    EXPECT_EQ(Contents(name), "x");
    EXPECT_EQ(host_.LookUp(Full(name)).kind, EntryKind::kFile);
    ::DeleteFileW(HostPath(name).c_str());
  }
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

}  // namespace
}  // namespace platform::win32
