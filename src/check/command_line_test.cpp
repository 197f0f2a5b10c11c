/*
 * Checks ParseCommandLine through two tables: which action and words come out of a list of
 * arguments, and which options of --show are set. Parse turns each row into the argc and argv of a
 * real start, and SCOPED_TRACE puts the row's arguments in front of any mismatch. The rejected
 * lines have a table of their own, matched on part of the error text.
 */
#include "check/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace check {
namespace {

// `args` is taken by value so that the program's name can go in front. The pointers in `argv`
// borrow from those strings, so they are gathered only after the insert, which may move them. The
// closing null is not counted: {"in", "out"} gives argc 3 and four pointers.
CommandLine Parse(std::vector<std::string> args) {
  args.insert(args.begin(), "drovalin-check");
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  argv.push_back(nullptr);
  return ParseCommandLine(static_cast<int>(args.size()), argv.data());
}

// Options only before the words; "--" ends them; the words pass whole, also
// those that look like options once the words have begun. Help outranks
// the version, which outranks the runs.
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
      {{"in", "-h"}, Action::kDryRun, {"in", "-h"}},
      {{"--", "--run", "out"}, Action::kDryRun, {"--run", "out"}},
      {{"--", "-h"}, Action::kDryRun, {"-h"}},
      {{"--run", "--", "--help"}, Action::kRun, {"--help"}},
      {{"--run", "--version"}, Action::kVersion, {}},
      {{"--version", "--help"}, Action::kHelp, {}},
      {{"-V", "--run"}, Action::kVersion, {}},
      {{"-h"}, Action::kHelp, {}},
      {{"-", "x"}, Action::kDryRun, {"-", "x"}},
      {{"--run", ""}, Action::kRun, {""}},
      {{"--"}, Action::kDryRun, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const CommandLine line = Parse(c.args);
    EXPECT_EQ(line.action, c.action);
    // For help and version the words are not compared, so the empty lists in those rows promise
    // nothing about them.
    if (c.action != Action::kHelp && c.action != Action::kVersion) {
      EXPECT_EQ(line.words, c.words);
    }
  }
  // A usage error names the word it did not take.
  const std::vector<std::pair<std::vector<std::string>, std::string>> bad = {
      {{"--bogus"}, "option --bogus "},
      {{"--run", "--dry", "in"}, "option --dry "},
      {{"--RUN", "in"}, "option --RUN "},
      {{"-run", "in"}, "option -run "},
      {{"-x", "in", "out"}, "option -x "},
      {{"-hV"}, "option -hV "},
      {{"--json", "in", "out"}, "--json, --all and --color go with --show"},
      {{"--run", "--all", "in", "out"}, "go with --show"},
      {{"--show", "--run", "in", "out"}, "does not go with --run"},
      {{"--show", "--color=sometimes", "in"}, "not \"sometimes\""},
  };
  // Part of the message is enough. The blank that ends "option -hV " makes the whole word count: a
  // message naming only "-h" would not match, and short options are thus shown not to combine.
  for (const auto& [args, words] : bad) {
    SCOPED_TRACE(testing::PrintToString(args));
    const CommandLine line = Parse(args);
    EXPECT_EQ(line.action, Action::kUsageError);
    EXPECT_NE(line.error.find(words), std::string::npos) << line.error;
  }
}

// --show and the options that go with it, in any order before the words.
TEST(CommandLineTest, ShowOptions) {
  struct Case {
    std::vector<std::string> args;
    ShowOptions show;
  };
  // A row states only what differs from the defaults of ShowOptions. In the row with two --color
  // options the later one holds, so "always" leaves no mark; in the last row "--" makes --json a
  // word, and json stays false.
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
    // An assertion, not an expectation: a line parsed as anything but kShow may have no words, and
    // back() on an empty vector is undefined. It also ends the test at the first such row.
    ASSERT_EQ(line.action, Action::kShow);
    EXPECT_EQ(line.show.json, c.show.json);
    EXPECT_EQ(line.show.all, c.show.all);
    EXPECT_EQ(line.show.color, c.show.color);
    EXPECT_EQ(line.words.back(), "out");
  }
}

}  // namespace
}  // namespace check
