#include "platform/win32/host_command_tail.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform::win32 {
namespace {

TEST(HostCommandTailTest, TheRestOfTheCommandLineAsTyped) {
  struct Case {
    const wchar_t* line;
    std::string tail;
  };
  const Case cases[] = {
      {L"drovalin", "\r"},
      {L"drovalin in.txt out.txt", " in.txt out.txt\r"},
      // Blanks, tabs and quotes stay as they were typed.
      {L"drovalin   in.txt\t out.txt  ", "   in.txt\t out.txt  \r"},
      {L"drovalin \"my report.txt\" out", " \"my report.txt\" out\r"},
      // The program's name: up to the closing quote, or the first blank.
      {L"\"C:\\Program Files\\drovalin.exe\" a b", " a b\r"},
      {L"\"C:\\x y\\drovalin.exe\"a b", "a b\r"},
      {L"\"drovalin", "\r"},
      {L"C:\\tools\\drovalin.exe\ta", "\ta\r"},
      // Code page 437 bytes; what it cannot show is a byte no name takes.
      {L"drovalin caf\u00e9.txt \u00c7", " caf\x82.txt \x80\r"},
      {L"drovalin \u0141\u00f3d\u017a.txt",
       " \x1a\xa2"
       "d\x1a.txt\r"},
      {L"drovalin a\U0001F600b",
       " a\x1a"
       "b\r"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CommandTailOf(c.line), c.tail) << std::wstring(c.line).size();
  }
}

// drovalin-check's own words come before drovalin's: they are skipped as
// the C runtime splits words, and the rest is the tail as typed.
TEST(HostCommandTailTest, AfterACompanionsOwnWords) {
  struct Case {
    const wchar_t* line;
    int own_words;
    std::string tail;
  };
  const Case cases[] = {
      {L"drovalin-check --run in.txt out.txt", 1, " in.txt out.txt\r"},
      {L"drovalin-check --run -- \"my in\"  out", 2, " \"my in\"  out\r"},
      {L"check \"--a b\"\tx", 1, "\tx\r"},
      {L"check --a\\\"b c x", 1, " c x\r"},  // an escaped quote opens nothing
      {L"check --run", 1, "\r"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MakeCommandTail(c.line, c.own_words).tail, c.tail)
        << std::wstring(c.line).size();
  }
}

// The words drovalin-check reads and echoes: split as its own words are
// skipped, in the tail's bytes, so a name is echoed as the tail holds it.
TEST(HostCommandTailTest, WordsAsTheTailHoldsThem) {
  struct Case {
    const wchar_t* line;
    std::vector<std::string> words;
  };
  const Case cases[] = {
      {L"drovalin-check", {"drovalin-check"}},
      {L"drovalin-check --run in.txt  out.txt ",
       {"drovalin-check", "--run", "in.txt", "out.txt"}},
      {L"\"C:\\x y\\check.exe\" -- \"my in\"\tout",
       {"C:\\x y\\check.exe", "--", "my in", "out"}},
      // Backslashes are halved only before a quote; an odd run escapes it.
      {L"check a\\\\\"b c\" d\\\"e f\\g", {"check", "a\\b c", "d\"e", "f\\g"}},
      {L"check caf\u00e9.txt \u0109.txt \U0001F600",
       {"check", "caf\x82.txt", "\x1a.txt", "\x1a"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CommandWords(c.line), c.words) << std::wstring(c.line).size();
  }
  // The words skipped for the tail are the words read.
  const wchar_t* line = L"check \"--a b\"\tx \"y z\"";
  EXPECT_EQ(CommandWords(line)[1], "--a b");
  EXPECT_EQ(MakeCommandTail(line, 1).tail, "\tx \"y z\"\r");
}

// DOS's tail held 126 bytes: the rest of a longer line is cut off there.
TEST(HostCommandTailTest, AtMost126Bytes) {
  const std::wstring words(200, L'x');
  const std::string tail = CommandTailOf(L"drovalin " + words);
  EXPECT_EQ(tail, " " + std::string(kMaxCommandTail - 1, 'x') + "\r");
  // What was cut off is told, as the tail's bytes.
  const HostCommandTail made = MakeCommandTail(L"drovalin " + words);
  EXPECT_EQ(made.loss.why, TailCut::kCutShort);
  EXPECT_EQ(made.loss.all, std::string(200 - (kMaxCommandTail - 1), 'x'));
  EXPECT_EQ(MakeCommandTail(L"drovalin in.txt").loss.why, TailCut::kNone);
  // A character of two units is one byte of the 126.
  std::wstring wide = L"drovalin ";
  for (int i = 0; i < 100; ++i) wide += L"\U0001F600";
  EXPECT_EQ(CommandTailOf(wide), " " + std::string(100, '\x1a') + "\r");
}

}  // namespace
}  // namespace platform::win32
