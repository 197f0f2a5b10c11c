/*
 * Runs MakeCommandTail over a table of argument lists and compares the tail, the count kept and
 * the reason for the cut. Make puts a program name in front, since the function starts reading at
 * argv[1]. The expected tails end in a carriage return even when no argument is kept.
 */
#include "platform/posix/host_command_tail.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform::posix {
namespace {

HostCommandTail Make(const std::vector<std::string>& args) {
  // The pointers borrow from args, which outlives the call; the result owns its tail.
  std::vector<const char*> argv = {"drovalin"};
  for (const std::string& a : args) argv.push_back(a.c_str());
  return MakeCommandTail(static_cast<int>(argv.size()), argv.data());
}

TEST(HostCommandTailTest, EveryNameIsOneWholeArgument) {
  // Sized for the limit: 60 and 65 with the space between make 126. One more b makes 127, and only
  // a60 stays.
  const std::string a60(60, 'a');
  const std::string b65(65, 'b');
  struct Case {
    std::string name;
    std::vector<std::string> args;
    std::string tail;
    std::size_t kept;
    LeftOut why;
  };
  // In the row of blanks each argument still gets its separator: a space, a separator, a tab, a
  // separator, then in.txt. In the row that ends with "c", that argument alone would fit (60 + 1 +
  // 1), but nothing after a refused argument is looked at.
  const std::vector<Case> cases = {
      {"none", {}, "\r", 0, LeftOut::kNone},
      {"plain names",
       {"in.txt", "out.txt"},
       "in.txt out.txt\r",
       2,
       LeftOut::kNone},
      {"blanks only stay blanks",
       {" ", "\t", "in.txt"},
       "  \t in.txt\r",
       3,
       LeftOut::kNone},
      {"an empty argument", {"", "x"}, " x\r", 2, LeftOut::kNone},
      // A blank beside other characters ends the tail before its argument.
      {"a space",
       {"my report.txt", "out.txt"},
       "\r",
       0,
       LeftOut::kBlankBesideOthers},
      {"a leading blank",
       {" in.txt out.txt"},
       "\r",
       0,
       LeftOut::kBlankBesideOthers},
      {"a trailing blank",
       {"in.txt", "out.txt "},
       "in.txt\r",
       1,
       LeftOut::kBlankBesideOthers},
      {"a tab", {"in.txt", "a\tb"}, "in.txt\r", 1, LeftOut::kBlankBesideOthers},
      {"a middle word is no name",
       {"a b.txt c", "in.txt"},
       "\r",
       0,
       LeftOut::kBlankBesideOthers},
      {"a quote is an ordinary character",
       {"\"a", "b\""},
       "\"a b\"\r",
       2,
       LeftOut::kNone},
      // A CR would end the DOS tail inside the argument.
      {"a carriage return",
       {"in.txt", "out\r.txt"},
       "in.txt\r",
       1,
       LeftOut::kCarriageReturn},
      {"a carriage return alone",
       {"in.txt", "\r", "out.txt"},
       "in.txt\r",
       1,
       LeftOut::kCarriageReturn},
      // 126 bytes fit; one more ends the tail before the argument.
      {"exactly the limit",
       {a60, b65},
       a60 + " " + b65 + "\r",
       2,
       LeftOut::kNone},
      {"one byte over", {a60, b65 + "b"}, a60 + "\r", 1, LeftOut::kDoesNotFit},
      {"nothing after the argument left out",
       {a60, b65 + "b", "c"},
       a60 + "\r",
       1,
       LeftOut::kDoesNotFit},
      {"a first argument too long",
       {std::string(127, 'a'), "x"},
       "\r",
       0,
       LeftOut::kDoesNotFit},
  };
  for (const Case& c : cases) {
    // The rows share one test, so the name in the trace tells which of them failed.
    SCOPED_TRACE(c.name);
    const HostCommandTail made = Make(c.args);
    EXPECT_EQ(made.tail, c.tail);
    EXPECT_EQ(made.kept, c.kept);
    EXPECT_EQ(made.why, c.why);
  }
}

}  // namespace
}  // namespace platform::posix
