// drovalin.exe under wine: the end-to-end cases that hold on Windows too,
// with the same console bytes and folder contents as on Linux, and the
// cases where the command tail is DOS's own rather than Linux's one whole
// argument per name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drovalin_runner.h"
#include "portable_cases.h"
#include "wine_launcher.h"

namespace e2e {
namespace {

TEST(WineEndToEndTest, PortableCases) {
  test_support::ExpectEndToEnd(PortableCases(NewNames::kUpperCase),
                               wine::Launch(wine::ProgramOf("DROVALIN_EXE")));
}

// Components a name can hold any number of without growing its full name.
std::string Dots(int n) {
  std::string dots;
  for (int i = 0; i < n; ++i) dots += "./";
  return dots;
}

// The tail is the rest of the command line as typed, at most 126 bytes.
TEST(WineEndToEndTest, TheCommandTailAsTyped) {
  const std::string precious = "someone else's file\r\n";
  const std::vector<test_support::EndToEndCase> cases = {
      {"blanks inside one word of the test's are blanks typed",
       {{"in.txt", kReport}},
       {"in.txt   out.txt"},
       kShown,
       {{"in.txt", kReport}, {"OUT.TXT", kBody}}},
      {"quotes are characters of the names, which refuse them",
       {{"my", kReport}, {"report.txt", precious}},
       {"\"my", "report.txt\""},
       kInputRefused,
       {{"my", kReport}, {"report.txt", precious}}},
      // " in.txt ", 112 bytes of "./" and "out.tx" are the 126 bytes.
      {"a longer line is cut at 126 bytes, also inside a name",
       {{"in.txt", kReport}},
       {"in.txt", Dots(56) + "out.txt"},
       kShown,
       {{"in.txt", kReport}, {"OUT.TX", kBody}}},
  };
  test_support::ExpectEndToEnd(cases,
                               wine::Launch(wine::ProgramOf("DROVALIN_EXE")));
}

// The help points at the documents the zip holds, not at a manual page
// Windows has no reader for.
TEST(WineEndToEndTest, HelpNamesWhatTheZipHolds) {
  TempDir dir;
  const test_support::Ended ended = test_support::Run(
      wine::Launch(wine::ProgramOf("DROVALIN_EXE"))(dir.path(), {"--help"}));
  EXPECT_EQ(ended.status, 0);
  EXPECT_NE(ended.out.find("\nSee README.txt"), std::string::npos) << ended.out;
  EXPECT_EQ(ended.out.find("drovalin(1)"), std::string::npos) << ended.out;
}

}  // namespace
}  // namespace e2e
