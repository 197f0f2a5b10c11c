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

// Each refused name, and the rule it broke as the report tells it.
TEST(FullNameTest, NamesThatFail) {
  using Broken = NameReport::Broken;
  struct Failure {
    std::string current_directory;
    std::string name;
    int error;
    Broken broken;
  };
  std::vector<Failure> cases = {
      {"WORK", "longfilename.txt", core::kBadFileName, Broken::kSecondDot},
      {"WORK", "abcdefghi.x", core::kBadFileName, Broken::kSecondDot},
      {"WORK", "a.b.c", core::kBadFileName, Broken::kSecondDot},
      {"WORK", "a\tb", core::kBadFileName, Broken::kForbiddenCharacter},
      {"WORK", std::string("a\x01", 2), core::kBadFileName,
       Broken::kForbiddenCharacter},
      {"WORK", "\x1f", core::kBadFileName, Broken::kForbiddenCharacter},
      {"WORK", ".a", core::kBadFileName, Broken::kLeadingDot},
      {"WORK", "..a", core::kBadFileName, Broken::kLeadingDot},
      {"WORK", "...", core::kBadFileName, Broken::kLeadingDot},
      {"WORK", "sub\\...\\x", core::kBadFileName, Broken::kLeadingDot},
      {"WORK", ".x\\y", core::kBadFileName, Broken::kLeadingDot},
      {"WORK", "..\\..", core::kBadFileName, Broken::kAboveRoot},
      {"WORK", "\\..", core::kBadFileName, Broken::kAboveRoot},
      {"", "..\\a", core::kBadFileName, Broken::kAboveRoot},
      // A current directory longer than a full name leaves no room at all.
      {std::string(kLimit, 'D'), "a", core::kBadFileName, Broken::kTooLong},
      {"WORK", FoldersOfSize(kLimit - 7) + "ABCDEFGH", core::kBadFileName,
       Broken::kTooLong},
      {"WORK", FoldersOfSize(kLimit) + "A", core::kBadFileName,
       Broken::kTooLong},
      // The '.' put in before a ninth character counts.
      {"WORK", FoldersOfSize(kLimit - 9) + "ABCDEFGHI", core::kBadFileName,
       Broken::kTooLong},
      {"WORK", "e:x", core::kDeviceUnavailable, Broken::kNoCurrentDirectory},
      {"WORK", "1:x", core::kDeviceUnavailable, Broken::kNoCurrentDirectory},
  };
  for (const char c : std::string("\"+,:;<=>[]|")) {
    cases.push_back({"WORK", std::string("ab") + c + "d", core::kBadFileName,
                     Broken::kForbiddenCharacter});
  }
  for (const Failure& c : cases) {
    SCOPED_TRACE(c.current_directory + " | " + c.name);
    platform::fake::FakePlatform fake;
    fake.SetCurrentDirectory(c.current_directory);
    EXPECT_EQ(ErrorOf([&] { FullName(fake, c.name); }), c.error);
    NameReport report;
    EXPECT_EQ(ErrorOf([&] { FullName(fake, c.name, &report); }), c.error);
    EXPECT_EQ(report.broken, c.broken);
  }
}

// What the report adds: the character, the length the full name would
// have had, whether fitting made the second dot, and each component the
// rules cut or split (but not one a ".." drops again).
TEST(FullNameTest, ReportOfTheRuleAndOfWhatWasFitted) {
  platform::fake::FakePlatform fake;
  const auto refused = [&](const std::string& name) {
    NameReport report;
    ErrorOf([&] { FullName(fake, name, &report); });
    return report;
  };
  EXPECT_EQ(refused("a;b").character, ';');
  EXPECT_EQ(refused(FoldersOfSize(kLimit) + "A").length, kLimit + 1);
  EXPECT_EQ(refused(FoldersOfSize(kLimit) + "A+").length, 0u);
  EXPECT_TRUE(refused("longfilename.txt").extension_by_fitting);
  EXPECT_FALSE(refused("a.b.c").extension_by_fitting);
  EXPECT_EQ(refused("a.b.c").component, "A.B.");

  struct Fitting {
    std::string name;
    std::vector<std::pair<std::string, std::string>> fitted;
  };
  const std::vector<Fitting> cases = {
      {"in.txt", {}},
      {"a.", {}},
      {"abcdefghijkl", {{"ABCDEFGHIJKL", "ABCDEFGH.IJK"}}},
      {"o.txtt", {{"O.TXTT", "O.TXT"}}},
      {"longfolder\\a.b", {{"LONGFOLDER", "LONGFOLD.ER"}}},
      {"longfolder\\..\\in.txt", {}},
      {"abcdefghij/x.long",
       {{"ABCDEFGHIJ", "ABCDEFGH.IJ"}, {"X.LONG", "X.LON"}}},
  };
  for (const Fitting& c : cases) {
    SCOPED_TRACE(c.name);
    NameReport report;
    EXPECT_EQ(ErrorOf([&] { FullName(fake, c.name, &report); }), 0);
    std::vector<std::pair<std::string, std::string>> fitted;
    for (const NameReport::Fitted& f : report.fitted) {
      fitted.emplace_back(f.given, f.fitted);
    }
    EXPECT_EQ(fitted, c.fitted);
    EXPECT_EQ(report.broken, NameReport::Broken::kNone);
  }
}

}  // namespace
}  // namespace textio
