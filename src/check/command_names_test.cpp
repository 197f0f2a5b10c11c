/*
 * Checks ReadCommandNames with the tail a Linux host would make, without needing such a host to
 * start. NamesOf passes the words through the posix functions that join the tail and tell what it
 * lost, loads both results into a fake platform, and reads the names back from there. One table
 * then covers tails that fit, tails that are cut and words beyond the second name.
 */
#include "check/command_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fake/fake_platform.h"
#include "platform/posix/host_command_tail.h"

namespace check {
namespace {

// The words as the Linux host hands them over.
CommandNames NamesOf(const std::vector<std::string>& words) {
  // The pointers borrow from `words`, which outlives the call. No null pointer ends this list, so
  // argc is its only bound; the first entry takes the place of the program's name.
  std::vector<const char*> argv{"drovalin"};
  for (const std::string& w : words) argv.push_back(w.c_str());
  const int argc = static_cast<int>(argv.size());
  platform::fake::FakePlatform fake;
  const std::string tail = platform::posix::JoinCommandTail(argc, argv.data());
  fake.SetCommandTail(tail.substr(0, tail.size() - 1));  // less its CR
  fake.SetCommandTailLoss(
      platform::posix::CommandTailLossOf(argc, argv.data()));
  return ReadCommandNames(fake, words);
}

TEST(CommandNamesTest, NamesAndWhatWasLeftOutOfTheTail) {
  using platform::posix::LeftOut;
  // Leaves four bytes of the tail: " bcd" fills them exactly, while " bcde" needs five and is left
  // out. With "xyz" added to `first` one byte remains, too few for a blank and even one letter.
  const std::string first(platform::posix::kMaxCommandTail - 4, 'a');
  struct Case {
    std::string name;
    std::vector<std::string> words;
    std::string text;
    int count;
    std::string name2;
    std::string lost;  // and cut when not empty
    int missing_name;
    LeftOut why = LeftOut::kDoesNotFit;  // when cut
    std::string ignored = "";
  };
  // Once a word is left out, all after it are too, even one that would fit, such as "x" after "my
  // out.txt". The missing name is count + 1 while fewer than two were found: one name found gives
  // 2, none gives 1. It stays 0 when both names were found before the cut, or when the lost words
  // are only blanks.
  const std::vector<Case> cases = {
      {"no words", {}, "", 0, "", "", 0},
      {"blanks only", {" ", "\t"}, "\t", 0, "", "", 0},
      {"two names, upper case",
       {"in.txt", "out.txt"},
       "IN.TXT OUT.TXT",
       2,
       "OUT.TXT",
       "",
       0},
      {"the second name fits exactly",
       {first, "bcd"},
       std::string(first.size(), 'A') + " BCD",
       2,
       "BCD",
       "",
       0},
      {"the second name does not fit",
       {first, "bcde"},
       std::string(first.size(), 'A'),
       1,
       "",
       "bcde",
       2},
      {"nothing after the first fits",
       {first + "xyz", "out", "more"},
       std::string(first.size(), 'A') + "XYZ",
       1,
       "",
       "out more",
       2},
      {"a third word that does not fit takes no name",
       {"in", "out", std::string(130, 'x')},
       "IN OUT",
       2,
       "OUT",
       std::string(130, 'x'),
       0},
      {"blank words that do not fit take no name",
       {first, "    "},
       std::string(first.size(), 'A'),
       1,
       "",
       "    ",
       0},
      {"a blank beside other characters",
       {"in.txt", "my out.txt", "x"},
       "IN.TXT",
       1,
       "",
       "my out.txt x",
       2,
       LeftOut::kBlankBesideOthers},
      {"the middle word of three",
       {"a b.txt c", "in.txt"},
       "",
       0,
       "",
       "a b.txt c in.txt",
       1,
       LeftOut::kBlankBesideOthers},
      {"a carriage return",
       {"in.txt", "out\r.txt"},
       "IN.TXT",
       1,
       "",
       "out\r.txt",
       2,
       LeftOut::kCarriageReturn},
      {"words after the second are ignored",
       {"in", "out", "third", "\t", "4th"},
       "IN OUT THIRD \t 4TH",
       2,
       "OUT",
       "",
       0,
       LeftOut::kNone,
       "THIRD \t 4TH"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CommandNames n = NamesOf(c.words);
    EXPECT_EQ(n.text, c.text);
    EXPECT_EQ(n.count, c.count);
    EXPECT_EQ(n.name[2], c.name2);
    EXPECT_EQ(n.cut, !c.lost.empty());
    EXPECT_EQ(n.lost, c.lost);
    EXPECT_EQ(n.missing_name, c.missing_name);
    // `why` defaults to kDoesNotFit in every row, so it is compared only where the tail was cut;
    // an uncut tail must report kNone whatever the row holds.
    EXPECT_EQ(n.why, n.cut ? c.why : LeftOut::kNone);
    EXPECT_EQ(n.ignored, c.ignored);
  }
}

}  // namespace
}  // namespace check
