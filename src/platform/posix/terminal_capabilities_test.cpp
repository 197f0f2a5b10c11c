/*
 * Checks the terminfo reader on compiled entries built in memory and on files in a temporary
 * directory. Entry describes the contents, Compile turns them into bytes, and the parser tests
 * feed these straight to ParseTerminfoEntry. The folder test installs the same kind of bytes as
 * files and goes through the lookup to the yes-or-no answer. The last test reads the machine's own
 * database and compares just the types it finds there.
 */
#include "platform/posix/terminal_capabilities.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "test_support/temp_working_directory.h"

namespace platform::posix {
namespace {

namespace fs = std::filesystem;

// Counted from 0, and repeated here because the parser's own constants are local to its source
// file.
constexpr int kCsr = 3;
constexpr int kCup = 10;

// Writes the low byte first, as the parser reads it: 0432 is 0x011A and becomes 1A 01. Negative
// values keep their two's complement bits, so -1 becomes FF FF and -2 becomes FE FF.
void PutShort(std::string& out, int value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

// A compiled entry as tic writes it: the names, `booleans` flags, the
// `numbers`, and `strings` string offsets, of which those in `present` point
// into the table and the rest hold `missing` (-1 absent, -2 cancelled).
struct Entry {
  bool wide_numbers = false;
  std::string names = "test|a test terminal";
  int booleans = 1;
  std::vector<int> numbers = {80};
  int strings = 20;
  std::vector<int> present;
  int missing = -1;
};

// The numbers of an entry whose colors (the 14th number) is `colors`.
std::vector<int> WithColors(int colors) {
  // Fourteen is the fewest numbers that still include index 13; those not set below stay absent.
  std::vector<int> numbers(14, -1);
  numbers[0] = 80;
  numbers[13] = colors;
  return numbers;
}

std::string Compile(const Entry& e) {
  std::string out;
  // The explicit length takes in the literal's closing NUL, so the table holds 4 bytes.
  const std::string table = std::string("\x1b[H", 4);
  PutShort(out, e.wide_numbers ? 01036 : 0432);
  PutShort(out, static_cast<int>(e.names.size() + 1));
  PutShort(out, e.booleans);
  PutShort(out, static_cast<int>(e.numbers.size()));
  PutShort(out, e.strings);
  PutShort(out, static_cast<int>(table.size()));
  out += e.names;
  out += '\0';
  out.append(static_cast<std::size_t>(e.booleans), '\1');
  // The header is 12 bytes, so the total's parity decides the padding: the default entry has 12 +
  // 21 + 1 = 34 bytes here and gets none, while 35 would get one.
  if (out.size() % 2 != 0) out += '\0';
  for (const int n : e.numbers) {
    PutShort(out, n);
    // The high half follows the low one: 256 becomes 00 01 00 00. A negative value needs FFFF on
    // top to stay negative as 32 bits.
    if (e.wide_numbers) PutShort(out, n < 0 ? -1 : n >> 16);
  }
  // Each present string shares offset 0, which the parser accepts since it lies inside the 4-byte
  // table.
  for (int i = 0; i < e.strings; ++i) {
    bool here = false;
    for (const int p : e.present) here = here || p == i;
    PutShort(out, here ? 0 : e.missing);
  }
  return out + table;
}

TEST(TerminalCapabilitiesTest, ParsesCompiledEntries) {
  struct Case {
    std::string name;
    Entry entry;
    bool cup;
    bool csr;
    int colors = -1;
  };
  // With `strings` at 10 the valid indexes end at 9, so the cursor's place is rejected by the
  // count before its offset is read. Cases without `numbers` hold only one number, which leaves
  // colors at -1, and a stored -2 is likewise reported as -1.
  const std::vector<Case> cases = {
      {"both", {.present = {kCsr, kCup}}, true, true},
      {"both, 32-bit numbers",
       {.wide_numbers = true, .present = {kCsr, kCup}},
       true,
       true},
      {"cursor addressing only", {.present = {kCup}}, true, false},
      {"scrolling region only", {.present = {kCsr}}, false, true},
      {"neither", {.present = {0, 1, 2}}, false, false},
      {"cancelled", {.present = {}, .missing = -2}, false, false},
      {"fewer strings than the cursor's place",
       {.strings = kCup, .present = {kCsr}},
       false,
       true},
      // The numbers start at an even position, whatever the names and flags.
      {"padding after an odd number of bytes",
       {.names = "odd|x", .booleans = 2, .present = {kCup}},
       true,
       false},
      {"8 colours", {.numbers = WithColors(8), .present = {}}, false, false, 8},
      {"256 colours, 32-bit numbers",
       {.wide_numbers = true, .numbers = WithColors(256), .present = {}},
       false,
       false,
       256},
      {"colours absent",
       {.numbers = WithColors(-1), .present = {}},
       false,
       false,
       -1},
      {"colours cancelled",
       {.numbers = WithColors(-2), .present = {}},
       false,
       false,
       -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto caps = ParseTerminfoEntry(Compile(c.entry));
    ASSERT_TRUE(caps.has_value());
    EXPECT_EQ(caps->cursor_address, c.cup);
    EXPECT_EQ(caps->scroll_region, c.csr);
    EXPECT_EQ(caps->colors, c.colors);
  }
}

TEST(TerminalCapabilitiesTest, RefusesWhatIsNoEntry) {
  const std::string good = Compile({.present = {kCsr, kCup}});
  std::string bad_magic = good;
  bad_magic[0] = 'x';
  std::string negative_count = good;
  // Byte 9 is the high half of the string count: 20 is stored as 14 00, and 14 FF reads back as
  // -236.
  negative_count[9] = '\xff';
  // Cutting at 11 bytes falls one short of the header, while dropping the last byte leaves a full
  // header whose declared table runs past the end.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"empty", ""},
      {"a header only, cut", good.substr(0, 11)},
      {"cut in the string table", good.substr(0, good.size() - 1)},
      {"another magic number", bad_magic},
      {"a negative count", negative_count},
      {"text", "xterm|an xterm, as source text\n"},
  };
  for (const auto& [name, bytes] : cases) {
    EXPECT_FALSE(ParseTerminfoEntry(bytes).has_value()) << name;
  }
}

TEST(TerminalCapabilitiesTest, SearchPathAsNcursesHasIt) {
  const std::vector<std::string> system = {"/etc/terminfo", "/lib/terminfo",
                                           "/usr/share/terminfo",
                                           "/usr/lib/terminfo"};
  auto with = [](std::vector<std::string> first,
                 const std::vector<std::string>& then) {
    first.insert(first.end(), then.begin(), then.end());
    return first;
  };
  EXPECT_EQ(TerminfoSearchPath(nullptr, nullptr, nullptr), system);
  EXPECT_EQ(TerminfoSearchPath("/t", nullptr, "/home/u"),
            with({"/t", "/home/u/.terminfo"}, system));
  EXPECT_EQ(TerminfoSearchPath("", "/a:/b", ""),
            (std::vector<std::string>{"/a", "/b"}));
  // An empty member of TERMINFO_DIRS is the system's folders.
  EXPECT_EQ(TerminfoSearchPath(nullptr, "/a::/b", nullptr),
            with(with({"/a"}, system), {"/b"}));
  EXPECT_EQ(TerminfoSearchPath(nullptr, "", nullptr), system);
}

class TerminfoFolderTest : public test_support::TempWorkingDirectoryTest {
 protected:
  void Install(const std::string& folder, const std::string& sub,
               const std::string& name, const std::string& bytes) {
    fs::create_directories(Here(folder + "/" + sub));
    std::ofstream(Here(folder + "/" + sub + "/" + name), std::ios::binary)
        << bytes;
  }
};

TEST_F(TerminfoFolderTest, LooksUpTypesInTheFoldersInOrder) {
  Install("first", "v", "vt52ish", Compile({.present = {kCup}}));
  Install("second", "v", "vt52ish", Compile({.present = {kCup, kCsr}}));
  // The layout of systems that name the subfolders by the letter's code.
  Install("second", "78", "xish", Compile({.present = {kCup, kCsr}}));
  // These 12 bytes just fill a header, so it is the magic number that is refused, and the search
  // goes on to the second folder.
  Install("first", "b", "broken", "not an entry");
  Install("second", "b", "broken", Compile({.present = {kCup, kCsr}}));
  Install("first", "d", "dumb", Compile({.present = {kCup, kCsr}}));
  // The first folder is never created, which shows that a failed read moves on to the next one.
  const std::vector<std::string> path = {Here("missing"), Here("first"),
                                         Here("second")};
  struct Case {
    const char* term;
    bool can;
  };
  const std::vector<Case> cases = {
      {"vt52ish", false},  // the first folder's entry wins
      {"xish", true},
      {"broken", true},   // an unreadable entry is passed over
      {"unknown", true},  // no entry: the usual sequences are assumed
      {"dumb", false},    // whatever an entry of that name says
      {"", false},
      {nullptr, false},
      {"../first/v/vt52ish", true},  // never a path: no entry
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TerminalCanShowScreen(c.term, path), c.can)
        << (c.term ? c.term : "unset");
  }
}

// The entries of the system's database, where it has them; xterm-256color
// is in the format with 32-bit numbers.
TEST(TerminalCapabilitiesTest, SystemDatabase) {
  const auto path = TerminfoSearchPath(nullptr, nullptr, nullptr);
  struct Case {
    const char* term;
    bool can;
    int colors;
  };
  int found = 0;
  for (const Case& c : std::vector<Case>{{"xterm", true, 8},
                                         {"xterm-256color", true, 256},
                                         {"linux", true, 8},
                                         {"vt52", false, -1},
                                         {"dumb", false, -1}}) {
    const auto caps = LookUpTerminfo(c.term, path);
    // Types the machine lacks are passed over, so a partial database still checks what it has.
    if (!caps) continue;
    ++found;
    EXPECT_EQ(TerminalCanShowScreen(c.term, path), c.can) << c.term;
    EXPECT_EQ(caps->colors, c.colors) << c.term;
  }
  if (found == 0) GTEST_SKIP() << "no terminfo database";
}

}  // namespace
}  // namespace platform::posix
