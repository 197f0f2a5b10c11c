// The screen after a run, cell for cell: the cases the Linux build's screen
// tests run (screen_end_to_end_test.cpp), and those of them that the
// Windows build's run under wine too (tests/windows/). wine's console on a
// pseudo-terminal draws its own window from the terminal's top left cell,
// on what it takes to be a blank screen, so only the cases that start
// there compare (StartsBlankAtTheTopLeft); the README's "On Windows" says
// what wine cannot show.
#ifndef DROVALIN_TESTS_SCREEN_CASES_H_
#define DROVALIN_TESTS_SCREEN_CASES_H_

#include <map>
#include <string>
#include <vector>

#include "terminal_emulator.h"
#include "test_support/end_to_end_table.h"

namespace e2e {

struct ScreenCase {
  std::string name;
  int rows;
  int columns;
  std::string before;  // shown before the run
  std::string report;
  std::map<int, std::string> shown;  // row → text; every other row blank
  int cursor_row;
  int cursor_column;
  bool answer = true;  // the terminal answers the cursor query
  bool stdin_redirected = false;
  // The output file's name; a device name creates no file.
  std::string output = "out.txt";
};

// Moves the terminal's cursor.
std::string MoveTo(int row, int column);
// What earlier programs left: "old N" on every row in red, the pen still
// red, the cursor at (row, column).
std::string OldScreen(int rows, int row, int column);

std::vector<ScreenCase> ScreenCases();

// The terminal named as the output file (by a file name, or as the console
// device CONS:) while the console lines are on the screen: each file line is
// drawn by the screen below its console line.
ScreenCase TerminalAsOutput(const std::string& output);

bool StartsBlankAtTheTopLeft(const ScreenCase& c);

// Runs the case on a terminal of its size, the program started by
// `launcher` (none: the built drovalin), and compares every row, the
// colours of what the program drew, the cursor, and the terminal left
// usable. A run that the launcher's child says never reached the program
// (Child::never_started) is made again on a fresh terminal.
void ExpectScreenCase(const ScreenCase& c,
                      const test_support::Launcher& launcher = {});

// The cursor shown, the modes as they were, autowrap on and no scrolling
// region.
void ExpectTerminalUsable(Emulator& terminal, const TerminalRunResult& run);

}  // namespace e2e

#endif  // DROVALIN_TESTS_SCREEN_CASES_H_
