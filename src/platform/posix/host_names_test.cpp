/*
 * Checks name resolution against real entries made in a temporary working directory: which
 * spelling wins, what a missing file or folder answers, how links, trailing dots and reserved
 * device names behave, and how the working directory and its parents are reached. Each test lays
 * out its files first, builds a HostNames, and compares both the condition and the host path. The
 * last test covers FolderOfExists together with the errno mapping.
 */
#include "platform/posix/host_names.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <utility>

#include "platform/posix/errno_condition.h"
#include "test_support/temp_working_directory.h"

namespace platform::posix {
namespace {

namespace fs = std::filesystem;

class HostNamesTest : public test_support::TempWorkingDirectoryTest {
 protected:
  // The fully qualified name of `rest` below the working directory.
  std::string Full(const HostNames& names, const std::string& rest) {
    // CurrentDirectory gives no drive and no outer separators, so both are added here. The prefix
    // built this way equals the first anchor, and the walk starts in the working directory itself.
    std::string cwd;
    EXPECT_TRUE(names.CurrentDirectory(&cwd));
    return "C:\\" + cwd + "\\" + rest;
  }
};

TEST_F(HostNamesTest, LetterCaseAndItsPreference) {
  struct Case {
    std::vector<std::string> entries;
    std::string wins;
  };
  // The entries in a case differ only in letter case, so the host file system must tell such names
  // apart.
  const std::vector<Case> cases = {
      {{"File.Txt"}, "File.Txt"},
      {{"FILE.TXT", "File.txt", "file.txt"}, "file.txt"},
      {{"File.txt", "FILE.TXT"}, "FILE.TXT"},
      {{"File.txt", "FiLe.txt"}, "FiLe.txt"},  // the first in byte order
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wins);
    // Made afresh and removed in each round, so entries of one case cannot win in the next.
    fs::create_directory("case");
    for (const std::string& e : c.entries) Touch("case/" + e);
    HostNames names;
    std::string path;
    EXPECT_EQ(names.Resolve(Full(names, "CASE\\FILE.TXT"), &path),
              Condition::kOk);
    EXPECT_EQ(path, Here("case/" + c.wins));
    fs::remove_all("case");
  }
}

TEST_F(HostNamesTest, FoldersFilesAndNewFiles) {
  Touch("Sub Dir/In.Txt");
  Touch("plain");
  HostNames names;
  std::string path;
  // A forward slash inside the name separates components just as a backslash does.
  EXPECT_EQ(names.Resolve(Full(names, "SUB DIR/IN.TXT"), &path),
            Condition::kOk);
  EXPECT_EQ(path, Here("Sub Dir/In.Txt"));
  EXPECT_EQ(names.Resolve(Full(names, "SUB DIR\\NONE"), &path),
            Condition::kFileNotFound);
  EXPECT_EQ(names.Resolve(Full(names, "NODIR\\IN.TXT"), &path),
            Condition::kPathNotFound);
  // "plain" exists but is a file, so nothing can lie below it and the folder counts as missing.
  EXPECT_EQ(names.Resolve(Full(names, "PLAIN\\X"), &path),
            Condition::kPathNotFound);
  // The doubled separator leaves an empty component between two folders, which is not skipped.
  EXPECT_EQ(names.Resolve(Full(names, "SUB DIR\\\\IN.TXT"), &path),
            Condition::kPathNotFound);
  // The new file takes the lower-case spelling, while the existing folder keeps its own mixed
  // case.
  EXPECT_EQ(names.ResolveNew(Full(names, "SUB DIR\\NEW.TXT"), &path),
            Condition::kOk);
  EXPECT_EQ(path, Here("Sub Dir/new.txt"));
  EXPECT_EQ(names.ResolveNew(Full(names, "NODIR\\NEW.TXT"), &path),
            Condition::kPathNotFound);
  // A name that ends with a separator names the folder.
  EXPECT_EQ(names.Resolve(Full(names, "SUB DIR\\"), &path), Condition::kOk);
  EXPECT_EQ(path, Here("Sub Dir"));
  // Only drive C: is there.
  EXPECT_EQ(names.Resolve("D:\\X", &path), Condition::kUnknownUnit);
}

// "IN." is the file IN, as on DOS: never an entry spelled with the dot.
TEST_F(HostNamesTest, ADotWithNoExtensionIsNoPartOfTheName) {
  // Both spellings exist side by side, so a match on the dotted one would show up as a wrong path.
  Touch("Sub/in");
  Touch("Sub/in.");
  Touch("Sub/con.");
  HostNames names;
  std::string path;
  // The dot is dropped from the folder component as well as from the last one.
  EXPECT_EQ(names.Resolve(Full(names, "SUB.\\IN."), &path), Condition::kOk);
  EXPECT_EQ(path, Here("Sub/in"));
  EXPECT_EQ(names.ResolveNew(Full(names, "SUB\\OUT."), &path), Condition::kOk);
  EXPECT_EQ(path, Here("Sub/out"));
  // Resolving only asks whether the node is there and does not open it, so this holds without a
  // controlling terminal.
  EXPECT_EQ(names.Resolve(Full(names, "SUB\\CON."), &path), Condition::kOk);
  EXPECT_EQ(path, "/dev/tty");
}

TEST_F(HostNamesTest, LinksAreEntriesLikeAnyOther) {
  Touch("target.txt");
  fs::create_symlink("target.txt", "Link.Txt");
  HostNames names;
  std::string path;
  EXPECT_EQ(names.Resolve(Full(names, "LINK.TXT"), &path), Condition::kOk);
  // Resolve gives the path of the link, not of its target, so both sides are made canonical before
  // they are compared.
  EXPECT_EQ(fs::canonical(path), fs::canonical(Here("target.txt")));
}

// The working directory and the folders above it are the host folders
// themselves, whatever their names and whatever clashes beside them.
TEST_F(HostNamesTest, WorkingDirectoryAndItsParents) {
  // By spelling alone the lower-case folder would win over "Work Folder", and its file x would be
  // found instead; only the anchor leads to the right one.
  fs::create_directories(root() + "/work folder");  // clashes with the parent
  std::ofstream(root() + "/work folder/x") << "wrong";
  Touch("x");
  fs::create_directories("Deep Sub");
  fs::current_path("Deep Sub");
  // Built after the change of directory, because the constructor is what reads it.
  HostNames names;
  std::string cwd;
  ASSERT_TRUE(names.CurrentDirectory(&cwd));
  // Cutting the last folder off leaves a name that the first anchor does not fit, so the second
  // one, the parent, is put to use.
  const std::string parent = "C:\\" + cwd.substr(0, cwd.rfind('\\')) + "\\X";
  std::string path;
  EXPECT_EQ(names.Resolve(parent, &path), Condition::kOk);
  EXPECT_EQ(path, root() + "/Work Folder/x");
  // The other separator reaches it as well.
  std::string slashed = parent;
  for (char& c : slashed) c = c == '\\' ? '/' : c;
  EXPECT_EQ(names.Resolve(slashed, &path), Condition::kOk);
  EXPECT_EQ(path, root() + "/Work Folder/x");
}

TEST_F(HostNamesTest, ReservedNamesAreDevicesInAnyFolder) {
  Touch("nul.txt");
  Touch("Sub/Nul");
  Touch("nullity");
  HostNames names;
  std::string path;
  // Files spelled like these names exist for some of them, and the device still wins, with or
  // without an extension and in a subfolder.
  for (const std::string name : {"NUL", "NUL.TXT", "SUB\\NUL", "SUB\\NUL.X"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(names.Resolve(Full(names, name), &path), Condition::kOk);
    EXPECT_EQ(path, "/dev/null");
    EXPECT_EQ(names.ResolveNew(Full(names, name), &path), Condition::kOk);
    EXPECT_EQ(path, "/dev/null");
  }
  // Folders are walked before the last component is looked at, so a missing folder is reported
  // even for a device name.
  EXPECT_EQ(names.Resolve(Full(names, "NODIR\\NUL"), &path),
            Condition::kPathNotFound);
  // Only a whole component is reserved; beginning with NUL is not enough.
  EXPECT_EQ(names.Resolve(Full(names, "NULLITY"), &path), Condition::kOk);
  EXPECT_EQ(path, Here("nullity"));
  // A printer or serial port node this machine lacks is a unit that is not
  // there, and no file of that name is ever made; the path says which node.
  for (const auto& [name, node] : {std::pair{"LPT1", "/dev/lp0"},
                                   {"PRN.TXT", "/dev/lp0"},
                                   {"LPT3", "/dev/lp2"},
                                   {"AUX", "/dev/ttyS0"},
                                   {"COM4", "/dev/ttyS3"}}) {
    SCOPED_TRACE(name);
    struct stat st;
    // The expected answer depends on the machine, so the test asks the host for the node first.
    const bool there = ::stat(node, &st) == 0;
    // ResolveNew is the telling call here: for an ordinary missing name it would answer kOk with a
    // lower-case path in the folder.
    EXPECT_EQ(names.ResolveNew(Full(names, name), &path),
              there ? Condition::kOk : Condition::kUnknownUnit);
    EXPECT_EQ(path, node);
  }
}

// ENOENT alone does not say whether the file or its folder is missing; FolderOfExists supplies the
// difference.
TEST_F(HostNamesTest, MissingEntryIsAMissingFolderOrFile) {
  Touch("here");
  EXPECT_EQ(ConditionFromErrno(
                ENOENT, {.folder_exists = FolderOfExists(Here("missing"))}),
            Condition::kFileNotFound);
  EXPECT_EQ(
      ConditionFromErrno(
          ENOENT, {.folder_exists = FolderOfExists(Here("nodir/missing"))}),
      Condition::kPathNotFound);
  // The parent "here" exists but is a file, which does not count as a folder.
  EXPECT_EQ(
      ConditionFromErrno(
          ENOENT, {.folder_exists = FolderOfExists(Here("here/missing"))}),
      Condition::kPathNotFound);
}

}  // namespace
}  // namespace platform::posix
