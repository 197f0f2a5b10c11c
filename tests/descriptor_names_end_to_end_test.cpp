// Names of descriptors the program holds (/dev/stdout, /dev/fd/N, ...) run
// through a real shell: the file is the descriptor the shell set up, so a
// log opened with >> keeps what it held, the console lines and the file
// lines share one descriptor in the order they were written, input is read
// from where the descriptor stands, and pipes and sockets work alike.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "drovalin_runner.h"

namespace e2e {
namespace {

using Files = std::map<std::string, std::string>;

const std::string kOld = "what the log held\n";
const std::string kPrecious = "someone else's file\r\n";
// The report from its second line on: what reading stands past its first.
const std::string kFromLine2Shown = "ABC\r\nGHI\r\n";

// Runs `script` under /bin/sh in `dir`, "$D" being drovalin.
RunResult RunShell(const std::string& dir, const std::string& script,
                   RunOptions options = {}) {
  auto before = options.in_child;
  options.in_child = [before, script] {
    if (before) before();
    ::setenv("D", DROVALIN_BINARY, 1);
    ::execl("/bin/sh", "sh", "-c", script.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  };
  return RunDrovalin(dir, {}, options);
}

TEST(DescriptorNamesEndToEndTest, TheFileIsTheDescriptorTheShellSetUp) {
  struct Case {
    std::string name;
    Files before;  // besides in.txt, which holds kReport
    std::string script;
    std::string out;  // the shell's standard output
    Files after;      // besides in.txt, which never changes
  };
  const std::vector<Case> cases = {
      // The console lines are written out before the file's block, which
      // goes where the descriptor writes: at the end of what the log held.
      {"standard output appended to a log",
       {{"log", kOld}},
       "\"$D\" in.txt /dev/stdout >> log",
       "",
       {{"log", kOld + kShown + kBody}}},
      {"standard output to a file",
       {{"body.txt", kPrecious}},
       "\"$D\" in.txt /dev/stdout > body.txt",
       "",
       {{"body.txt", kShown + kBody}}},
      {"standard error appended to a log",
       {{"errors.log", kOld}},
       "\"$D\" in.txt /dev/stderr 2>> errors.log",
       kShown,
       {{"errors.log", kOld + kBody}}},
      {"a descriptor of its own",
       {{"log", kOld}},
       "\"$D\" in.txt /dev/fd/3 3>> log",
       kShown,
       {{"log", kOld + kBody}}},
      {"the process's own descriptor folder",
       {{"log", kOld}},
       "exec \"$D\" in.txt /proc/$$/fd/1 >> log",
       "",
       {{"log", kOld + kShown + kBody}}},
      {"through /proc/self",
       {{"log", kOld}},
       "\"$D\" in.txt /proc/self/fd/1 >> log",
       "",
       {{"log", kOld + kShown + kBody}}},
      {"a link to /dev/stdout",
       {{"log", kOld}},
       "ln -s /dev/stdout out && \"$D\" in.txt out >> log; rm out",
       "",
       {{"log", kOld + kShown + kBody}}},
      {"standard output a pipe",
       {},
       "\"$D\" in.txt /dev/stdout | cat",
       kShown + kBody,
       {}},
      {"standard input a pipe",
       {},
       "cat in.txt | \"$D\" /dev/stdin out.txt",
       kShown,
       {{"out.txt", kBody}}},
      {"standard input read from where it stands",
       {},
       "{ dd bs=4 count=1 of=/dev/null 2>/dev/null; \"$D\" /dev/stdin "
       "out.txt; } < in.txt",
       kFromLine2Shown,
       {{"out.txt", kBody}}},
      // What the descriptor cannot be: the name is refused and nothing is
      // touched.
      {"a descriptor that is not open, as the output",
       {},
       "\"$D\" in.txt /dev/fd/7",
       kOutputRefused,
       {}},
      {"a descriptor that is not open, as the input",
       {},
       "\"$D\" /dev/fd/7 out.txt",
       kInputRefused,
       {{"out.txt", kInputRefused}}},
      // A standard handle closed at start holds the null device only so
      // that no file takes its number: its names are not open.
      {"standard input closed, as the input",
       {},
       "\"$D\" /dev/stdin out.txt <&-",
       kInputRefused,
       {{"out.txt", kInputRefused}}},
      {"standard error closed, as the output",
       {},
       "\"$D\" in.txt /dev/stderr 2>&-",
       kOutputRefused,
       {}},
      {"standard input as the output",
       {{"other.txt", kPrecious}},
       "\"$D\" in.txt /dev/stdin < other.txt",
       kOutputRefused,
       {{"other.txt", kPrecious}}},
      {"standard output as the input",
       {{"log", kOld}},
       "\"$D\" /dev/stdout out.txt >> log",
       "",
       {{"log", kOld + kInputRefused}, {"out.txt", kInputRefused}}},
      {"the input's own file through a descriptor",
       {},
       "\"$D\" in.txt /dev/fd/3 3>> in.txt",
       kOutputRefused,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    dir.Write("in.txt", kReport);
    dir.Fill(c.before);
    const RunResult r = RunShell(dir.path(), c.script);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, c.out);
    Files expected = c.after;
    expected["in.txt"] = kReport;
    EXPECT_EQ(dir.Files(), expected);
  }
}

// A socket is read and written as a pipe is, never opened anew.
TEST(DescriptorNamesEndToEndTest, SocketsWorkAsPipes) {
  for (const bool as_input : {true, false}) {
    SCOPED_TRACE(as_input ? "standard input a socket"
                          : "standard output a socket");
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    if (as_input) {
      ASSERT_EQ(::write(pair[0], kReport.data(), kReport.size()),
                static_cast<ssize_t>(kReport.size()));
      ::shutdown(pair[0], SHUT_WR);
    }
    TempDir dir;
    dir.Write("in.txt", kReport);
    RunOptions options;
    const int child_end = pair[1];
    options.in_child = [child_end, as_input] {
      ::dup2(child_end, as_input ? 0 : 1);
      ::close(child_end);
    };
    const RunResult r = RunShell(
        dir.path(),
        as_input ? "\"$D\" /dev/stdin out.txt" : "\"$D\" in.txt /dev/stdout",
        options);
    ::close(pair[1]);
    std::string received;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pair[0], buffer, sizeof buffer)) > 0;) {
      received.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pair[0]);
    EXPECT_EQ(r.status, 0);
    if (as_input) {
      EXPECT_EQ(r.out, kShown);
      EXPECT_EQ(dir.Files(), (Files{{"in.txt", kReport}, {"out.txt", kBody}}));
    } else {
      EXPECT_EQ(received, kShown + kBody);
      EXPECT_EQ(dir.Files(), (Files{{"in.txt", kReport}}));
    }
  }
}

}  // namespace
}  // namespace e2e
