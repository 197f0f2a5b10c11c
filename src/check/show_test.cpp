// drovalin-check --show run as built: the fate of every line of small
// reports through --json, the lines split as the program's reader splits
// them, one plain listing byte for byte, and colour only where it belongs,
// with no byte of the input ever reaching the terminal raw.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/runtime_error.h"
#include "test_support/companion_runs.h"

namespace check_test {
namespace {

using namespace test_support;

using Files = std::map<std::string, std::string>;

const std::string kReport = " H\r\nABCDEF\r\nGHIJKL\r\nMNOPQR\r\n";
// How many bytes of a long line the read takes before it fails.
constexpr int kFailingReadBytes = 32895;

// A line of --json.
std::string Json(int number, long offset, long length, const char* fate,
                 int failure = 0, bool written = false) {
  std::ostringstream s;
  s << "{\"number\":" << number << ",\"offset\":" << offset
    << ",\"length\":" << length << ",\"fate\":\"" << fate << "\",\"failure\":";
  if (failure == 0) {
    s << "null,\"message\":null";
  } else {
    s << failure << ",\"message\":\"" << core::MessageText(failure) << "\"";
  }
  s << ",\"written\":" << (written ? "true" : "false") << "}";
  return s.str();
}

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Runs the companion with `args` in a new folder holding `files`, with
// COLUMNS set so that the width does not depend on who runs the tests;
// the folder must be the same after the run, to the byte and the time.
Ran ShowIn(const Files& files, std::vector<std::string> args) {
  Folder folder;
  for (const auto& [name, bytes] : files) folder.Add(name, bytes);
  const Files before = folder.FilesWithTimes();
  args.insert(args.begin(), {"COLUMNS=60", CheckBinary()});
  const Ran ran = RunIn(folder.path(), "/usr/bin/env", args);
  EXPECT_FALSE(ran.timed_out);
  EXPECT_EQ(folder.FilesWithTimes(), before);
  return ran;
}

TEST(ShowTest, FateOfEachLine) {
  const std::string x(40000, 'X');
  struct Case {
    std::string name;
    Files files;
    std::vector<std::string> words;
    std::vector<std::string> lines;
    int status;  // the dry run's: 2 when its account warns
  };
  const std::vector<Case> cases = {
      {"heading only",
       {{"in.txt", " A\r\n B\r\n"}},
       {"in.txt", "out.txt"},
       {Json(1, 0, 4, "head"), Json(2, 4, 4, "head")},
       2},
      {"LF-only line ends: one line, read and never written",
       {{"in.txt", "HEAD\nABCDEF\nGHIJKL\n"}},
       {"in.txt", "out.txt"},
       {Json(1, 0, 19, "last")},
       2},
      // No read takes the bytes after the end of the data: they are one
      // line, never read.
      {"a 1Ah in the middle ends the data; the rest is never read",
       {{"in.txt", " H\r\nABCDEF\r\nGH\x1AIJ\r\nKL\r\n"}},
       {"in.txt", "out.txt"},
       {Json(1, 0, 4, "head"), Json(2, 4, 8, "body", 0, true),
        Json(3, 12, 2, "last"), Json(4, 14, 9, "unread")},
       2},
      {"a short body line is written whole, and nothing after it",
       {{"in.txt", " H\r\nABCDEF\r\nAB\r\nGHIJKL\r\nMNOPQR\r\n"}},
       {"in.txt", "out.txt"},
       {Json(1, 0, 4, "head"), Json(2, 4, 8, "body", 0, true),
        Json(3, 12, 4, "stop", core::kIllegalFunctionCall, true),
        Json(4, 16, 8, "last"), Json(5, 24, 8, "unread")},
       1},
      {"a line over the string limit: its read fails part-way",
       {{"in.txt", " H\r\nABCDEF\r\n" + x + "\r\nGHI\r\n"}},
       {"in.txt", "out.txt"},
       {Json(1, 0, 4, "head"), Json(2, 4, 8, "body", 0, true),
        Json(3, 12, kFailingReadBytes, "stop", core::kOutOfStringSpace),
        Json(3, 12 + kFailingReadBytes, 40002 - kFailingReadBytes, "unread"),
        Json(4, 40014, 5, "unread")},
       1},
      // The heading pass leaves with the heading line in hand, which the
      // body pass then writes; its next read takes the rest of the long
      // line.
      {"a line over the string limit right after the heading",
       {{"in.txt", " H\r\n" + x + "\r\nGHI\r\n"}},
       {"in.txt", "out.txt"},
       {Json(1, 0, 4, "stop", core::kIllegalFunctionCall, true),
        Json(2, 4, kFailingReadBytes, "stop", core::kOutOfStringSpace),
        Json(2, 4 + kFailingReadBytes, 40002 - kFailingReadBytes, "last"),
        Json(3, 40006, 5, "unread")},
       1},
      // A heading line ended by a CR alone leaves the next byte in the
      // buffer: no read marks the end-of-file test after it.
      {"lines ended by a CR alone",
       {{"in.txt", " A\r B\rCDEFG\rHIJKL\rMN\r"}},
       {"in.txt", "out.txt"},
       {Json(1, 0, 3, "head"), Json(2, 3, 3, "head"),
        Json(3, 6, 6, "body", 0, true), Json(4, 12, 6, "body", 0, true),
        Json(5, 18, 3, "last")},
       0},
      {"an output name that breaks the 8.3 rules: nothing is written",
       {{"in.txt", kReport}},
       {"in.txt", "monthly-report.txt"},
       {Json(1, 0, 4, "stop", core::kIllegalFunctionCall),
        Json(2, 4, 8, "last"), Json(3, 12, 8, "unread"),
        Json(4, 20, 8, "unread")},
       1},
      {"an empty input", {{"in.txt", ""}}, {"in.txt", "out.txt"}, {}, 2},
      {"a missing input", {}, {"in.txt", "out.txt"}, {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = {"--show", "--json"};
    args.insert(args.end(), c.words.begin(), c.words.end());
    const Ran ran = ShowIn(c.files, args);
    EXPECT_EQ(LinesOf(ran.out), c.lines) << ran.out;
    EXPECT_EQ(ran.status, c.status);
    // The dry run's exit status, which the listing shares.
    EXPECT_EQ(ShowIn(c.files, c.words).status, c.status);
  }
}

// Every row of the table of how a disk file's bytes become lines: the
// listing's lines are the reads the program makes, and the bytes after the
// end of the data, the 1Ah first, are one more.
TEST(ShowTest, LinesSplitAsTheReaderReadsThem) {
  struct Case {
    std::string bytes;
    std::vector<std::pair<long, long>> spans;  // offset, length
  };
  const std::vector<Case> cases = {
      {"", {}},
      {"\x1A", {{0, 1}}},
      {"AB", {{0, 2}}},
      {"AB\r\n", {{0, 4}}},
      {"AB\r\nCD", {{0, 4}, {4, 2}}},
      {"AB\rCD\r\n", {{0, 3}, {3, 4}}},
      {"AB\nCD\r\n", {{0, 7}}},
      {"AB\n\rCD\r\n", {{0, 8}}},
      {"AB\n\r\rCD", {{0, 5}, {5, 2}}},
      {"AB\r\r\nCD", {{0, 3}, {3, 2}, {5, 2}}},
      {std::string("A\0B\r\n", 5), {{0, 5}}},
      {"AB\x1A"
       "CD\r\n",
       {{0, 2}, {2, 5}}},
      {"AB\r\n\x1A\r\n", {{0, 4}, {4, 3}}},
      {"\r\n", {{0, 2}}},
      {"\n", {{0, 1}}},
      {"\n\r\n", {{0, 3}}},
      {"AB\r\n\n", {{0, 4}, {4, 1}}},
  };
  const std::regex span(R"re("offset":(\d+),"length":(\d+))re");
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    const Ran ran =
        ShowIn({{"in.txt", c.bytes}}, {"--show", "--json", "in.txt", "o"});
    std::vector<std::pair<long, long>> spans;
    for (const std::string& line : LinesOf(ran.out)) {
      std::smatch m;
      ASSERT_TRUE(std::regex_search(line, m, span)) << line;
      spans.emplace_back(std::stol(m[1]), std::stol(m[2]));
    }
    EXPECT_EQ(spans, c.spans);
  }
}

TEST(ShowTest, PlainListingByteForByte) {
  std::string report =
      " Report\r\n"
      "\tTAB\x07\x82\\ok\r\n";
  for (int i = 1; i <= 8; ++i)
    report += "LINE " + std::to_string(i) + "xyz\r\n";
  report += "AB\r\nLAST ONE\r\nNEVER READ\r\n" + std::string(100, 'Y') + "\r\n";
  const Ran ran = ShowIn({{"in.txt", report}}, {"--show", "in.txt", "out.txt"});
  EXPECT_EQ(ran.status, 1);
  EXPECT_EQ(ran.out,
            "drovalin-check: show of: drovalin in.txt out.txt (a dry run: "
            "nothing is changed)\n"
            "  line    offset fate     text\n"
            "     1         0 head      Report\\r\\n\n"
            "     2         9 body     \\tTAB\\x07\\x82|\\\\ok\\r\\n\n"
            "     3        20 body     LINE 1|xyz\\r\\n\n"
            "     4        31 body     LINE 2|xyz\\r\\n\n"
            "                          ... 4 more body lines\n"
            "     9        86 body     LINE 7|xyz\\r\\n\n"
            "    10        97 body     LINE 8|xyz\\r\\n\n"
            "    11       108 stop 5   AB\\r\\n\n"
            "    12       112 last     LAST ONE\\r\\n\n"
            "    13       122 unread   NEVER READ\\r\\n\n"
            "    14       134 unread   " +
                std::string(24, 'Y') +
                "...YYY\\r\\n\n"
                "result: 1 failure would be trapped\n");
  // --all leaves no line out.
  const Ran all =
      ShowIn({{"in.txt", report}}, {"--show", "--all", "in.txt", "out.txt"});
  EXPECT_EQ(all.out.find("..."), all.out.find("...YYY"));
  EXPECT_NE(all.out.find("     6        53 body     LINE 4|xyz\\r\\n\n"),
            std::string::npos);
}

// Nothing read from a FIFO, which could wait for its other end: the
// listing says so instead.
TEST(ShowTest, NothingIsReadFromAFifo) {
  Folder folder;
  ASSERT_EQ(::mkfifo((folder.path() + "/p").c_str(), 0644), 0);
  const std::string note =
      "input: not a disk file: what it would deliver cannot be foreseen; the "
      "dry run reads nothing from it, so there is no line to list\n";
  const Ran text = RunIn(folder.path(), CheckBinary(), {"--show", "p", "o"});
  EXPECT_FALSE(text.timed_out);
  EXPECT_NE(text.out.find(note), std::string::npos) << text.out;
  const Ran json =
      RunIn(folder.path(), CheckBinary(), {"--show", "--json", "p", "o"});
  EXPECT_FALSE(json.timed_out);
  EXPECT_EQ(json.out, "");
  EXPECT_TRUE(json.err.starts_with(note)) << json.err;
  EXPECT_NE(json.err.find("\nwarning: the input "), std::string::npos)
      << json.err;
  EXPECT_EQ(json.status, 2);
}

// Our own colour sequences, and nothing else that begins with ESC.
const std::regex kColour("\x1b\\[[0-9;]*m");

// Valid UTF-8 with no control character but the line ends: no byte of the
// report reached the terminal as it is.
bool OnlyPrintable(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    std::uint32_t code = b;
    std::size_t n = 1;
    if (b >= 0xF0) {
      n = 4, code = b & 0x07;
    } else if (b >= 0xE0) {
      n = 3, code = b & 0x0F;
    } else if (b >= 0xC0) {
      n = 2, code = b & 0x1F;
    } else if (b >= 0x80) {
      return false;
    }
    if (i + n > text.size()) return false;
    for (std::size_t k = 1; k < n; ++k) {
      const auto c = static_cast<unsigned char>(text[i + k]);
      if ((c & 0xC0) != 0x80) return false;
      code = code << 6 | (c & 0x3F);
    }
    const bool control = code < 0x20 || (code >= 0x7F && code < 0xA0);
    if (control && code != '\r' && code != '\n') return false;
    i += n;
  }
  return true;
}

TEST(ShowTest, ColourOnlyOnAColourTerminal) {
  Folder folder;
  folder.Add("in.txt", std::string(" \x1b[2J\x07\x9b\x00 H\r\n", 12) + kReport);
  struct Case {
    std::string name;
    bool terminal;
    std::vector<std::string> env;
    std::string option;
    bool colour;
  };
  const std::vector<Case> cases = {
      {"a terminal", true, {}, "", true},
      {"NO_COLOR", true, {"NO_COLOR=1"}, "", false},
      {"an empty NO_COLOR", true, {"NO_COLOR="}, "", true},
      {"a dumb terminal", true, {"TERM=dumb"}, "", false},
      {"--color=never", true, {}, "--color=never", false},
      {"a pipe", false, {}, "", false},
      {"--color=always in a pipe", false, {}, "--color=always", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = c.env;
    args.push_back(CheckBinary());
    args.push_back("--show");
    if (!c.option.empty()) args.push_back(c.option);
    args.insert(args.end(), {"in.txt", "out.txt"});
    Ran ran;
    if (c.terminal) {
      const RanOnTerminal r =
          RunOnTerminal(folder.path(), "/usr/bin/env", args);
      EXPECT_FALSE(r.terminal_changed);
      ran = r.ran;
    } else {
      ran = RunIn(folder.path(), "/usr/bin/env", args);
    }
    EXPECT_EQ(ran.status, 0);
    EXPECT_NE(ran.out.find("head"), std::string::npos) << ran.out;
    EXPECT_EQ(std::regex_search(ran.out, kColour), c.colour) << ran.out;
    EXPECT_TRUE(OnlyPrintable(std::regex_replace(ran.out, kColour, "")))
        << ran.out;
  }
}

// The number of characters of UTF-8 text.
std::size_t Columns(const std::string& text) {
  std::size_t n = 0;
  for (const char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

// No line of the listing is wider than the width it was given, plain (where
// a bar marks the trimmed bytes) or in colour, however long the lines are.
TEST(ShowTest, EveryLineFitsTheWidth) {
  std::string report = " HEADING " + std::string(90, 'h') + "\r\n";
  for (int length = 30; length <= 36; ++length)
    report += std::string(length, 'b') + "xyz\r\n";
  report += std::string(200, '\x82') + "xyz\r\nLAST\r\n";
  for (const std::string columns : {"40", "60"}) {
    for (const std::string colour : {"--color=never", "--color=always"}) {
      SCOPED_TRACE(columns + " columns, " + colour);
      Folder folder;
      folder.Add("in.txt", report);
      const Ran ran = RunIn(folder.path(), "/usr/bin/env",
                            {"COLUMNS=" + columns, CheckBinary(), "--show",
                             "--all", colour, "in.txt", "out.txt"});
      EXPECT_EQ(ran.status, 0);
      for (const std::string& line : LinesOf(ran.out)) {
        if (line.rfind("  ", 0) != 0) continue;  // the notes are prose
        EXPECT_LE(Columns(std::regex_replace(line, kColour, "")),
                  std::stoul(columns))
            << line;
      }
    }
  }
}

}  // namespace
}  // namespace check_test
