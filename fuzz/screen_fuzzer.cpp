// Console lines on the fake display, at widths 1 to 255: whatever the bytes,
// every call stays inside the display (the fake throws otherwise), the
// cursor stays inside the window or in its pending wrap, the bottom row is
// never written, and every line ends.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "platform/fake/fake_platform.h"
#include "textio/console/console.h"
#include "textio/console/screen.h"

// Four bytes set the display up: its width, its height, the start cursor's
// row and column; the rest are console lines, each ended by a 00h 00h.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size < 4 || size > 20000) return 0;
  const int columns = 1 + data[0] % 255;
  const int rows = 2 + data[1] % 49;
  const int row = 1 + data[2] % rows;
  const int column = 1 + data[3] % columns;
  const std::string_view text(reinterpret_cast<const char*>(data + 4),
                              size - 4);

  platform::fake::FakePlatform fake;
  fake.SetStdoutConsole(true);
  platform::fake::FakeDisplay& display = fake.AddDisplay(columns, rows);
  display.SetCursor(row, column);
  display.Fill(rows, "bottom row", 0x1F);
  const std::string bottom = display.Text(rows);
  textio::Console console(fake);
  console.StartUp();
  const textio::Screen* screen = console.screen();
  FUZZ_CHECK(screen != nullptr);

  std::size_t from = 0;
  while (from <= text.size()) {
    std::size_t end = text.find(std::string_view("\0\0", 2), from);
    if (end == std::string_view::npos) end = text.size();
    console.WriteLine(text.substr(from, end - from));
    FUZZ_CHECK(screen->Row() >= 1 && screen->Row() < rows);
    FUZZ_CHECK(screen->Column() >= 1 && screen->Column() <= columns + 1);
    from = end + 2;
  }
  FUZZ_CHECK(display.Text(rows) == bottom);
  FUZZ_CHECK(display.At(rows, 1).attribute == 0x1F);
  console.End();
  FUZZ_CHECK(display.cursor_visible());
  return 0;
}
