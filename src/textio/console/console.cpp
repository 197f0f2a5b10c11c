/*
 * Picks the console's destination once in StartUp and sends later output there through sink_,
 * which owns it. One of screen_ and stream_ is also set, as a plain pointer to the same object.
 */
#include "textio/console/console.h"

#include "textio/console/console_stream.h"
#include "textio/console/screen.h"

namespace textio {

namespace {

constexpr int kDefaultWidth = 80;

bool IsConsole(const platform::DeviceInfo& info) {
  return info.character_device && (info.console_input || info.console_output);
}

}  // namespace

Console::Console(platform::Platform& platform) : platform_(platform) {}

Console::~Console() = default;

void Console::StartUp() {
  stdin_console_ = IsConsole(platform_.GetDeviceInfo(platform::kStdIn));
  stdout_console_ = IsConsole(platform_.GetDeviceInfo(platform::kStdOut));
  // Without a display, even console output falls back to the stream.
  platform::Display* display =
      stdout_console_ ? platform_.GetDisplay() : nullptr;
  if (display != nullptr) {
    auto screen = std::make_unique<Screen>(*display);
    screen->StartUp();
    screen_ = screen.get();
    sink_ = std::move(screen);
  } else {
    auto stream = std::make_unique<ConsoleStream>(platform_, kDefaultWidth);
    stream_ = stream.get();
    sink_ = std::move(stream);
  }
}

int Console::Width() const { return sink_ ? sink_->Width() : kDefaultWidth; }

// Every line must end in CR LF: "AB\r\nC\r\n" writes "AB", drops 4 bytes, writes "C", drops 3 and
// stops.
void Console::WriteEachLine(std::string_view lines) {
  while (lines.size() >= 2) {
    const std::size_t end = lines.find('\r');
    WriteLine(lines.substr(0, end), /*plain=*/true);
    lines.remove_prefix(end + 2);
  }
}

void Console::WriteText(std::string_view text) {
  if (!text.empty()) sink_->Put(text);
}

void Console::EndOfLine() { sink_->Put("\r"); }

void Console::End() {
  if (sink_) sink_->End();
}

}  // namespace textio
