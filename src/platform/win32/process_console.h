// What the process changed on the console, and what it holds for standard
// output, in one place: put back and delivered at the end of the program,
// and when Ctrl-C or Ctrl-Break ends it. Windows runs the control handler on
// a thread of its own, so every change goes through one lock; the handler
// keeps it, so that nothing is drawn or written after the console was put
// back, and lets Windows end the process as it does by default.
//
// drovalin-check's coloured listing changes the console too: its VT mode,
// turned on for the listing, or its text attribute where it has no VT mode.
// Both are put back at the end, when the process exits, and on Ctrl-C.
//
// Standard output is gathered in a buffer and written out when it fills,
// before the program reads anything that may wait or writes to a device,
// before the key wait, and at the end. To a console it goes as glyphs
// (AppendConsoleGlyphs); to a file or pipe as the bytes themselves, and a
// refusal is dropped: console lines never fail.
#ifndef DROVALIN_PLATFORM_WIN32_PROCESS_CONSOLE_H_
#define DROVALIN_PLATFORM_WIN32_PROCESS_CONSOLE_H_

#include <cstddef>

#include "platform/win32/windows_api.h"

namespace platform::win32 {

class ProcessConsole {
 public:
  // Installs the control handler, once; `output` is standard output.
  static void Install(HANDLE output, bool output_is_console);

  // Held while the console or standard output is changed: after Ctrl-C a
  // holder waits until the process ends.
  class Hold {
   public:
    Hold();
    ~Hold();
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
  };

  static void Append(const char* data, std::size_t size_bytes);
  // The bytes and CR LF.
  static void AppendLine(const char* data, std::size_t size_bytes);
  static void Flush();

  // Raw mode of the console's input: line editing and echo off, Ctrl-C
  // still a break. The first handle saves the console's mode, the last one
  // to leave puts it back.
  static bool EnterRawInput(HANDLE input);
  static void LeaveRawInput();

  // Sets the console's cursor; while it is hidden, `shown` is how it is put
  // back.
  static void SetCursor(HANDLE output, const CONSOLE_CURSOR_INFO& info,
                        const CONSOLE_CURSOR_INFO& shown);

  // Turns VT processing on for a console's output, once; false when the
  // console has none, or shows a colour sequence as text in it.
  static bool TurnOnVirtualTerminal(HANDLE output);
  // Sets the attribute text is written in; the console's own comes back.
  static void SetTextAttribute(HANDLE output, WORD attributes);
  // The console's own attribute, as it was before the first change.
  static WORD PlainAttributes(HANDLE output);

  // After a console read that Ctrl-C or Ctrl-Break may have cut short: waits
  // a moment for the control handler, and when it came, until the process
  // ends, so that nothing more of the run happens after the break.
  static void AwaitBreak();

  // Everything delivered, the console as it was.
  static void EndOfProgram();
};

}  // namespace platform::win32

#endif  // DROVALIN_PLATFORM_WIN32_PROCESS_CONSOLE_H_
