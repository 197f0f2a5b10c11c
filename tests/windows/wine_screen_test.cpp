// drovalin.exe under wine at a console: wine gives a program a console only
// on a terminal, which it draws there. The screen cases that compare
// (screen_cases.h: those that start at the top left of a blank screen) give
// the same cells, colours and cursor as the Linux build's, and leave the
// terminal as usable.
#include <gtest/gtest.h>

#include "screen_cases.h"
#include "wine_launcher.h"

namespace e2e {
namespace {

TEST(WineScreenTest, ScreenAfterTheRun) {
  const test_support::Launcher launcher =
      wine::Launch(wine::ProgramOf("DROVALIN_EXE"));
  int compared = 0;
  for (const ScreenCase& c : ScreenCases()) {
    if (!StartsBlankAtTheTopLeft(c)) continue;
    ExpectScreenCase(c, launcher);
    ++compared;
  }
  EXPECT_GT(compared, 0);
}

}  // namespace
}  // namespace e2e
