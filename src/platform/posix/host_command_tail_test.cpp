#include "platform/posix/host_command_tail.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform::posix {
namespace {

std::string Join(const std::vector<std::string>& args) {
  std::vector<const char*> argv = {"drovalin"};
  for (const std::string& a : args) argv.push_back(a.c_str());
  return JoinCommandTail(static_cast<int>(argv.size()), argv.data());
}

TEST(HostCommandTailTest, ArgumentsAsTypedOnDos) {
  const std::string a60(60, 'a');
  const std::string b65(65, 'b');
  struct Case {
    std::string name;
    std::vector<std::string> args;
    std::string tail;
  };
  const std::vector<Case> cases = {
      {"none", {}, "\r"},
      {"plain names", {"in.txt", "out.txt"}, "in.txt out.txt\r"},
      {"a space", {"my report.txt", "out.txt"}, "\"my report.txt\" out.txt\r"},
      {"a tab", {"a\tb"}, "\"a\tb\"\r"},
      {"a leading blank", {" in.txt"}, "\" in.txt\"\r"},
      {"a quote and a space", {"a\" b"}, "\"a\" b\"\r"},
      {"blanks only stay blanks", {" ", "\t", "in.txt"}, "  \t in.txt\r"},
      {"an empty argument", {"", "x"}, " x\r"},
      // 126 bytes fit; one more ends the tail before the argument.
      {"exactly the limit", {a60, b65}, a60 + " " + b65 + "\r"},
      {"one byte over", {a60, b65 + "b"}, a60 + "\r"},
      {"nothing after a cut", {a60, b65 + "b", "c"}, a60 + "\r"},
      {"quotes count", {a60, std::string(62, 'b') + " x"}, a60 + "\r"},
      {"a first argument too long", {std::string(127, 'a'), "x"}, "\r"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Join(c.args), c.tail) << c.name;
  }
}

}  // namespace
}  // namespace platform::posix
