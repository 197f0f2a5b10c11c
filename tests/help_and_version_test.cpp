// `--help` and `--version` answer only as the one word, and `--` ends the
// options only as the first word (the end-to-end table has its main road),
// each only when the working directory holds no entry of that name;
// otherwise they are file names, as every word was on DOS.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>
#include <string>
#include <vector>

#include "drovalin_runner.h"
#include "drovalin_version.h"

namespace e2e {
namespace {

using Files = std::map<std::string, std::string>;

const std::string kVersion = std::string("drovalin ") + DROVALIN_VERSION + "\n";
const std::string kHeading = "ABCDEF\r\nX\r\n";

TEST(HelpAndVersionTest, OnlyTheOneWordWithNoSuchFileAnswers) {
  struct Case {
    std::string name;
    Files before;
    std::vector<std::string> args;
    std::string out;  // empty: the help text
    Files after;
  };
  const std::vector<Case> cases = {
      {"version", {}, {"--version"}, kVersion, {}},
      {"help", {}, {"--help"}, "", {}},
      // A DOS user got the one-name run: a missing input shows a blank line.
      {"a file of that name in another case is read",
       {{"--HELP", kHeading}},
       {"--help"},
       "ABC\r\n",
       {{"--HELP", kHeading}}},
      {"a folder of that name is a name too",
       {{"--Version/", ""}},
       {"--version"},
       "\r\n",
       {{"--Version/", ""}}},
      {"with a second word both are names",
       {},
       {"--help", "out.txt"},
       "\r\n",
       {{"out.txt", "\r\n"}}},
      {"two options are two names",
       {},
       {"--version", "--help"},
       "\r\n",
       {{"--help", "\r\n"}}},
      {"upper case is a name", {}, {"--VERSION"}, "\r\n", {}},
      {"a single dash is a name", {}, {"-help"}, "\r\n", {}},
      {"after -- an option is a name", {}, {"--", "--help"}, "\r\n", {}},
      {"a file named -- is a name",
       {{"--", kHeading}},
       {"--", "out.txt"},
       "ABC\r\n",
       {{"--", kHeading}, {"out.txt", "ABC\r\n"}}},
      {"-- later is a name",
       {{"in.txt", kHeading}},
       {"in.txt", "--"},
       "ABC\r\n",
       {{"in.txt", kHeading}, {"--", "ABC\r\n"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    dir.Fill(c.before);
    const RunResult r = RunDrovalin(dir.path(), c.args);
    EXPECT_EQ(r.status, 0);
    if (c.out.empty()) {
      EXPECT_EQ(r.out.rfind("Usage: drovalin infile outfile\n", 0), 0u)
          << r.out;
      EXPECT_NE(r.out.find("drovalin-check"), std::string::npos);
      EXPECT_NE(r.out.find("drovalin(1)"), std::string::npos);
      EXPECT_EQ(r.out.find('\r'), std::string::npos);
    } else {
      EXPECT_EQ(r.out, c.out);
    }
    EXPECT_EQ(dir.Files(), c.after);
  }
}

}  // namespace
}  // namespace e2e
