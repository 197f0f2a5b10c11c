// The built program on a pseudo-terminal, its output shown by a terminal
// emulator: the screen after the run, cell for cell, and the terminal left
// usable however the run ends.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "drovalin_runner.h"
#include "screen_cases.h"
#include "terminal_emulator.h"

namespace e2e {
namespace {

// The screen after the run, cell for cell (screen_cases.cpp).
TEST(ScreenEndToEndTest, ScreenAfterTheRun) {
  for (const ScreenCase& c : ScreenCases()) ExpectScreenCase(c);
}

// A line costs its glyphs and a few bytes, also when the window scrolls.
TEST(ScreenEndToEndTest, ScrollingCostsLittle) {
  constexpr int kLines = 200;
  std::string report;
  for (int i = 0; i < kLines; ++i) report += std::string(40, 'a') + "xyz\r\n";
  report += "END\r\n";
  TempDir dir;
  dir.Write("in.txt", report);
  Emulator terminal(25, 80);
  terminal.Feed(MoveTo(25, 1));
  const TerminalRunResult run =
      RunInTerminal(terminal, dir.path(), {"in.txt", "out.txt"});
  EXPECT_LE(run.out.size(), static_cast<std::size_t>(kLines * (40 + 4) + 100));
  EXPECT_EQ(terminal.Row(23), std::string(40, 'a'));
  ExpectTerminalUsable(terminal, run);
}

TEST(ScreenEndToEndTest, NothingShownLeavesTheScreenAlone) {
  TempDir dir;
  dir.Write("in.txt", "END\r\n");
  Emulator terminal(25, 80);
  terminal.Feed(OldScreen(25, 25, 7));
  const TerminalRunResult run =
      RunInTerminal(terminal, dir.path(), {"in.txt", "out.txt"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "\x1b[6n");  // the cursor query, nothing else
  for (int row = 1; row <= 25; ++row)
    EXPECT_EQ(terminal.Row(row), "old " + std::to_string(row));
  EXPECT_EQ(terminal.CursorRow(), 25);
  EXPECT_EQ(terminal.CursorColumn(), 7);
  EXPECT_TRUE(run.modes_kept);
}

// Keys typed before the program starts, or while it waits for the cursor
// report, are not the program's: they stay for the shell to read.
TEST(ScreenEndToEndTest, KeysTypedAheadAreLeftForTheShell) {
  for (const bool before_start : {true, false}) {
    SCOPED_TRACE(before_start ? "typed before the start"
                              : "typed right after the answer");
    TempDir dir;
    dir.Write("in.txt", " H\r\nEND\r\n");
    Emulator terminal(25, 80);
    TerminalRunOptions options;
    (before_start ? options.typed_ahead : options.typed_after_answer) =
        "ls -l\r";
    const TerminalRunResult run =
        RunInTerminal(terminal, dir.path(), {"in.txt", "out.txt"}, options);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.unread_input, "ls -l\n");
    EXPECT_TRUE(run.modes_kept);
  }
}

// Killed while it waits for more input: the terminal is put back, the cursor
// below the last line shown.
TEST(ScreenEndToEndTest, FatalSignalPutsTheTerminalBack) {
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal_number);
    TempDir dir;
    const std::string fifo = dir.path() + "/in.txt";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Held open for writing, so that the program waits for more.
    const int writer = ::open(fifo.c_str(), O_RDWR);
    ASSERT_GE(writer, 0);
    const std::string report = " HEAD\r\nBODY1xyz\r\nBODY2xyz\r\n";
    ASSERT_EQ(::write(writer, report.data(), report.size()),
              static_cast<ssize_t>(report.size()));
    Emulator terminal(25, 80);
    terminal.Feed(MoveTo(25, 1));
    TerminalRunOptions options;
    bool sent = false;
    options.on_output = [&](Emulator& t, pid_t pid) {
      if (!sent && t.Row(23) == "BODY1") {
        ::kill(pid, signal_number);
        sent = true;
      }
    };
    const TerminalRunResult run =
        RunInTerminal(terminal, dir.path(), {"in.txt", "out.txt"}, options);
    ::close(writer);
    EXPECT_EQ(run.signal, signal_number);
    EXPECT_EQ(terminal.Row(22), " HEAD");
    EXPECT_EQ(terminal.Row(23), "BODY1");
    EXPECT_EQ(terminal.Row(24), "");
    EXPECT_EQ(terminal.CursorRow(), 24);
    EXPECT_EQ(terminal.CursorColumn(), 1);
    ExpectTerminalUsable(terminal, run);
  }
}

// The terminal named as the output file by its own paths, while the
// console lines are on the screen (CON and con.txt are in ScreenCases).
TEST(ScreenEndToEndTest, TerminalAsOutputSharesTheScreen) {
  for (const std::string& output :
       std::vector<std::string>{"/dev/tty", kTerminalPath}) {
    ExpectScreenCase(TerminalAsOutput(output));
  }
}

int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos;
       at = text.find(part, at + 1)) {
    ++n;
  }
  return n;
}

// The row that shows `text`, 0 when none does.
int RowOf(const Emulator& terminal, const std::string& text) {
  for (int row = 1; row <= terminal.rows(); ++row) {
    if (terminal.Row(row) == text) return row;
  }
  return 0;
}

// Ctrl-Z while the program waits for input, and fg: the screen goes on below
// what the shell wrote meanwhile, from where the terminal's cursor is then.
// A terminal that did not answer at the start is not asked again.
TEST(ScreenEndToEndTest, AfterFgTheScreenGoesOnBelowTheShell) {
  const std::string shell_line = "drovalin in.txt out.txt";
  for (const bool answer : {true, false}) {
    SCOPED_TRACE(answer ? "the terminal answers" : "no answer");
    TempDir dir;
    const std::string fifo = dir.path() + "/in.txt";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Held open for writing, so that the program waits for more, by the
    // test alone: the program sees the end once the test closes it.
    int writer = ::open(fifo.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    const std::string report = " HEAD\r\nBODY1xyz\r\nBODY2xyz\r\n";
    ASSERT_EQ(::write(writer, report.data(), report.size()),
              static_cast<ssize_t>(report.size()));
    Emulator terminal(25, 80);
    TerminalRunOptions options;
    options.answer = answer;
    options.job_control = true;
    options.shell_text = "\r\n[1]+  Stopped\r\n$ fg\r\n" + shell_line + "\r\n";
    bool stopped = false;
    options.keys_on_output = [&](Emulator& t) -> std::string {
      if (stopped || RowOf(t, "BODY1") == 0) return "";
      stopped = true;
      return "\x1a";  // Ctrl-Z
    };
    options.on_output = [&](Emulator& t, pid_t) {
      if (writer < 0 || RowOf(t, shell_line) == 0) return;
      const std::string rest = "BODY3xyz\r\nEND\r\n";
      ASSERT_EQ(::write(writer, rest.data(), rest.size()),
                static_cast<ssize_t>(rest.size()));
      ::close(writer);
      writer = -1;
    };
    const TerminalRunResult run =
        RunInTerminal(terminal, dir.path(), {"in.txt", "out.txt"}, options);
    if (writer >= 0) ::close(writer);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(Count(run.out, "\x1b[6n"), answer ? 2 : 1);
    const int shell_row = RowOf(terminal, shell_line);
    ASSERT_GT(shell_row, 0) << "the shell's text was drawn over";
    EXPECT_EQ(terminal.Row(shell_row - 1), "$ fg");
    EXPECT_EQ(RowOf(terminal, "BODY2"), shell_row + 1);
    EXPECT_EQ(RowOf(terminal, "BODY3"), shell_row + 2);
    if (answer) {
      // From the top of a blank screen: the heading and BODY1 (with the
      // terminal's echo of ^Z after it), the shell's four rows, the rest.
      EXPECT_EQ(terminal.Row(1), " HEAD");
      EXPECT_EQ(terminal.Row(2).rfind("BODY1", 0), 0u) << terminal.Row(2);
      EXPECT_EQ(shell_row, 6);
      EXPECT_EQ(terminal.CursorRow(), 9);
    }
    EXPECT_EQ(terminal.CursorRow(), RowOf(terminal, "BODY3") + 1);
    EXPECT_EQ(terminal.CursorColumn(), 1);
    ExpectTerminalUsable(terminal, run);
  }
}

bool InTerminfo(const std::string& term) {
  for (const char* folder : {"/etc/terminfo", "/lib/terminfo",
                             "/usr/share/terminfo", "/usr/lib/terminfo"}) {
    struct stat st;
    const std::string path =
        std::string(folder) + "/" + term.substr(0, 1) + "/" + term;
    if (::stat(path.c_str(), &st) == 0) return true;
  }
  return false;
}

// A terminal that cannot show the screen gets the console lines as the
// redirected stream has them, each byte its glyph in UTF-8: no escape
// sequence, no cursor query.
TEST(ScreenEndToEndTest, TerminalsWithoutTheScreenGetTheStream) {
  const std::string report =
      " \xb0\xdb\x01\x1b[2J\xff\r\n\x1b[HBODY\x0c\x0bxyz\r\nEND\r\n";
  // As the terminal gets them: its output processing adds a CR to each LF.
  const std::string expected = " ░█☺←[2J\u00a0\r\r\n←[HBODY♀♂\r\r\n";
  for (const std::string term : {"dumb", "", "vt52"}) {
    SCOPED_TRACE(term.empty() ? "TERM unset" : "TERM=" + term);
    // vt52 addresses the cursor but has no scrolling region.
    if (term == "vt52" && !InTerminfo(term)) continue;
    TempDir dir;
    dir.Write("in.txt", report);
    Emulator terminal(25, 80);
    TerminalRunOptions options;
    options.term = term;
    const TerminalRunResult run =
        RunInTerminal(terminal, dir.path(), {"in.txt", "out.txt"}, options);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, expected);
    EXPECT_EQ(dir.Read("out.txt"), "\x1b[HBODY\x0c\x0b\r\n");
    EXPECT_TRUE(run.modes_kept);
  }
}

}  // namespace
}  // namespace e2e
