// A destination of console lines, the stream or the screen, and the width
// check both apply before a line.
#ifndef DROVALIN_TEXTIO_CONSOLE_CONSOLE_SINK_H_
#define DROVALIN_TEXTIO_CONSOLE_CONSOLE_SINK_H_

#include <cstddef>
#include <string_view>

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
  // line (CR), each through the byte step. `plain`: the caller knows that
  // no byte of the text is below 1Bh.
  virtual void PutLine(std::string_view text, bool /*plain*/ = false) {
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

}  // namespace textio

#endif  // DROVALIN_TEXTIO_CONSOLE_CONSOLE_SINK_H_
