// Console lines: the destination chosen once at start (the screen when
// standard output is the console device, otherwise the standard-output
// stream), the width check, and the end of line.
#ifndef DROVALIN_TEXTIO_CONSOLE_CONSOLE_H_
#define DROVALIN_TEXTIO_CONSOLE_CONSOLE_H_

#include <cstddef>
#include <memory>
#include <string_view>

#include "platform/platform.h"
#include "textio/console/console_sink.h"
#include "textio/console/console_stream.h"

namespace textio {

class Screen;

class Console {
 public:
  explicit Console(platform::Platform& platform);
  ~Console();

  // Decides the destination, and prepares the screen when it is the
  // destination; once, before the main sequence runs.
  void StartUp();

  // Writes a line: the width check, the text, the end of line. Never fails.
  // `plain`: no byte of the text is below 1Bh.
  void WriteLine(std::string_view text, bool plain = false) {
    if (stream_ != nullptr) {
      stream_->PutLine(text, plain);
    } else {
      sink_->PutLine(text, plain);
    }
  }
  // Console lines one after another, each plain and each followed by CR LF
  // in `lines`: what a WriteLine of each gives, in one call to the host
  // where it takes them so.
  void WriteLines(std::string_view lines) {
    if (stream_ == nullptr || !stream_->PutLinesWhole(lines)) {
      WriteEachLine(lines);
    }
  }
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
  void WriteEachLine(std::string_view lines);

  platform::Platform& platform_;
  std::unique_ptr<ConsoleSink> sink_;
  Screen* screen_ = nullptr;         // sink_, when that is the screen
  ConsoleStream* stream_ = nullptr;  // sink_, when that is the stream
  bool stdin_console_ = false;
  bool stdout_console_ = false;
};

}  // namespace textio

#endif  // DROVALIN_TEXTIO_CONSOLE_CONSOLE_H_
