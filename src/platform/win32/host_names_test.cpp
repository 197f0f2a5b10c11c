#include "platform/win32/host_names.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/win32/dos_devices.h"

namespace platform::win32 {
namespace {

// The current folder of C: holds a character code page 437 cannot show.
class HostNamesTest : public ::testing::Test {
 protected:
  HostNamesTest() {
    cwd_ = names_.AddCurrentFolder(L"C:\\Users\\\u0141ukasz\\Work");
  }

  HostNames names_;
  std::string cwd_;
};

TEST_F(HostNamesTest, TheCurrentFolderAsTheProgramSeesIt) {
  EXPECT_EQ(cwd_, "USERS\\\x1AUKASZ\\WORK");
  // Asked again, the same; the root is "".
  EXPECT_EQ(names_.AddCurrentFolder(L"C:\\Users\\\u0141ukasz\\Work"), cwd_);
  EXPECT_EQ(names_.AddCurrentFolder(L"D:\\"), "");
  EXPECT_EQ(names_.AddCurrentFolder(L"e:\\Caf\u00e9\\"), "CAF\x82");
}

TEST_F(HostNamesTest, HostPaths) {
  struct Case {
    std::string full_name;
    std::wstring path;
  };
  const Case cases[] = {
      // The current folder and those above it are the host's own.
      {"C:\\USERS\\\x1AUKASZ\\WORK\\IN.TXT",
       L"\\\\?\\C:\\Users\\\u0141ukasz\\Work\\IN.TXT"},
      {"C:/USERS/\x1AUKASZ/OUT.TXT", L"\\\\?\\C:\\Users\\\u0141ukasz\\OUT.TXT"},
      {"C:\\USERS\\OTHER\\A", L"\\\\?\\C:\\Users\\OTHER\\A"},
      // Everything else is converted as it stands.
      {"C:\\WORK\\\x82T\x90.TXT", L"\\\\?\\C:\\WORK\\\u00e9T\u00c9.TXT"},
      {"D:/X/Y.TXT", L"\\\\?\\D:\\X\\Y.TXT"},
      // A closing dot is the name without it.
      {"D:\\IN.", L"\\\\?\\D:\\IN"},
      {"D:\\DIR.\\IN.TXT", L"\\\\?\\D:\\DIR\\IN.TXT"},
      // No last component: the folder itself.
      {"D:\\WORK\\", L"\\\\?\\D:\\WORK"},
      {"D:\\", L"\\\\?\\D:\\"},
      // The names Windows adds to DOS's devices are files.
      {"C:\\COM5", L"\\\\?\\C:\\COM5"},
      {"C:\\LPT9.TXT", L"\\\\?\\C:\\LPT9.TXT"},
      {"C:\\CONIN$", L"\\\\?\\C:\\CONIN$"},
      {"C:\\CLOCK$", L"\\\\?\\C:\\CLOCK$"},
      {"C:\\NULL", L"\\\\?\\C:\\NULL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.full_name);
    HostName name;
    ASSERT_EQ(names_.Resolve(c.full_name, &name), Condition::kOk);
    EXPECT_EQ(name.path, c.path);
    EXPECT_FALSE(name.device);
  }
}

TEST_F(HostNamesTest, DosDevicesInAnyFolderWithAnyExtension) {
  struct Case {
    std::string full_name;
    std::wstring folder;
    std::wstring read;
    std::wstring write;
  };
  const Case cases[] = {
      {"C:\\NUL", L"\\\\?\\C:\\", L"\\\\.\\NUL", L"\\\\.\\NUL"},
      {"D:\\X\\NUL.TXT", L"\\\\?\\D:\\X", L"\\\\.\\NUL", L"\\\\.\\NUL"},
      {"C:\\CON", L"\\\\?\\C:\\", L"CONIN$", L"CONOUT$"},
      {"C:\\USERS\\\x1AUKASZ\\WORK\\CON.",
       L"\\\\?\\C:\\Users\\\u0141ukasz\\Work", L"CONIN$", L"CONOUT$"},
      {"C:\\AUX.DAT", L"\\\\?\\C:\\", L"\\\\.\\COM1", L"\\\\.\\COM1"},
      {"C:\\COM4", L"\\\\?\\C:\\", L"\\\\.\\COM4", L"\\\\.\\COM4"},
      {"C:\\PRN", L"\\\\?\\C:\\", L"\\\\.\\LPT1", L"\\\\.\\LPT1"},
      {"C:\\LPT3", L"\\\\?\\C:\\", L"\\\\.\\LPT3", L"\\\\.\\LPT3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.full_name);
    HostName name;
    ASSERT_EQ(names_.Resolve(c.full_name, &name), Condition::kOk);
    EXPECT_TRUE(name.device);
    EXPECT_EQ(name.folder, c.folder);
    EXPECT_EQ(ReservedNameDevice(name.last, Access::kRead), c.read);
    EXPECT_EQ(ReservedNameDevice(name.last, Access::kWrite), c.write);
  }
}

TEST_F(HostNamesTest, NamesWithNoHostPath) {
  const std::string refused[] = {
      "C:\\A\\\\B",          // an empty folder component
      "C:\\USERS\\\x1A\\X",  // a character of another folder's name
      "?:\\X",               // no drive letter: a current folder of none
      "C:X",
      "C:",
  };
  for (const std::string& full_name : refused) {
    HostName name;
    EXPECT_EQ(names_.Resolve(full_name, &name), Condition::kPathNotFound)
        << full_name;
  }
}

}  // namespace
}  // namespace platform::win32
