// Console lines: the destination chosen once at start (the screen when
// standard output is the console device, otherwise the standard-output
// stream), the width check, and the end of line.
#ifndef DROVALIN_TEXTIO_CONSOLE_H_
#define DROVALIN_TEXTIO_CONSOLE_H_

#include <cstddef>
#include <memory>
#include <string_view>

#include "platform/platform.h"

namespace textio {

// The width check of writing a line: whether a text fits in the rest of a
// row `width` columns wide of which `used` are taken. An empty row takes any
// text; a text of 256 bytes or more fits nowhere else.
bool FitsInRow(int used, int width, std::size_t text_size);

// A destination of console lines: the stream or the screen. Put sends bytes
// through the destination's byte step.
class ConsoleSink {
 public:
  virtual ~ConsoleSink() = default;
  virtual void Put(std::string_view bytes) = 0;
  // A whole line: catching up, the width check, its bytes, then the end of
  // line (CR), each through the byte step.
  virtual void PutLine(std::string_view text) {
    CatchUp();
    if (!FitsInRow(Column() - 1, Width(), text.size())) Put("\r");
    if (!text.empty()) Put(text);
    Put("\r");
  }
  virtual int Column() const = 0;  // counted from 1
  virtual int Width() const = 0;   // the screen's column count
  virtual void End() {}            // at the end of the program
  // Before a line: a destination that others had meanwhile (a stopped job
  // continued) starts again where they left it.
  virtual void CatchUp() {}
};

class Screen;

class Console {
 public:
  explicit Console(platform::Platform& platform);
  ~Console();

  // Decides the destination, and prepares the screen when it is the
  // destination; once, before the main sequence runs.
  void StartUp();

  // Writes a line: the width check, the text, the end of line. Never fails.
  void WriteLine(std::string_view text);
  // The pieces of a line, for the unhandled-failure report.
  void WriteText(std::string_view text);
  void EndOfLine();

  // The screen's column count.
  int Width() const;

  // Standard input and standard output were both the console at start.
  bool AtConsole() const { return stdin_console_ && stdout_console_; }

  void End();

  // The screen, when it is the destination; nullptr otherwise. Whatever else
  // writes to the screen goes through it, so that it shares its cursor.
  Screen* screen() { return screen_; }

 private:
  platform::Platform& platform_;
  std::unique_ptr<ConsoleSink> sink_;
  Screen* screen_ = nullptr;  // sink_, when that is the screen
  bool stdin_console_ = false;
  bool stdout_console_ = false;
};

}  // namespace textio

#endif  // DROVALIN_TEXTIO_CONSOLE_H_
