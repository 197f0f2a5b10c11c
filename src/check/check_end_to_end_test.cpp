// drovalin-check run as built, beside drovalin: the dry run's account and
// exit status for each way a run goes wrong without a word, with the folder
// unchanged to the byte and the modification time; --run against drovalin
// for the same words, byte for byte, with the trace.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "check/check_test_support.h"

namespace check_test {
namespace {

using Files = std::map<std::string, std::string>;

const std::string kReport = " H\r\nABCDEF\r\nGHIJKL\r\nMNOPQR\r\n";

// How the account and the trace name a file in the folder: {DOS} is the
// folder's full DOS name, {HOST} its host path.
std::string Expand(std::string text, const Folder& folder) {
  std::string dos = "C:";
  for (const char c : folder.path()) {
    dos += c == '/'               ? '\\'
           : c >= 'a' && c <= 'z' ? static_cast<char>(c - 32)
                                  : c;
  }
  for (const auto& [key, value] :
       {std::pair<std::string, std::string>{"{DOS}", dos},
        {"{HOST}", folder.path()}}) {
    for (std::size_t at = text.find(key); at != std::string::npos;
         at = text.find(key, at + value.size())) {
      text.replace(at, key.size(), value);
    }
  }
  return text;
}

void Populate(const Folder& folder, const Files& files) {
  for (const auto& [name, bytes] : files) folder.Add(name, bytes);
}

std::string Sample() {
  std::ifstream in(std::string(DROVALIN_SOURCE_DIR) + "/examples/report.txt",
                   std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string BigReport(int lines) {
  std::string report = " HEADING\r\n";
  for (int i = 0; i < lines; ++i) {
    report += "BODY LINE " + std::to_string(100000 + i) + "xyz\r\n";
  }
  return report;
}

// A first name that fills the tail up to a few bytes before its limit.
std::string LongInputName() {
  std::string name;
  while (name.size() < 116) name += "./";
  return name + "in.txt";
}

struct DryCase {
  std::string name;
  Files before;
  std::vector<std::string> args;
  std::vector<std::string> lines;  // each a whole line of the account
  int status;
};

TEST(CheckEndToEndTest, DryRunSaysWhatWentWrongAndChangesNothing) {
  const std::vector<DryCase> cases = {
      {"main road",
       {{"in.txt", kReport}},
       {"in.txt", "out.txt"},
       {"command tail: \"IN.TXT OUT.TXT\"",
        "name 1: \"IN.TXT\" = {DOS}\\IN.TXT: existing file {HOST}/in.txt",
        "name 2: \"OUT.TXT\" = {DOS}\\OUT.TXT: new file {HOST}/out.txt: it "
        "would be created",
        "input: 28 bytes, line ends: CR LF",
        "input: 4 lines: 1 heading, 3 body; the last line is read but never "
        "written",
        "outcome: heading lines shown: 1",
        "outcome: output file: 2 lines, 10 bytes to {DOS}\\OUT.TXT "
        "({HOST}/out.txt)",
        "outcome: console: 3 lines, 14 bytes",
        "result: no failure would be trapped"},
       0},
      {"an output name that breaks the 8.3 rules",
       {{"in.txt", kReport}},
       {"in.txt", "monthly-report.txt"},
       {"name 2: \"MONTHLY-REPORT.TXT\": refused: 64 Bad file name: a DOS "
        "name has at most 8 characters, a dot and 3 more, and none of \" + , "
        ": ; < = > [ ] | or a byte below 20h",
        "outcome: output file: not opened, nothing is written",
        "failure: MONTHLY-REPORT.TXT: 64 Bad file name at main sequence "
        "0001:0008",
        "failure: 5 Illegal function call at BodyPass 0004:0002",
        "failure: MONTHLY-REPORT.TXT: 52 Bad file name or number at BodyPass "
        "0004:0004",
        "result: 3 failures would be trapped"},
       1},
      {"an existing output is replaced",
       {{"in.txt", kReport}, {"OUT.TXT", "old"}},
       {"in.txt", "out.txt"},
       {"name 2: \"OUT.TXT\" = {DOS}\\OUT.TXT: existing file {HOST}/OUT.TXT: "
        "its contents would be replaced",
        "outcome: output file: 2 lines, 10 bytes to {DOS}\\OUT.TXT "
        "({HOST}/OUT.TXT)"},
       0},
      {"a missing input: one blank console line",
       {},
       {"in.txt", "out.txt"},
       {"name 1: \"IN.TXT\" = {DOS}\\IN.TXT: refused: 53 File not found "
        "({HOST}/in.txt): there is no such file",
        "outcome: output file: 1 line, 2 bytes to {DOS}\\OUT.TXT "
        "({HOST}/out.txt)",
        "outcome: console: 1 line, 2 bytes",
        "failure: {DOS}\\IN.TXT ({HOST}/in.txt): 53 File not found at main "
        "sequence 0001:0007",
        "result: 6 failures would be trapped"},
       1},
      {"LF-only line ends: one line, an empty output",
       {{"in.txt", "HEADING\nABCDEF\nGHIJKL\n"}},
       {"in.txt", "out.txt"},
       {"input: 22 bytes, line ends: LF only",
        "input: warning: LF-only line ends: drovalin ends a line only at a "
        "CR, so the whole file is one line and nothing is written; convert "
        "it first, e.g. with unix2dos, or sed 's/$/\\r/' old > new",
        "input: 1 line: 0 heading, 1 body; the last line is read but never "
        "written",
        "outcome: output file: 0 lines, 0 bytes to {DOS}\\OUT.TXT "
        "({HOST}/out.txt)",
        "result: no failure would be trapped"},
       0},
      {"a short body line stops the writing",
       {{"in.txt", "ABCDEF\r\nAB\r\nGHIJKL\r\nMNOPQR\r\n"}},
       {"in.txt", "out.txt"},
       {"input: line 2, a body line of 2 bytes, is too short to trim: it is "
        "written whole, and nothing after it is written",
        "outcome: output file: 2 lines, 9 bytes to {DOS}\\OUT.TXT "
        "({HOST}/out.txt)",
        "failure: 5 Illegal function call at BodyPass 0004:0002",
        "result: 1 failure would be trapped"},
       1},
      {"an empty body line stops the writing",
       {{"in.txt", " H\r\nABCDEF\r\n\r\nGHIJKL\r\nMNOPQR\r\n"}},
       {"in.txt", "out.txt"},
       {"input: line 3, a body line of 0 bytes, is too short to trim: it is "
        "written whole, and nothing after it is written",
        "outcome: output file: 2 lines, 7 bytes to {DOS}\\OUT.TXT "
        "({HOST}/out.txt)"},
       1},
      {"a 1Ah in the middle of the data",
       {{"in.txt", " H\r\nABCDEF\r\nGH\x1AIJKL\r\nMNOPQR\r\n"}},
       {"in.txt", "out.txt"},
       {"input: 1Ah at byte 14 (line 3): the data end there; 15 bytes from "
        "it on are never read",
        "input: 3 lines: 1 heading, 2 body; the last line is read but never "
        "written",
        "outcome: output file: 1 line, 5 bytes to {DOS}\\OUT.TXT "
        "({HOST}/out.txt)",
        "result: no failure would be trapped"},
       0},
      {"a name that does not fit in the 126-byte tail",
       {{"in.txt", kReport}},
       {LongInputName(), "output.txt"},
       {"command tail: cut at 126 bytes: the tail ends before "
        "\"output.txt\", which did not fit; so name 2 is missing",
        "name 2: none: refused: 52 Bad file name or number: there is no name",
        "outcome: output file: not opened, nothing is written"},
       1},
      {"a line longer than a string",
       {{"in.txt", "ABCDEF\r\n" + std::string(40000, 'L') + "\r\nEND\r\n"}},
       {"in.txt", "out.txt"},
       {"input: line 2 is longer than 32767 bytes: reading it fails, and the "
        "passes stop there",
        "failure: {DOS}\\IN.TXT ({HOST}/in.txt): 14 Out of string space at "
        "BodyPass 0004:0005"},
       1},
      {"the same file twice",
       {{"in.txt", kReport}},
       {"in.txt", "IN.TXT"},
       {"name 2: \"IN.TXT\" = {DOS}\\IN.TXT: refused: 55 File already open "
        "({HOST}/in.txt): it is the input file"},
       1},
      {"one name",
       {{"in.txt", kReport}},
       {"in.txt"},
       {"name 2: none: refused: 52 Bad file name or number: there is no name",
        "failure: file 2 (no name): 52 Bad file name or number at main "
        "sequence 0001:0008"},
       1},
      {"no names",
       {{"in.txt", kReport}},
       {},
       {"names: none: drovalin shows its two-line usage text and touches no "
        "file",
        "outcome: console: 2 lines, 79 bytes",
        "result: no failure would be trapped"},
       0},
      {"a folder as the output",
       {{"in.txt", kReport}, {"dir/", ""}},
       {"in.txt", "dir"},
       {"name 2: \"DIR\" = {DOS}\\DIR: refused: 75 Path/File access error "
        "({HOST}/dir): it is read-only, or a folder"},
       1},
      {"the null device as output",
       {{"in.txt", kReport}},
       {"in.txt", "nul"},
       {"name 2: \"NUL\" = {DOS}\\NUL: device /dev/null: not opened in a dry "
        "run",
        "outcome: output file: 2 lines, 10 bytes to {DOS}\\NUL (/dev/null)"},
       0},
      {"a device name with no controlling terminal",
       {{"in.txt", kReport}},
       {"kybd:", "out.txt"},
       {"name 1: \"KYBD:\": refused: 68 Device unavailable (/dev/tty): that "
        "device is not here (or there is no terminal)"},
       1},
  };
  for (const DryCase& c : cases) {
    SCOPED_TRACE(c.name);
    Folder folder;
    Populate(folder, c.before);
    if (c.name == "an existing output is replaced") {
      ::chmod((folder.path() + "/OUT.TXT").c_str(), 0644);
    }
    const Files before = folder.ListingWithTimes();
    const Ran ran = RunIn(folder.path(), CheckBinary(), c.args);
    EXPECT_FALSE(ran.timed_out);
    EXPECT_EQ(ran.status, c.status);
    EXPECT_EQ(ran.err, "");
    for (const std::string& line : c.lines) {
      EXPECT_NE(ran.out.find("\n" + Expand(line, folder) + "\n"),
                std::string::npos)
          << "no line: " << Expand(line, folder) << "\nin:\n"
          << ran.out;
    }
    EXPECT_EQ(folder.ListingWithTimes(), before);
  }
}

// A read-only output is refused also for the superuser; a FIFO is never
// opened, so nothing waits for its other end.
TEST(CheckEndToEndTest, DryRunRefusesWhatTheRunRefusesAndWaitsForNothing) {
  {
    Folder folder;
    folder.Add("in.txt", kReport);
    folder.Add("out.txt", "old");
    ::chmod((folder.path() + "/out.txt").c_str(), 0444);
    const Files before = folder.ListingWithTimes();
    const Ran ran = RunIn(folder.path(), CheckBinary(), {"in.txt", "out.txt"});
    EXPECT_EQ(ran.status, 1);
    EXPECT_NE(ran.out.find(Expand(
                  "\nname 2: \"OUT.TXT\" = {DOS}\\OUT.TXT: refused: 75 "
                  "Path/File access error ({HOST}/out.txt): it is read-only, "
                  "or a folder\n",
                  folder)),
              std::string::npos)
        << ran.out;
    EXPECT_EQ(folder.ListingWithTimes(), before);
  }
  {
    Folder folder;
    ASSERT_EQ(::mkfifo((folder.path() + "/p").c_str(), 0644), 0);
    ASSERT_EQ(::mkfifo((folder.path() + "/q").c_str(), 0644), 0);
    const Files before = folder.ListingWithTimes();
    const Ran ran = RunIn(folder.path(), CheckBinary(), {"p", "q"});
    EXPECT_FALSE(ran.timed_out);
    EXPECT_EQ(ran.status, 0);
    for (const char* line :
         {"\nname 1: \"P\" = {DOS}\\P: FIFO or socket {HOST}/p: not opened in "
          "a dry run\n",
          "\ninput: not a disk file: what it would deliver cannot be "
          "foreseen; the dry run reads nothing from it\n"}) {
      EXPECT_NE(ran.out.find(Expand(line, folder)), std::string::npos)
          << ran.out;
    }
    EXPECT_EQ(folder.ListingWithTimes(), before);
  }
}

// On a terminal that is its controlling terminal, the dry run opens no
// device, reads no key, and leaves the terminal as it was: the terminal gets
// the account and nothing else, no escape sequence, no cursor query.
TEST(CheckEndToEndTest, DryRunLeavesTheTerminalAlone) {
  Folder folder;
  folder.Add("in.txt", kReport);
  const Files before = folder.ListingWithTimes();
  // The keyboard's end-of-file test always fails; what it would read
  // cannot be foreseen, and the dry run reads nothing.
  const std::vector<std::pair<std::vector<std::string>, int>> cases = {
      {{"in.txt", "con"}, 0},
      {{"kybd:", "scrn:"}, 1},
      {{"con", "cons:"}, 0},
  };
  for (const auto& [args, status] : cases) {
    SCOPED_TRACE(args.front() + " " + args.back());
    const RanOnTerminal r = RunOnTerminal(folder.path(), CheckBinary(), args);
    EXPECT_FALSE(r.ran.timed_out);
    EXPECT_EQ(r.ran.status, status) << r.ran.out;
    EXPECT_FALSE(r.terminal_changed);
    EXPECT_EQ(r.ran.out.find('\x1B'), std::string::npos) << r.ran.out;
    EXPECT_EQ(r.ran.out.rfind("drovalin-check: dry run of: drovalin ", 0), 0u)
        << r.ran.out;
  }
  const RanOnTerminal r =
      RunOnTerminal(folder.path(), CheckBinary(), {"in.txt", "con"});
  EXPECT_NE(r.ran.out.find("name 2: \"CON\" = " + Expand("{DOS}", folder) +
                           "\\CON: terminal /dev/tty: not opened in a dry "
                           "run\r\n"),
            std::string::npos)
      << r.ran.out;
  EXPECT_NE(r.ran.out.find("outcome: output file: 2 lines, 10 bytes to "),
            std::string::npos);
  EXPECT_EQ(folder.ListingWithTimes(), before);
}

// The lines of `text` that begin with `prefix`, less the prefix.
std::vector<std::string> LinesAfter(const std::string& text,
                                    const std::string& prefix) {
  std::vector<std::string> found;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(prefix, 0) == 0) found.push_back(line.substr(prefix.size()));
  }
  return found;
}

struct RunCase {
  std::string name;
  Files before;
  std::vector<std::string> args;
  std::string trace;  // expected standard error; "*" for any
};

// The inputs of the filter's own end-to-end tables, run by both programs in
// folders set up alike.
TEST(CheckEndToEndTest, RunIsDrovalinByteForBytePlusTheTrace) {
  const std::vector<RunCase> cases = {
      {"no names", {{"in.txt", kReport}}, {}, ""},
      {"main road", {{"in.txt", kReport}}, {"in.txt", "out.txt"}, ""},
      {"names in any case", {{"In.Txt", kReport}}, {"IN.TXT", "Out.Txt"}, ""},
      {"an existing output in another case",
       {{"in.txt", kReport}, {"OUT.TXT", std::string(3000, 'o')}},
       {"in.txt", "out.txt"},
       ""},
      {"folders and dots",
       {{"sub/in.txt", kReport}, {"out/", ""}},
       {"./sub/../sub/in.txt", "out\\x.txt"},
       ""},
      {"missing input",
       {},
       {"in.txt", "out.txt"},
       "drovalin-check: {DOS}\\IN.TXT ({HOST}/in.txt): 53 File not found at "
       "main sequence 0001:0007\n"
       "drovalin-check: {DOS}\\IN.TXT ({HOST}/in.txt): 52 Bad file name or "
       "number at HeaderPass 0003:0001\n"
       "drovalin-check: {DOS}\\IN.TXT ({HOST}/in.txt): 52 Bad file name or "
       "number at HeaderPass 0003:0002\n"
       "drovalin-check: {DOS}\\IN.TXT ({HOST}/in.txt): 52 Bad file name or "
       "number at BodyPass 0004:0001\n"
       "drovalin-check: 5 Illegal function call at BodyPass 0004:0002\n"
       "drovalin-check: {DOS}\\IN.TXT ({HOST}/in.txt): 52 Bad file name or "
       "number at BodyPass 0004:0005\n"},
      {"one name",
       {{"in.txt", "HEADER1\r\nL2\r\n"}},
       {"in.txt"},
       "drovalin-check: file 2 (no name): 52 Bad file name or number at main "
       "sequence 0001:0008\n"
       "drovalin-check: file 2 (no name): 52 Bad file name or number at "
       "BodyPass 0004:0004\n"},
      {"same file twice", {{"in.txt", kReport}}, {"in.txt", "IN.TXT"}, "*"},
      {"missing folder for the output",
       {{"in.txt", kReport}},
       {"in.txt", "nodir/out.txt"},
       "drovalin-check: {DOS}\\NODIR/OUT.TXT: 76 Path not found at main "
       "sequence 0001:0008\n"
       "drovalin-check: 5 Illegal function call at BodyPass 0004:0002\n"
       "drovalin-check: {DOS}\\NODIR/OUT.TXT: 52 Bad file name or number at "
       "BodyPass 0004:0004\n"},
      {"a folder as the input", {{"dir/", ""}}, {"dir", "out.txt"}, "*"},
      {"three names",
       {{"in.txt", kReport}},
       {"in.txt", "out.txt", "third"},
       ""},
      {"8.3 name", {{"in.txt", kReport}}, {"in.txt", "a+b.txt"}, "*"},
      {"a fitted name", {{"in.txt", kReport}}, {"in.txt", "abcdefghijkl"}, ""},
      {"NUL", {{"in.txt", kReport}}, {"in.txt", "nul"}, ""},
      {"NUL as input", {}, {"nul", "out.txt"}, ""},
      {"CON with no terminal", {{"in.txt", kReport}}, {"in.txt", "con"}, "*"},
      {"PIPE:", {{"in.txt", kReport}}, {"in.txt", "pipe:"}, "*"},
      {"a drive that is not there",
       {{"in.txt", kReport}},
       {"in.txt", "d:\\out.txt"},
       "*"},
      {"short and empty body lines",
       {{"in.txt", "ABCDEF\r\nAB\r\n\r\nGHIJKL\r\n"}},
       {"in.txt", "out.txt"},
       "drovalin-check: 5 Illegal function call at BodyPass 0004:0002\n"},
      {"lines longer than a string",
       {{"in.txt", "ABCDEF\r\n" + std::string(32770, 'L') + "\r\nEND\r\n"}},
       {"in.txt", "out.txt"},
       "drovalin-check: {DOS}\\IN.TXT ({HOST}/in.txt): 14 Out of string space "
       "at BodyPass 0004:0005\n"},
      {"a big report",
       {{"in.txt", BigReport(20000)}},
       {"in.txt", "out.txt"},
       ""},
      {"the sample report",
       {{"report.txt", Sample()}},
       {"report.txt", "out.txt"},
       ""},
  };
  for (const RunCase& c : cases) {
    SCOPED_TRACE(c.name);
    Folder plain;
    Folder checked;
    Populate(plain, c.before);
    Populate(checked, c.before);
    const Ran expected = RunIn(plain.path(), DrovalinBinary(), c.args);
    // The dry run first, in the same folder: it foresees the run's failures
    // and its console bytes.
    const Ran dry = RunIn(checked.path(), CheckBinary(), c.args);
    std::vector<std::string> args{"--run"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Ran ran = RunIn(checked.path(), CheckBinary(), args);
    EXPECT_EQ(expected.status, 0);
    EXPECT_EQ(expected.err, "");
    EXPECT_EQ(ran.out, expected.out);
    EXPECT_EQ(checked.Listing(), plain.Listing());
    if (c.trace != "*") {
      EXPECT_EQ(ran.err, Expand(c.trace, checked));
    }
    EXPECT_EQ(ran.status, ran.err.empty() ? 0 : 1) << ran.err;
    EXPECT_EQ(LinesAfter(dry.out, "failure: "),
              LinesAfter(ran.err, "drovalin-check: "));
    EXPECT_EQ(LinesAfter(ran.err, "drovalin-check: ").size(),
              static_cast<std::size_t>(
                  std::count(ran.err.begin(), ran.err.end(), '\n')));
    // What the run wrote to a disk file, against what the dry run said.
    std::vector<std::string> written;
    for (const auto& [entry, bytes] : plain.Listing()) {
      const auto was = c.before.find(entry);
      if (entry.back() == '/') continue;
      if (was == c.before.end() || was->second != bytes) {
        written.push_back(std::to_string(bytes.size()) + " byte");
      }
    }
    const std::vector<std::string> output =
        LinesAfter(dry.out, "outcome: output file: ");
    if (!output.empty() &&
        output[0].find("(" + checked.path() + "/") != std::string::npos) {
      ASSERT_EQ(written.size(), 1u) << output[0];
      EXPECT_NE(output[0].find(", " + written[0]), std::string::npos)
          << output[0];
    } else {
      EXPECT_TRUE(written.empty()) << dry.out;
    }
    const std::vector<std::string> console =
        LinesAfter(dry.out, "outcome: console: ");
    ASSERT_EQ(console.size(), 1u) << dry.out;
    EXPECT_NE(
        console[0].find(", " + std::to_string(expected.out.size()) + " byte"),
        std::string::npos)
        << console[0];
  }
}

// A full disk (here the file-size limit) cannot be foreseen by a dry run;
// the real run names it, and keeps what drovalin keeps.
TEST(CheckEndToEndTest, RunTracesAFullDisk) {
  constexpr long kLimit = 5000;
  Folder plain;
  Folder checked;
  for (const Folder* f : {&plain, &checked}) f->Add("in.txt", BigReport(2000));
  const Ran expected =
      RunIn(plain.path(), DrovalinBinary(), {"in.txt", "out.txt"}, kLimit);
  const Ran ran = RunIn(checked.path(), CheckBinary(),
                        {"--run", "in.txt", "out.txt"}, kLimit);
  EXPECT_EQ(ran.out, expected.out);
  EXPECT_EQ(checked.Listing(), plain.Listing());
  EXPECT_EQ(checked.Read("out.txt").size(), static_cast<std::size_t>(kLimit));
  EXPECT_EQ(ran.err, Expand("drovalin-check: {DOS}\\OUT.TXT ({HOST}/out.txt): "
                            "61 Disk full at BodyPass 0004:0004\n",
                            checked));
  EXPECT_EQ(ran.status, 1);

  const Ran dry =
      RunIn(checked.path(), CheckBinary(), {"in.txt", "new.txt"}, kLimit);
  EXPECT_EQ(dry.status, 0);
  EXPECT_NE(dry.out.find("\noutcome: output file: 1999 lines, 35982 bytes to "),
            std::string::npos)
      << dry.out;
}

// On a terminal the console is the screen: --run draws it as drovalin does,
// and the trace follows once the terminal is put back.
TEST(CheckEndToEndTest, RunOnTheScreenIsDrovalinThenTheTrace) {
  Folder plain;
  Folder checked;
  for (const Folder* f : {&plain, &checked}) f->Add("in.txt", kReport);
  for (const std::string& out :
       {std::string("out.txt"), std::string("monthly-report.txt")}) {
    SCOPED_TRACE(out);
    const RanOnTerminal expected =
        RunOnTerminal(plain.path(), DrovalinBinary(), {"in.txt", out});
    const RanOnTerminal ran =
        RunOnTerminal(checked.path(), CheckBinary(), {"--run", "in.txt", out});
    EXPECT_NE(expected.ran.out.find('\x1B'), std::string::npos);
    ASSERT_EQ(ran.ran.out.substr(0, expected.ran.out.size()), expected.ran.out);
    const std::string trace =
        out == "out.txt"
            ? ""
            : "drovalin-check: MONTHLY-REPORT.TXT: 64 Bad file name at main "
              "sequence 0001:0008\r\n"
              "drovalin-check: 5 Illegal function call at BodyPass "
              "0004:0002\r\n"
              "drovalin-check: MONTHLY-REPORT.TXT: 52 Bad file name or number "
              "at BodyPass 0004:0004\r\n";
    EXPECT_EQ(ran.ran.out.substr(expected.ran.out.size()), trace);
    EXPECT_EQ(ran.ran.status, trace.empty() ? 0 : 1);
    EXPECT_EQ(checked.Listing(), plain.Listing());
  }
}

TEST(CheckEndToEndTest, OwnOptions) {
  Folder folder;
  folder.Add("in.txt", kReport);
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string out_begins;
    std::string err_begins;
  };
  const std::vector<Case> cases = {
      {{"--help"}, 0, "Usage: drovalin-check", ""},
      {{"--version"}, 0, "drovalin-check ", ""},
      {{"--run", "--help", "in.txt", "out.txt"}, 0, "Usage:", ""},
      {{"--bogus", "in.txt", "out.txt"},
       2,
       "",
       "drovalin-check: unknown option --bogus"},
      {{"--", "--help"},
       0,
       "drovalin-check: dry run of: drovalin --help (nothing is changed)\n"
       "outcome: drovalin prints its help text and ends; it opens no file\n",
       ""},
      {{"--run", "--", "--help"}, 0, "Usage: drovalin infile outfile", ""},
      {{"--run", "--", "--version"}, 0, "drovalin 1.", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front());
    const Ran ran = RunIn(folder.path(), CheckBinary(), c.args);
    EXPECT_EQ(ran.status, c.status);
    EXPECT_EQ(ran.out.rfind(c.out_begins, 0), 0u) << ran.out;
    EXPECT_EQ(ran.err.rfind(c.err_begins, 0), 0u) << ran.err;
  }
  EXPECT_EQ(folder.Listing(), (Files{{"in.txt", kReport}}));
}

}  // namespace
}  // namespace check_test
