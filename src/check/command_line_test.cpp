#include "check/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace check {
namespace {

CommandLine Parse(std::vector<std::string> args) {
  args.insert(args.begin(), "drovalin-check");
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  argv.push_back(nullptr);
  return ParseCommandLine(static_cast<int>(args.size()), argv.data());
}

// Options only before the words; "--" ends them; the words pass whole, also
// those that look like options once the words have begun.
TEST(CommandLineTest, OptionsThenWords) {
  struct Case {
    std::vector<std::string> args;
    Action action;
    std::vector<std::string> words;
  };
  const std::vector<Case> cases = {
      {{}, Action::kDryRun, {}},
      {{"in", "out"}, Action::kDryRun, {"in", "out"}},
      {{"--run", "in", "out"}, Action::kRun, {"in", "out"}},
      {{"in", "--run"}, Action::kDryRun, {"in", "--run"}},
      {{"--", "--run", "out"}, Action::kDryRun, {"--run", "out"}},
      {{"--run", "--", "--help"}, Action::kRun, {"--help"}},
      {{"--run", "--version"}, Action::kVersion, {}},
      {{"--version", "--help"}, Action::kHelp, {}},
      {{"-", "x"}, Action::kDryRun, {"-", "x"}},
      {{"-run", "x"}, Action::kDryRun, {"-run", "x"}},
      {{"--run", ""}, Action::kRun, {""}},
      {{"--"}, Action::kDryRun, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const CommandLine line = Parse(c.args);
    EXPECT_EQ(line.action, c.action);
    if (c.action != Action::kHelp && c.action != Action::kVersion) {
      EXPECT_EQ(line.words, c.words);
    }
  }
  for (const std::vector<std::string>& bad :
       {std::vector<std::string>{"--bogus"},
        std::vector<std::string>{"--run", "--dry", "in", "out"},
        std::vector<std::string>{"--RUN", "in"},
        std::vector<std::string>{"--json", "in", "out"},
        std::vector<std::string>{"--run", "--all", "in", "out"},
        std::vector<std::string>{"--show", "--run", "in", "out"},
        std::vector<std::string>{"--show", "--color=sometimes", "in"}}) {
    SCOPED_TRACE(testing::PrintToString(bad));
    const CommandLine line = Parse(bad);
    EXPECT_EQ(line.action, Action::kUsageError);
    EXPECT_FALSE(line.error.empty());
  }
}

// --show and the options that go with it, in any order before the words.
TEST(CommandLineTest, ShowOptions) {
  struct Case {
    std::vector<std::string> args;
    ShowOptions show;
  };
  const std::vector<Case> cases = {
      {{"--show", "in", "out"}, {}},
      {{"--json", "--show", "in", "out"}, {.json = true}},
      {{"--show", "--all", "--color=never", "in", "out"},
       {.all = true, .color = ColorWhen::kNever}},
      {{"--show", "--color", "in", "out"}, {.color = ColorWhen::kAlways}},
      {{"--color=always", "--color=auto", "--show", "in", "out"}, {}},
      {{"--show", "--", "--json", "out"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const CommandLine line = Parse(c.args);
    ASSERT_EQ(line.action, Action::kShow);
    EXPECT_EQ(line.show.json, c.show.json);
    EXPECT_EQ(line.show.all, c.show.all);
    EXPECT_EQ(line.show.color, c.show.color);
    EXPECT_EQ(line.words.back(), "out");
  }
}

}  // namespace
}  // namespace check
