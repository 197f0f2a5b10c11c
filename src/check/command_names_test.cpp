#include "check/command_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fake/fake_platform.h"

namespace check {
namespace {

constexpr std::size_t kTail = 126;

// The words as the host hands them over: joined by spaces, cut at the
// tail's limit.
CommandNames NamesOf(const std::vector<std::string>& words) {
  std::string joined;
  for (const std::string& w : words) {
    if (!joined.empty()) joined += ' ';
    joined += w;
  }
  platform::fake::FakePlatform fake;
  fake.SetCommandTail(joined.substr(0, kTail));
  return ReadCommandNames(fake, words);
}

TEST(CommandNamesTest, NamesAndWhatTheTailCut) {
  const std::string first(kTail - 4, 'a');  // leaves room for " bc"
  struct Case {
    std::string name;
    std::vector<std::string> words;
    std::string text;
    int count;
    std::string name2;
    bool cut;
    std::string lost;
    int cut_name;
  };
  const std::vector<Case> cases = {
      {"no words", {}, "", 0, "", false, "", 0},
      {"blanks only", {" ", "\t"}, "\t", 0, "", false, "", 0},
      {"two names, upper case",
       {"in.txt", "out.txt"},
       "IN.TXT OUT.TXT",
       2,
       "OUT.TXT",
       false,
       "",
       0},
      {"a word holding both names",
       {" in.txt\tout.txt "},
       "IN.TXT\tOUT.TXT ",
       2,
       "OUT.TXT",
       false,
       "",
       0},
      {"the tail ends inside name 2",
       {first, "bcdef"},
       std::string(first.size(), 'A') + " BCD",
       2,
       "BCD",
       true,
       "ef",
       2},
      {"the tail ends between the names",
       {first + "xyz", "out"},
       std::string(first.size(), 'A') + "XYZ ",
       1,
       "",
       true,
       "out",
       0},
      {"the tail ends inside a third word",
       {"in", "out", std::string(kTail, 'x')},
       "IN OUT " + std::string(kTail - 7, 'X'),
       2,
       "OUT",
       true,
       "xxxxxxx",
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CommandNames n = NamesOf(c.words);
    EXPECT_EQ(n.text, c.text);
    EXPECT_EQ(n.count, c.count);
    EXPECT_EQ(n.name[2], c.name2);
    EXPECT_EQ(n.cut, c.cut);
    EXPECT_EQ(n.lost, c.lost);
    EXPECT_EQ(n.cut_name, c.cut_name);
  }
}

}  // namespace
}  // namespace check
