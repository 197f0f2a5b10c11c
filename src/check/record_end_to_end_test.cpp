// drovalin-check's account is the run's own record: each row is a way the
// companion once said what had not happened, run as built, with the exit
// status and the words or --json lines that must say what does happen.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "test_support/companion_runs.h"

namespace check_test {
namespace {

using namespace test_support;

// A heading of 2 characters and three body lines of 6, each with CR LF: 4 + 3 * 8 = 28 bytes.
const std::string kReport = " H\r\nABCDEF\r\nGHIJKL\r\nMNOPQR\r\n";

// Builds a heading and `count` body lines labelled from L1000 on, padded with x to `length`; a
// length under 5 would cut the label. Lines(200, 10) gives 10 + 200 * 12 = 2410 bytes, more than
// twice the 1024 that some rows allow a file.
std::string Lines(int count, std::size_t length) {
  std::string report = " HEADING\r\n";
  for (int i = 0; i < count; ++i) {
    std::string line = "L" + std::to_string(1000 + i);
    line.resize(length, 'x');
    report += line + "\r\n";
  }
  return report;
}

// The search resumes one character after each hit, so overlapping matches count too: "aaa" holds
// "aa" twice.
int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (auto at = text.find(what); at != std::string::npos;
       at = text.find(what, at + 1)) {
    ++n;
  }
  return n;
}

// The lines of a file that end with CR LF.
int WholeLines(const std::string& bytes) { return Count(bytes, "\r\n"); }

// One case: an input, the shell command run on it, and what must come of it. The table fills the
// fields by position, so a field added anywhere but at the end shifts the values of the rows.
struct Row {
  std::string name;
  std::string input;
  std::string command;  // for /bin/sh, {CHECK} the companion
  long file_size_limit = -1;
  int status;
  std::vector<std::string> out;       // each found in standard output
  std::vector<std::string> err = {};  // each found in standard error
  // More to hold of what it printed and of the folder after it.
  std::function<void(const Ran&, const Folder&)> also = nullptr;
};

TEST(RecordEndToEndTest, EachRowSaysWhatTheRunDoes) {
  const std::vector<Row> rows = {
      {"a file-size limit of 0: the body lines never reach the file",
       kReport,
       "{CHECK} --show --json in.txt out.txt",
       0,
       1,
       {"\"fate\":\"body\",\"failure\":null,\"message\":null,"
        "\"written\":false}"},
       {"61 Disk full at main sequence 0001:000C"},
       [](const Ran& ran, const Folder&) {
         // The words above show one unwritten line; this rules out a written one anywhere in the
         // listing.
         EXPECT_EQ(Count(ran.out, "\"written\":true"), 0) << ran.out;
       }},
      {"a file-size limit of 1024: as many lines written as the file holds",
       Lines(200, 10),
       "{CHECK} --show --json in.txt out.txt; {CHECK} --run in.txt out.txt "
       ">/dev/null",
       1024,
       1,
       {},
       {},
       [](const Ran& ran, const Folder& folder) {
         // The dry run's listing comes first, then the real run writes out.txt under the same
         // limit, so the forecast is held against the file itself. A last line cut before its CR
         // LF is not counted.
         EXPECT_EQ(Count(ran.out, "\"written\":true"),
                   WholeLines(folder.Read("out.txt")))
             << ran.out;
       }},
      {"a descriptor onto a file has that file's room",
       Lines(200, 10),
       "exec 3>o3.txt; {CHECK} in.txt /dev/fd/3",
       1024,
       1,
       {"outcome: output file: it is full at 1024 bytes: the file-size limit "
        "of this process (ulimit -f) is 1024 bytes",
        "result: 1 failure would be trapped"}},
      {"standard output as a pipe cannot be foreseen",
       kReport,
       "{CHECK} in.txt /dev/stdout",
       -1,
       2,
       {"warning: the output C:\\DEV\\STDOUT (/dev/stdout) is a FIFO or "
        "socket"}},
      {"standard error as a pipe cannot be foreseen",
       kReport,
       "{CHECK} in.txt /dev/stderr",
       -1,
       2,
       {"warning: the output C:\\DEV\\STDERR (/dev/stderr) is a FIFO or "
        "socket"}},
      {"a report that cannot be written is no clean status",
       kReport,
       "{CHECK} in.txt out.txt >/dev/full",
       -1,
       4,
       {},
       {"drovalin-check: its report could not all be written to standard "
        "output: No space left on device"}},
      {"a listing cut by the file-size limit is no clean status",
       kReport,
       "{CHECK} --show --json in.txt out.txt >j.json",
       100,
       4,
       {},
       {"drovalin-check: its report could not all be written to standard "
        "output"}},
      {"the widest listing is 1000 columns, and a line that fits is whole",
       " H\r\n" + std::string(900, 'W') + "\r\nEND\r\n",
       "COLUMNS=2000 {CHECK} --show in.txt out.txt",
       -1,
       0,
       {std::string(897, 'W') + "|WWW\\r\\n"}},
  };
  // The folder is made inside the loop, so each row starts with its own input. SCOPED_TRACE puts
  // the row's name into any failure message.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Folder folder;
    folder.Add("in.txt", row.input);
    std::string command = row.command;
    // The 7 below is the length of the mark. Searching from the front again ends only because the
    // path put in does not hold the mark itself.
    for (auto at = command.find("{CHECK}"); at != std::string::npos;
         at = command.find("{CHECK}")) {
      command.replace(at, 7, CheckBinary());
    }
    // Rows need a shell for redirection, an opened descriptor or two commands in turn. The status
    // compared is the shell's, which is that of its last command.
    const Ran ran =
        RunIn(folder.path(), "/bin/sh", {"-c", command}, row.file_size_limit);
    EXPECT_FALSE(ran.timed_out);
    EXPECT_EQ(ran.status, row.status) << ran.out << ran.err;
    for (const std::string& words : row.out) {
      EXPECT_NE(ran.out.find(words), std::string::npos) << words << "\nin:\n"
                                                        << ran.out;
    }
    for (const std::string& words : row.err) {
      EXPECT_NE(ran.err.find(words), std::string::npos) << words << "\nin:\n"
                                                        << ran.err;
    }
    if (row.also) row.also(ran, folder);
  }
}

// On a terminal: what goes to the screen is observed as any other write,
// and what the keys would give is not guessed.
TEST(RecordEndToEndTest, OnATerminal) {
  Folder folder;
  folder.Add("in.txt", kReport);
  // Here the program really runs, with the terminal as its output file: writing to a screen must
  // bring neither a failure nor a warning.
  const RanOnTerminal to_screen =
      RunOnTerminal(folder.path(), CheckBinary(), {"--run", "in.txt", "con"});
  EXPECT_EQ(to_screen.ran.status, 0) << to_screen.ran.out;
  EXPECT_EQ(to_screen.ran.out.find("warning:"), std::string::npos)
      << to_screen.ran.out;
  // The overlay reads a device as empty at once, so this dry run ends without a key being pressed.
  const RanOnTerminal keys =
      RunOnTerminal(folder.path(), CheckBinary(), {"kybd:", "out.txt"});
  // Status 2 stands for a warning without a failure, which the next two checks confirm in the
  // text.
  EXPECT_EQ(keys.ran.status, 2) << keys.ran.out;
  EXPECT_EQ(keys.ran.out.find("failure:"), std::string::npos) << keys.ran.out;
  EXPECT_NE(keys.ran.out.find("warning: the input KYBD: (/dev/tty) is the "
                              "terminal: the dry run does not read it"),
            std::string::npos)
      << keys.ran.out;
}

}  // namespace
}  // namespace check_test
