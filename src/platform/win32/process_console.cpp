#include "platform/win32/process_console.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/win32/console_text.h"

namespace platform::win32 {

namespace {

constexpr std::size_t kBufferSize = 16 * 1024;

// How long a console read cut short waits for the control handler, which
// Windows starts on a thread of its own.
constexpr DWORD kBreakWaitMilliseconds = 500;

SRWLOCK lock = SRWLOCK_INIT;
bool installed = false;
HANDLE broken = nullptr;  // set once the control handler has run

HANDLE output = INVALID_HANDLE_VALUE;
bool output_is_console = false;
char buffer[kBufferSize];
std::size_t buffered = 0;

DWORD cooked_mode = 0;
int raw_handles = 0;

HANDLE cursor_output = INVALID_HANDLE_VALUE;
CONSOLE_CURSOR_INFO cursor_shown{};
bool cursor_hidden = false;

HANDLE vt_output = INVALID_HANDLE_VALUE;  // whose mode to put back
DWORD mode_before_vt = 0;
HANDLE vt_asked = INVALID_HANDLE_VALUE;  // the console last asked for VT
bool vt_taken = false;                   // and whether it takes it

HANDLE styled_output = INVALID_HANDLE_VALUE;  // whose attribute to put back
WORD plain_attributes = 0;
bool put_back_at_exit = false;

// The console's input mode, through a handle of its own: the handles that
// were put in raw mode may be closed by now.
void SetInputMode(DWORD mode) {
  const HANDLE input = ::CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE,
                                     nullptr, OPEN_EXISTING, 0, nullptr);
  if (input == INVALID_HANDLE_VALUE) return;
  ::SetConsoleMode(input, mode);
  ::CloseHandle(input);
}

// Writes out what standard output holds. Under the lock.
void WriteOut() {
  const char* p = buffer;
  std::size_t left = buffered;
  buffered = 0;
  if (output_is_console) {
    // A piece at a time, so that the handler's thread needs no memory.
    while (left > 0) {
      wchar_t glyphs[512];
      std::size_t n = 0;
      for (; n < sizeof glyphs / sizeof glyphs[0] && left > 0; ++n, --left) {
        glyphs[n] = ConsoleGlyph(*p++);
      }
      DWORD done = 0;
      if (!::WriteConsoleW(output, glyphs, static_cast<DWORD>(n), &done,
                           nullptr)) {
        return;
      }
    }
    return;
  }
  while (left > 0) {
    DWORD done = 0;
    if (!::WriteFile(output, p, static_cast<DWORD>(left), &done, nullptr) ||
        done == 0) {
      return;
    }
    p += done;
    left -= done;
  }
}

void AppendLocked(const char* data, std::size_t size_bytes) {
  while (size_bytes > 0) {
    if (buffered == kBufferSize) WriteOut();
    const std::size_t n = std::min(size_bytes, kBufferSize - buffered);
    std::memcpy(buffer + buffered, data, n);
    buffered += n;
    data += n;
    size_bytes -= n;
  }
}

void PutBackLocked() {
  WriteOut();
  if (raw_handles > 0) {
    SetInputMode(cooked_mode);
    raw_handles = 0;
  }
  if (cursor_hidden) {
    ::SetConsoleCursorInfo(cursor_output, &cursor_shown);
    cursor_hidden = false;
  }
  if (styled_output != INVALID_HANDLE_VALUE) {
    ::SetConsoleTextAttribute(styled_output, plain_attributes);
    styled_output = INVALID_HANDLE_VALUE;
  }
  if (vt_output != INVALID_HANDLE_VALUE) {
    ::SetConsoleMode(vt_output, mode_before_vt);
    vt_output = INVALID_HANDLE_VALUE;
  }
}

// Ctrl-C, Ctrl-Break, the console closed: the console is put back and
// standard output delivered; the lock stays taken, and Windows goes on to
// its default handler, which ends the process.
BOOL WINAPI OnControl(DWORD /*event*/) {
  ::AcquireSRWLockExclusive(&lock);
  if (broken != nullptr) ::SetEvent(broken);
  PutBackLocked();
  return FALSE;
}

// Whether a console in VT mode takes a colour sequence as one: some take
// the mode and show the sequence as text. What such a console took for
// text is blanked again, where the line was to begin.
bool TakesSequences(HANDLE out) {
  CONSOLE_SCREEN_BUFFER_INFO before;
  CONSOLE_SCREEN_BUFFER_INFO after;
  static constexpr wchar_t kReset[] = L"\x1b[0m";
  DWORD done = 0;
  if (!::GetConsoleScreenBufferInfo(out, &before) ||
      !::WriteConsoleW(out, kReset, 4, &done, nullptr) ||
      !::GetConsoleScreenBufferInfo(out, &after)) {
    return false;
  }
  const COORD at = before.dwCursorPosition;
  const COORD now = after.dwCursorPosition;
  if (now.X == at.X && now.Y == at.Y) return true;
  const DWORD cells =
      static_cast<DWORD>((now.Y - at.Y) * before.dwSize.X + (now.X - at.X));
  ::FillConsoleOutputCharacterW(out, L' ', cells, at, &done);
  ::FillConsoleOutputAttribute(out, before.wAttributes, cells, at, &done);
  ::SetConsoleCursorPosition(out, at);
  return false;
}

// Once, under the lock.
void InstallHandler() {
  if (installed) return;
  installed = true;
  broken = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ::SetConsoleCtrlHandler(OnControl, TRUE);
}

// A change that only the process's end undoes: the program's own end does
// not come for a companion's listing. After Ctrl-C the handler has put the
// console back already, and keeps the lock while Windows ends the process.
void PutBackAtExit() {
  InstallHandler();
  if (put_back_at_exit) return;
  put_back_at_exit = true;
  std::atexit([] {
    if (::WaitForSingleObject(broken, 0) != WAIT_OBJECT_0) {
      ProcessConsole::EndOfProgram();
    }
  });
}

}  // namespace

void ProcessConsole::Install(HANDLE out, bool out_is_console) {
  Hold hold;
  output = out;
  output_is_console = out_is_console;
  InstallHandler();
}

ProcessConsole::Hold::Hold() { ::AcquireSRWLockExclusive(&lock); }
ProcessConsole::Hold::~Hold() { ::ReleaseSRWLockExclusive(&lock); }

void ProcessConsole::Append(const char* data, std::size_t size_bytes) {
  Hold hold;
  AppendLocked(data, size_bytes);
}

void ProcessConsole::AppendLine(const char* data, std::size_t size_bytes) {
  Hold hold;
  AppendLocked(data, size_bytes);
  AppendLocked("\r\n", 2);
}

void ProcessConsole::Flush() {
  Hold hold;
  WriteOut();
}

bool ProcessConsole::EnterRawInput(HANDLE input) {
  Hold hold;
  if (raw_handles == 0) {
    DWORD mode = 0;
    if (!::GetConsoleMode(input, &mode)) return false;
    const DWORD raw =
        mode & ~static_cast<DWORD>(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT);
    if (!::SetConsoleMode(input, raw | ENABLE_PROCESSED_INPUT)) return false;
    cooked_mode = mode;
  }
  ++raw_handles;
  return true;
}

void ProcessConsole::LeaveRawInput() {
  Hold hold;
  if (raw_handles == 0) return;
  if (--raw_handles == 0) SetInputMode(cooked_mode);
}

void ProcessConsole::SetCursor(HANDLE out, const CONSOLE_CURSOR_INFO& info,
                               const CONSOLE_CURSOR_INFO& shown) {
  Hold hold;
  cursor_output = out;
  cursor_shown = shown;
  cursor_hidden = !info.bVisible;
  ::SetConsoleCursorInfo(out, &info);
}

bool ProcessConsole::TurnOnVirtualTerminal(HANDLE out) {
  Hold hold;
  if (vt_asked == out) return vt_taken;
  vt_asked = out;
  vt_taken = false;
  DWORD mode = 0;
  if (!::GetConsoleMode(out, &mode)) return false;
  if ((mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) == 0) {
    if (!::SetConsoleMode(out, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING))
      return false;
    vt_output = out;
    mode_before_vt = mode;
    PutBackAtExit();
  }
  vt_taken = TakesSequences(out);
  if (!vt_taken && vt_output == out) {
    ::SetConsoleMode(out, mode_before_vt);
    vt_output = INVALID_HANDLE_VALUE;
  }
  return vt_taken;
}

void ProcessConsole::SetTextAttribute(HANDLE out, WORD attributes) {
  Hold hold;
  if (styled_output != out) {
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!::GetConsoleScreenBufferInfo(out, &info)) return;
    styled_output = out;
    plain_attributes = info.wAttributes;
    PutBackAtExit();
  }
  ::SetConsoleTextAttribute(out, attributes);
}

WORD ProcessConsole::PlainAttributes(HANDLE out) {
  Hold hold;
  if (styled_output == out) return plain_attributes;
  CONSOLE_SCREEN_BUFFER_INFO info;
  return ::GetConsoleScreenBufferInfo(out, &info) ? info.wAttributes : 0x07;
}

void ProcessConsole::AwaitBreak() {
  if (broken != nullptr &&
      ::WaitForSingleObject(broken, kBreakWaitMilliseconds) == WAIT_OBJECT_0) {
    Hold hold;  // the handler keeps the lock: the process ends meanwhile
  }
}

void ProcessConsole::EndOfProgram() {
  Hold hold;
  PutBackLocked();
}

}  // namespace platform::win32
