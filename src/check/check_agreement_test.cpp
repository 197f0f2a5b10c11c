// The dry run and the run stand on one set of host rules: for each way a
// name can be found, refused or made, the dry run foresees exactly the
// failures the run meets, and says a file is written exactly when the run
// writes it. Devices that would be written for real (serial ports,
// printers, /dev/full) are left out: the dry run says it cannot foresee
// them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "test_support/companion_runs.h"

namespace check_test {
namespace {

using namespace test_support;

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;

const std::string kReport = " H\r\nABCDEF\r\nGHIJKL\r\nMNOPQR\r\n";

struct NameCase {
  std::string name;
  std::vector<std::string> args;
  std::function<void(const Folder&)> setup = nullptr;
};

std::vector<std::string> FailuresOnStandardError(const std::string& err) {
  std::vector<std::string> failures;
  for (const std::string& line : LinesAfter(err, "drovalin-check: ")) {
    if (line.rfind("warning: ", 0) != 0) failures.push_back(line);
  }
  return failures;
}

void Lay(const Folder& f) {
  f.Add("in.txt", kReport);
  f.Add("dir/");
  f.Add("ro.txt", "old");
  ::chmod((f.path() + "/ro.txt").c_str(), 0444);
  f.Add("shut/");
  ::chmod((f.path() + "/shut").c_str(), 0555);
  fs::create_hard_link(f.path() + "/in.txt", f.path() + "/hard.txt");
  fs::create_symlink("in.txt", f.path() + "/soft.txt");
  fs::create_symlink("new.txt", f.path() + "/dangling.txt");
  fs::create_symlink("loop", f.path() + "/loop");
  fs::create_symlink("nodir/x.txt", f.path() + "/far.txt");
}

TEST(CheckAgreementTest, DryRunAndRunMeetTheSameFailuresForEveryName) {
  std::string too_long;
  while (too_long.size() < 110) too_long += "a/";
  const std::vector<NameCase> cases = {
      {"a new output", {"in.txt", "out.txt"}},
      {"names in another case", {"IN.TXT", "Out.Txt"}},
      {"a missing input", {"none.txt", "out.txt"}},
      {"a missing folder of the input", {"nodir/in.txt", "out.txt"}},
      {"a missing folder of the output", {"in.txt", "nodir/out.txt"}},
      {"a file as a folder", {"in.txt", "in.txt/out.txt"}},
      {"a folder as the input", {"dir", "out.txt"}},
      {"a folder as the output", {"in.txt", "dir"}},
      {"the working folder as the output", {"in.txt", "."}},
      {"the root as the output", {"in.txt", "c:\\"}},
      {"a read-only output", {"in.txt", "ro.txt"}},
      {"a new file in a folder with no write bit", {"in.txt", "shut/out.txt"}},
      {"the input twice", {"in.txt", "in.txt"}},
      {"the input in another spelling", {"in.txt", "./sub/../IN.TXT"}},
      {"the input through a hard link", {"in.txt", "hard.txt"}},
      {"the input through a symbolic link", {"soft.txt", "in.txt"}},
      {"a link to a file not there yet", {"in.txt", "dangling.txt"}},
      {"a link that loops", {"in.txt", "loop"}},
      {"a link into a folder that is not there", {"in.txt", "far.txt"}},
      {"the null device, both ways", {"nul", "nul.txt"}},
      {"a reserved name in a folder", {"in.txt", "dir/nul.txt"}},
      {"CON with no terminal", {"con", "con"}},
      {"device names with no terminal", {"kybd:", "scrn:"}},
      {"the terminal's stream with no terminal", {"in.txt", "cons:"}},
      {"a device that cannot be read", {"scrn:", "out.txt"}},
      {"PIPE:", {"pipe:", "pipe:"}},
      {"option texts", {"com1:fast", "lpt1:x"}},
      {"a drive that is not there", {"d:\\in.txt", "d:out.txt"}},
      {"above the root", {"in.txt", "../../../../../../../../x"}},
      {"a leading dot", {"in.txt", ".out"}},
      {"a second dot", {"in.txt", "a.b.c"}},
      {"a ninth character before a dot", {"in.txt", "longfilename.txt"}},
      {"a forbidden character", {"in.txt", "a=b"}},
      {"a wildcard", {"in.txt", "out*.txt"}},
      {"a full name past 129 characters", {"in.txt", too_long + "x"}},
      {"a fitted name", {"in.txt", "abcdefghijkl"}},
      {"one name", {"in.txt"}},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.name);
    Folder dry_folder;
    Folder run_folder;
    Lay(dry_folder);
    Lay(run_folder);
    const Files before = run_folder.Files();
    const Ran dry = RunIn(dry_folder.path(), CheckBinary(), c.args);
    std::vector<std::string> args{"--run"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Ran ran = RunIn(run_folder.path(), CheckBinary(), args);
    ASSERT_FALSE(dry.timed_out || ran.timed_out);
    // The folders differ in their names only.
    std::vector<std::string> foreseen = LinesAfter(dry.out, "failure: ");
    for (std::string& line : foreseen) {
      line = Expand(line, run_folder);
      for (const auto& [from, to] :
           {std::pair{Expand("{DOS}", dry_folder), Expand("{DOS}", run_folder)},
            {dry_folder.path(), run_folder.path()}}) {
        for (auto at = line.find(from); at != std::string::npos;
             at = line.find(from, at + to.size())) {
          line.replace(at, from.size(), to);
        }
      }
    }
    EXPECT_EQ(foreseen, FailuresOnStandardError(ran.err)) << dry.out;
    EXPECT_EQ(dry.status, ran.status) << dry.out << ran.err;
    // A file of the folder is written exactly when the dry run says so.
    const std::vector<std::string> output =
        LinesAfter(dry.out, "outcome: output file: ");
    const bool foreseen_file =
        !output.empty() &&
        output[0].find("(" + dry_folder.path() + "/") != std::string::npos;
    EXPECT_EQ(foreseen_file, run_folder.Files() != before) << dry.out;
  }
}

// --run says what the dry run says, also of an input it reads from a FIFO,
// which it can know only as the run reads it.
TEST(CheckAgreementTest, RunWarnsOfWhatItReadFromAFifo) {
  Folder folder;
  const std::string fifo = folder.path() + "/p";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  std::thread writer([&] {
    const int fd = ::open(fifo.c_str(), O_WRONLY);
    if (fd < 0) return;
    const std::string lf_only = "HEADING\nABCDEF\nGHIJKL\n";
    [[maybe_unused]] const ssize_t n =
        ::write(fd, lf_only.data(), lf_only.size());
    ::close(fd);
  });
  const Ran ran = RunIn(folder.path(), CheckBinary(), {"--run", "p", "out"});
  // A run that never opened the FIFO leaves the writer waiting for a reader:
  // the test is one, so that it ends.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  writer.join();
  if (reader >= 0) ::close(reader);
  EXPECT_EQ(ran.status, 2);
  EXPECT_EQ(ran.err,
            "drovalin-check: warning: LF-only line ends: drovalin ends a line "
            "only at a CR, so the whole file is one line and nothing is "
            "written; convert it first, e.g. with unix2dos, or sed 's/$/\\r/' "
            "old > new\n");
  EXPECT_EQ(folder.Read("out"), "");
}

}  // namespace
}  // namespace check_test
