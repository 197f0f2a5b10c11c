// The standard-output stream as a console destination: the stream byte step.
#ifndef DROVALIN_TEXTIO_CONSOLE_CONSOLE_STREAM_H_
#define DROVALIN_TEXTIO_CONSOLE_CONSOLE_STREAM_H_

#include "platform/platform.h"
#include "textio/console/console_sink.h"

namespace textio {

class ConsoleStream final : public ConsoleSink {
 public:
  // drop_ff: the display is in a graphics mode, where FFh is dropped like 00h.
  // The bytes go to `handle`, standard output unless another is given.
  ConsoleStream(platform::Platform& platform, int width, bool drop_ff = false,
                platform::Handle handle = platform::kStdOut)
      : platform_(platform),
        width_(width),
        drop_ff_(drop_ff),
        handle_(handle) {}

  void Put(std::string_view bytes) override;
  // A plain line at column 1 goes to the host whole, without a look.
  void PutLine(std::string_view text, bool plain = false) override {
    if (plain && column_ == 1 && !drop_ff_ &&
        platform_.WriteWithLineEnd(handle_, text.data(), text.size())) {
      return;
    }
    PutLineLooking(text);
  }
  // Plain lines each followed by CR LF, at column 1: to the host whole, as
  // PutLine would give them one by one; false, with nothing written, when
  // the host does not take them so.
  bool PutLinesWhole(std::string_view lines) {
    return column_ == 1 && !drop_ff_ && lines.size() >= 2 &&
           platform_.WriteWithLineEnd(handle_, lines.data(), lines.size() - 2);
  }
  int Column() const override { return column_; }
  int Width() const override { return width_; }

 private:
  void PutLineLooking(std::string_view text);
  void Emit(const char* data, std::size_t size);

  platform::Platform& platform_;
  int width_;
  bool drop_ff_;
  platform::Handle handle_;
  int column_ = 1;
};

}  // namespace textio

#endif  // DROVALIN_TEXTIO_CONSOLE_CONSOLE_STREAM_H_
