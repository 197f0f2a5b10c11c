// Nothing the environment names makes the program wait: a terminfo entry
// that TERM and TERMINFO lead to a FIFO, or to a terminal, is no entry, and
// the run goes on at once as for a terminal type without one.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "drovalin_runner.h"
#include "terminal_emulator.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

TEST(TerminfoEntriesTest, AnEntryThatIsNoRegularFileIsNoEntry) {
  struct Case {
    std::string name;
    void (*make)(const std::string& entry);
  };
  const Case cases[] = {
      {"a FIFO",
       [](const std::string& entry) {
         ASSERT_EQ(::mkfifo(entry.c_str(), 0644), 0);
       }},
      // Read, it would wait for keys typed at the terminal.
      {"a link to the terminal",
       [](const std::string& entry) { fs::create_symlink("/dev/tty", entry); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    dir.Write("in.txt", kReport);
    const std::string terminfo = dir.path() + "/terminfo";
    fs::create_directories(terminfo + "/x");
    c.make(terminfo + "/x/xnoentry");
    Emulator terminal(25, 80);
    TerminalRunOptions options;
    options.term = "xnoentry";
    options.in_child = [terminfo] {
      ::setenv("TERMINFO", terminfo.c_str(), 1);
    };
    const TerminalRunResult run =
        RunInTerminal(terminal, dir.path(), {"in.txt", "out.txt"}, options);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(dir.Read("out.txt"), kBody);
    // The screen, as for any type without an entry.
    EXPECT_EQ(terminal.Row(1), " H");
    EXPECT_EQ(terminal.Row(3), "GHI");
    EXPECT_TRUE(terminal.CursorVisible());
    EXPECT_TRUE(run.modes_kept);
  }
}

}  // namespace
}  // namespace e2e
