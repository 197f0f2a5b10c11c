#include "textio/names/full_name.h"

#include <gtest/gtest.h>

#include "core/runtime_error.h"
#include "platform/fake/fake_platform.h"
#include "test_support/text_files_fixture.h"

namespace textio {
namespace {

using test_support::ErrorOf;

constexpr std::size_t kLimit = 129;

struct Case {
  std::string current_directory;  // of drive C:, the current drive
  std::string name;
  std::string full_name;
};

// An absolute name of folders whose full name is `size` characters long,
// its last separator included.
std::string FoldersOfSize(std::size_t size) {
  std::string name = "\\";
  std::size_t length = 3;
  while (size - length > 9) {
    name += "FOLDERS\\";
    length += 8;
  }
  return name + std::string(size - length - 1, 'G') + "\\";
}

std::string Expanded(const std::string& folders, const std::string& last) {
  return "C:" + folders + last;
}

TEST(FullNameTest, NamesAndTheirFullNames) {
  const std::vector<Case> cases = {
      {"WORK", "in.txt", "C:\\WORK\\IN.TXT"},
      {"WORK", "..\\a.b", "C:\\A.B"},
      {"WORK", "d:/x/./y.txt", "D:/X/Y.TXT"},
      {"WORK", "abcdefghijkl", "C:\\WORK\\ABCDEFGH.IJK"},
      {"WORK\\SUB", "..\\A", "C:\\WORK\\A"},
      // Fitting: extension characters after the third are dropped.
      {"WORK", "abcdefgh.ijklm", "C:\\WORK\\ABCDEFGH.IJK"},
      {"WORK", "a.txtx", "C:\\WORK\\A.TXT"},
      {"WORK", "abcdefghi", "C:\\WORK\\ABCDEFGH.I"},
      {"WORK", "longname\\x", "C:\\WORK\\LONGNAME\\X"},
      {"WORK", "longfolder\\x", "C:\\WORK\\LONGFOLD.ER\\X"},
      {"WORK", "a.", "C:\\WORK\\A."},
      // Separators stay as written, empty components too.
      {"WORK", "sub/x.txt", "C:\\WORK\\SUB/X.TXT"},
      {"WORK", "sub\\\\x", "C:\\WORK\\SUB\\\\X"},
      {"WORK", "/x", "C:/X"},
      {"WORK", "c:\\", "C:\\"},
      {"WORK", "c:x", "C:\\WORK\\X"},
      {"WORK", "e:\\x", "E:\\X"},
      // "." and "..", also as the last component.
      {"WORK", ".", "C:\\WORK\\"},
      {"WORK", "..", "C:\\"},
      {"WORK", "sub\\.", "C:\\WORK\\SUB\\"},
      {"WORK", "sub\\..", "C:\\WORK\\"},
      {"WORK", "a\\\\..\\b", "C:\\WORK\\A\\B"},
      {"WORK", "./sub/../x", "C:\\WORK\\X"},
      {"", "x", "C:\\X"},
      // Wildcards are ordinary while the name is built; other bytes too.
      {"WORK", "*\\x?.txt", "C:\\WORK\\*\\X?.TXT"},
      {"WORK", "a b", "C:\\WORK\\A B"},
      {"WORK", "\xe9t\xe9", "C:\\WORK\\\xe9T\xe9"},
      // The current directory is taken as the host reports it.
      {"LONG FOLDER NAME+X", "a", "C:\\LONG FOLDER NAME+X\\A"},
      // The limit counts what is kept, not what was typed.
      {"WORK", FoldersOfSize(kLimit - 8) + "ABCDEFGH",
       Expanded(FoldersOfSize(kLimit - 8), "ABCDEFGH")},
      {"WORK", FoldersOfSize(kLimit - 10) + "ABCDEFGHI",
       Expanded(FoldersOfSize(kLimit - 10), "ABCDEFGH.I")},
      {"WORK", FoldersOfSize(kLimit - 7) + "ABC.DEFGHIJ",
       Expanded(FoldersOfSize(kLimit - 7), "ABC.DEF")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.current_directory + " | " + c.name);
    platform::fake::FakePlatform fake;
    fake.SetCurrentDirectory(c.current_directory);
    std::string full_name;
    EXPECT_EQ(ErrorOf([&] { full_name = FullName(fake, c.name); }), 0);
    EXPECT_EQ(full_name, c.full_name);
    EXPECT_LE(full_name.size(), kLimit);
  }
}

TEST(FullNameTest, NamesThatFail) {
  struct Failure {
    std::string current_directory;
    std::string name;
    int error;
  };
  std::vector<Failure> cases = {
      {"WORK", "longfilename.txt", core::kBadFileName},
      {"WORK", "abcdefghi.x", core::kBadFileName},
      {"WORK", "a.b.c", core::kBadFileName},
      {"WORK", "a\tb", core::kBadFileName},
      {"WORK", std::string("a\x01", 2), core::kBadFileName},
      {"WORK", "\x1f", core::kBadFileName},
      {"WORK", ".a", core::kBadFileName},
      {"WORK", "..a", core::kBadFileName},
      {"WORK", "...", core::kBadFileName},
      {"WORK", "sub\\...\\x", core::kBadFileName},
      {"WORK", ".x\\y", core::kBadFileName},
      {"WORK", "..\\..", core::kBadFileName},
      {"WORK", "\\..", core::kBadFileName},
      {"", "..\\a", core::kBadFileName},
      // A current directory longer than a full name leaves no room at all.
      {std::string(kLimit, 'D'), "a", core::kBadFileName},
      {"WORK", FoldersOfSize(kLimit - 7) + "ABCDEFGH", core::kBadFileName},
      {"WORK", FoldersOfSize(kLimit) + "A", core::kBadFileName},
      // The '.' put in before a ninth character counts.
      {"WORK", FoldersOfSize(kLimit - 9) + "ABCDEFGHI", core::kBadFileName},
      {"WORK", "e:x", core::kDeviceUnavailable},
      {"WORK", "1:x", core::kDeviceUnavailable},
  };
  for (const char c : std::string("\"+,:;<=>[]|")) {
    cases.push_back({"WORK", std::string("ab") + c + "d", core::kBadFileName});
  }
  for (const Failure& c : cases) {
    SCOPED_TRACE(c.current_directory + " | " + c.name);
    platform::fake::FakePlatform fake;
    fake.SetCurrentDirectory(c.current_directory);
    EXPECT_EQ(ErrorOf([&] { FullName(fake, c.name); }), c.error);
  }
}

}  // namespace
}  // namespace textio
