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
    if (c.action != Action::kHelp && c.action != Action::kVersion) {
      EXPECT_EQ(line.words, c.words);
    }
  }
  // A usage error names the word it did not take.
  const std::vector<std::pair<std::vector<std::string>, std::string>> bad = {
      {{"--bogus"}, "--bogus"},    {{"--run", "--dry", "in"}, "--dry"},
      {{"--RUN", "in"}, "--RUN"},  {{"-run", "in"}, "-run"},
      {{"-x", "in", "out"}, "-x"}, {{"-hV"}, "-hV"},
  };
  for (const auto& [args, word] : bad) {
    SCOPED_TRACE(testing::PrintToString(args));
    const CommandLine line = Parse(args);
    EXPECT_EQ(line.action, Action::kUsageError);
    EXPECT_NE(line.error.find("option " + word + " "), std::string::npos);
  }
}

}  // namespace
}  // namespace check
