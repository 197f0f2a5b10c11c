#include "platform/text_output.h"

#include <string>

#include "platform/win32/console_styles.h"
#include "platform/win32/process_console.h"
#include "platform/win32/windows_api.h"

namespace platform {

namespace {

using win32::ProcessConsole;

bool WriteCharacters(HANDLE console, const std::wstring& text) {
  DWORD written = 0;
  return ::WriteConsoleW(console, text.data(), static_cast<DWORD>(text.size()),
                         &written, nullptr) != 0;
}

}  // namespace

// The C runtime would hand a console the UTF-8 bytes, which it shows in its
// own code page, and the colour sequences, which it shows as text unless it
// is in VT mode: a console gets the characters instead, in VT mode when the
// text has colours and the console can take it, else in its attributes.
void WriteText(std::FILE* stream, std::string_view text) {
  const HANDLE console =
      ::GetStdHandle(stream == stderr ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  if ((stream != stdout && stream != stderr) ||
      !::GetConsoleMode(console, &mode)) {
    std::fwrite(text.data(), 1, text.size(), stream);
    return;
  }
  std::fflush(stream);
  const bool colours = text.find('\x1b') != std::string_view::npos;
  if (!colours || ProcessConsole::TurnOnVirtualTerminal(console)) {
    WriteCharacters(console, win32::ConsoleCharacters(text));
    return;
  }
  const WORD plain = ProcessConsole::PlainAttributes(console);
  WORD now = plain;
  for (const win32::StyledRun& run : win32::StyledRuns(text, plain)) {
    if (run.attributes != now) {
      ProcessConsole::SetTextAttribute(console, run.attributes);
      now = run.attributes;
    }
    WriteCharacters(console, run.text);
  }
  if (now != plain) ProcessConsole::SetTextAttribute(console, plain);
}

}  // namespace platform
