#include "platform/win32/win32_platform.h"

#include <algorithm>
#include <limits>

#include "platform/win32/console_text.h"
#include "platform/win32/dos_devices.h"
#include "platform/win32/error_condition.h"
#include "platform/win32/host_command_tail.h"
#include "platform/win32/host_lookup.h"
#include "platform/win32/process_console.h"

namespace platform::win32 {

namespace {

constexpr Handle kFirstHandle = 5;  // after the standard ones, as on DOS
constexpr int kConsoleColors = 16;

constexpr DWORD kStandard[] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE,
                               STD_ERROR_HANDLE};

DWORD Chunk(std::size_t size_bytes) {
  return static_cast<DWORD>(
      std::min<std::size_t>(size_bytes, std::numeric_limits<DWORD>::max()));
}

bool IsClosed(HANDLE handle) {
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return true;
  ::SetLastError(NO_ERROR);
  return ::GetFileType(handle) == FILE_TYPE_UNKNOWN &&
         ::GetLastError() != NO_ERROR;
}

// A key that makes no character alone.
bool IsModifier(WORD key) {
  switch (key) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_CAPITAL:
    case VK_NUMLOCK:
    case VK_SCROLL:
    case VK_LWIN:
    case VK_RWIN:
      return true;
    default:
      return false;
  }
}

BYTE ParityOf(char parity) {
  switch (parity) {
    case 'E':
      return EVENPARITY;
    case 'O':
      return ODDPARITY;
    case 'S':
      return SPACEPARITY;
    case 'M':
      return MARKPARITY;
    default:
      return NOPARITY;
  }
}

}  // namespace

Win32Platform::Win32Platform(const wchar_t* command_line, int own_words)
    : command_tail_(MakeCommandTail(
          command_line != nullptr ? command_line : ::GetCommandLineW(),
          own_words)),
      handles_(kFirstHandle) {
  for (int i = 0; i < 3; ++i) {
    handles_[i] = Describe(::GetStdHandle(kStandard[i]), false);
  }
}

// Also when the program leaves by another way than its end.
Win32Platform::~Win32Platform() {
  Terminate(0);
  for (const OpenHandle& open : handles_) {
    if (open.owned && open.handle != INVALID_HANDLE_VALUE) {
      ::CloseHandle(open.handle);
    }
  }
}

void Win32Platform::Start() {
  // A failing drive or device answers the call that met it, with no dialog.
  ::SetErrorMode(::GetErrorMode() | SEM_FAILCRITICALERRORS |
                 SEM_NOOPENFILEERRORBOX);
  // A standard handle closed at start is the null device.
  for (int i = 0; i < 3; ++i) {
    if (IsClosed(::GetStdHandle(kStandard[i]))) {
      const HANDLE null =
          ::CreateFileW(L"NUL", i == 0 ? GENERIC_READ : GENERIC_WRITE,
                        kDosSharing, nullptr, OPEN_EXISTING, 0, nullptr);
      if (null != INVALID_HANDLE_VALUE) ::SetStdHandle(kStandard[i], null);
    }
    handles_[i] = Describe(::GetStdHandle(kStandard[i]), false);
  }
  stdout_console_ = handles_[kStdOut].console_output;
  ProcessConsole::Install(handles_[kStdOut].handle, stdout_console_);
  started_ = true;
}

// Everything written is delivered, and the console is as it was.
void Win32Platform::Terminate(int /*exit_status*/) {
  if (started_) ProcessConsole::EndOfProgram();
}

Win32Platform::OpenHandle Win32Platform::Describe(HANDLE handle, bool owned) {
  OpenHandle open;
  if (handle == nullptr) return open;  // no standard handle at all
  open.handle = handle;
  open.owned = owned;
  switch (::GetFileType(handle)) {
    case FILE_TYPE_DISK:
      open.kind = Kind::kDisk;
      return open;
    case FILE_TYPE_PIPE:
      open.kind = Kind::kPipe;
      return open;
    default:
      open.kind = Kind::kCharacter;
      break;
  }
  DWORD mode = 0;
  if (::GetConsoleMode(handle, &mode)) {
    open.device = DeviceNumber(L"CONIN$");
    // Only the console's input has events to count.
    DWORD events = 0;
    if (::GetNumberOfConsoleInputEvents(handle, &events)) {
      open.console_input = true;
    } else {
      open.console_output = true;
    }
  }
  return open;
}

Win32Platform::OpenHandle* Win32Platform::Find(Handle handle) {
  if (handle < 0 || static_cast<std::size_t>(handle) >= handles_.size())
    return nullptr;
  OpenHandle& open = handles_[static_cast<std::size_t>(handle)];
  return open.handle == INVALID_HANDLE_VALUE ? nullptr : &open;
}

Handle Win32Platform::Add(const OpenHandle& open) {
  for (std::size_t i = kFirstHandle; i < handles_.size(); ++i) {
    if (handles_[i].handle == INVALID_HANDLE_VALUE) {
      handles_[i] = open;
      return static_cast<Handle>(i);
    }
  }
  handles_.push_back(open);
  return static_cast<Handle>(handles_.size() - 1);
}

Condition Win32Platform::OpenHostPath(const std::wstring& path, Access access,
                                      DWORD disposition, bool device,
                                      Handle* handle) {
  const Opening opening = OpeningOf(path.c_str(), access, device);
  const HANDLE h =
      ::CreateFileW(path.c_str(), opening.rights, opening.share, nullptr,
                    disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return LastErrorCondition({.device = device});
  OpenHandle open = Describe(h, true);
  if (device) open.device = DeviceNumber(path.c_str());
  *handle = Add(open);
  return Condition::kOk;
}

// What the rules decided (host_lookup.h), which LookUp foresees.
Condition Win32Platform::Carry(const Aim& aim, Access access, Handle* handle) {
  switch (aim.way) {
    case Way::kRefused:
      return aim.refusal;
    case Way::kDevice:
      return OpenHostPath(aim.device, access, OPEN_EXISTING, true, handle);
    case Way::kOpen:
      return OpenHostPath(aim.name.path, access, OPEN_EXISTING, false, handle);
    case Way::kCreate:
      return OpenHostPath(aim.name.path, Access::kWrite, CREATE_ALWAYS, false,
                          handle);
  }
  return Condition::kUnknownReason;
}

Condition Win32Platform::Open(const std::string& full_name, Access access,
                              Handle* handle) {
  return Carry(AimToOpen(names_, full_name, access), access, handle);
}

// Normal attributes; an existing file is emptied.
Condition Win32Platform::Create(const std::string& full_name, Handle* handle) {
  return Carry(AimToCreate(names_, full_name), Access::kWrite, handle);
}

Condition Win32Platform::Close(Handle handle) {
  OpenHandle* open = Find(handle);
  if (open == nullptr || !open->owned) return Condition::kUnknownReason;
  if (open->raw) ProcessConsole::LeaveRawInput();
  const HANDLE h = open->handle;
  *open = OpenHandle{};
  // Bytes the host still held may find no room only now.
  if (!::CloseHandle(h)) return LastErrorCondition({.data = true});
  return Condition::kOk;
}

Condition Win32Platform::Read(Handle handle, char* data, std::size_t size_bytes,
                              std::size_t* got) {
  *got = 0;
  OpenHandle* open = Find(handle);
  if (open == nullptr) return Condition::kUnknownReason;
  // Someone may have to answer what the program wrote before.
  if (open->kind != Kind::kDisk) ProcessConsole::Flush();
  if (open->console_input) return ReadFromConsole(*open, data, size_bytes, got);
  DWORD n = 0;
  if (!::ReadFile(open->handle, data, Chunk(size_bytes), &n, nullptr)) {
    // A pipe whose writer has gone has no more data.
    const DWORD error = ::GetLastError();
    if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF)
      return Condition::kOk;
    return ConditionFromError(error);
  }
  *got = n;
  return Condition::kOk;
}

// Keys come as text; the program gets their code page 437 bytes.
Condition Win32Platform::ReadFromConsole(const OpenHandle& open, char* data,
                                         std::size_t size_bytes,
                                         std::size_t* got) {
  std::wstring keys(std::max<std::size_t>(size_bytes, 1), L'\0');
  DWORD n = 0;
  if (!::ReadConsoleW(open.handle, keys.data(), Chunk(size_bytes), &n,
                      nullptr)) {
    return LastErrorCondition();
  }
  // Ctrl-C and Ctrl-Break end a read with no keys, and the program.
  if (n == 0) ProcessConsole::AwaitBreak();
  keys.resize(n);
  const std::string bytes = TextBytes(keys);
  *got = std::min(bytes.size(), size_bytes);
  std::copy_n(bytes.data(), *got, data);
  return Condition::kOk;
}

Condition Win32Platform::Write(Handle handle, const char* data,
                               std::size_t size_bytes, std::size_t* written) {
  *written = 0;
  if (handle == kStdOut) {
    ProcessConsole::Append(data, size_bytes);
    *written = size_bytes;
    return Condition::kOk;
  }
  OpenHandle* open = Find(handle);
  if (open == nullptr) return Condition::kUnknownReason;
  if (open->kind == Kind::kDisk) {
    // The zero-byte write cuts the file at its position.
    if (size_bytes == 0) {
      return ::SetEndOfFile(open->handle) ? Condition::kOk
                                          : LastErrorCondition({.data = true});
    }
    DWORD n = 0;
    const BOOL ok =
        ::WriteFile(open->handle, data, Chunk(size_bytes), &n, nullptr);
    *written = n;
    if (ok) return Condition::kOk;
    // A full disk shows as a short write.
    const DWORD error = ::GetLastError();
    if (IsFullDisk(error)) return Condition::kOk;
    return ConditionFromError(error, {.data = true});
  }
  if (size_bytes == 0) return Condition::kOk;
  // A device or a pipe hands the bytes on at once, after what standard
  // output holds.
  ProcessConsole::Flush();
  if (open->console_output)
    return WriteToConsole(*open, data, size_bytes, written);
  DWORD n = 0;
  if (!::WriteFile(open->handle, data, Chunk(size_bytes), &n, nullptr)) {
    *written = n;
    return ConditionFromError(::GetLastError(), {.data = true});
  }
  *written = n;
  return Condition::kOk;
}

// The console shows each byte as its glyph.
Condition Win32Platform::WriteToConsole(const OpenHandle& open,
                                        const char* data,
                                        std::size_t size_bytes,
                                        std::size_t* written) {
  std::wstring glyphs;
  AppendConsoleGlyphs(glyphs, std::string_view(data, size_bytes));
  DWORD n = 0;
  if (!::WriteConsoleW(open.handle, glyphs.data(), Chunk(glyphs.size()), &n,
                       nullptr)) {
    return LastErrorCondition({.data = true});
  }
  *written = n;  // one glyph a byte
  return Condition::kOk;
}

// Standard output gathered for a file or pipe; a console gets its glyphs
// through Write.
bool Win32Platform::WriteWithLineEnd(Handle handle, const char* data,
                                     std::size_t size_bytes) {
  if (handle != kStdOut || stdout_console_) return false;
  ProcessConsole::AppendLine(data, size_bytes);
  return true;
}

DeviceInfo Win32Platform::GetDeviceInfo(Handle handle) {
  DeviceInfo info;
  const OpenHandle* open = Find(handle);
  if (open == nullptr) return info;
  info.character_device = open->kind == Kind::kCharacter;
  info.console_input = open->console_input;
  info.console_output = open->console_output;
  // A process has one console: its output is what the screen draws on.
  info.display_terminal = open->console_output && stdout_console_;
  return info;
}

// Only the console's input has a mode to leave: its output shows every byte
// as a glyph anyway, and ports pass every byte as they are.
Condition Win32Platform::SetRawMode(Handle handle) {
  OpenHandle* open = Find(handle);
  if (open == nullptr) return Condition::kUnknownReason;
  if (open->console_input && !open->raw) {
    if (!ProcessConsole::EnterRawInput(open->handle))
      return LastErrorCondition();
    open->raw = true;
  }
  return Condition::kOk;
}

Condition Win32Platform::Identify(const std::string& full_name,
                                  FileIdentity* identity) {
  return IdentifyName(names_, full_name, identity);
}

Condition Win32Platform::IdentifyHandle(Handle handle, FileIdentity* identity) {
  const OpenHandle* open = Find(handle);
  if (open == nullptr) return Condition::kUnknownReason;
  return IdentityOf(*open, identity);
}

// A disk file is its volume and its index there; a pipe has no identity; a
// device is the one of DOS's list it was opened as (0 for one the program
// was handed).
Condition Win32Platform::IdentityOf(const OpenHandle& open,
                                    FileIdentity* identity) {
  if (open.kind == Kind::kCharacter) {
    *identity = FileIdentity{0, static_cast<std::uint64_t>(open.device), true};
    return Condition::kOk;
  }
  if (open.kind == Kind::kPipe) return Condition::kUnknownReason;
  BY_HANDLE_FILE_INFORMATION info;
  if (!::GetFileInformationByHandle(open.handle, &info))
    return LastErrorCondition();
  *identity = IdentityOfFile(info);
  return Condition::kOk;
}

HostEntry Win32Platform::LookUp(const std::string& full_name) {
  return LookUpName(names_, full_name);
}

HostEntry Win32Platform::LookUpDevice(DeviceUnit unit) {
  return LookUpUnit(unit);
}

Condition Win32Platform::OpenDevice(DeviceUnit unit, Access access,
                                    Handle* handle) {
  return Carry(AimToOpenUnit(unit, access), access, handle);
}

// Every byte passes; a read waits until the bytes asked for have come.
Condition Win32Platform::SetUpSerialPort(Handle handle,
                                         const SerialSettings& settings) {
  const OpenHandle* open = Find(handle);
  if (open == nullptr) return Condition::kUnknownReason;
  DCB dcb{};
  dcb.DCBlength = sizeof dcb;
  if (!::GetCommState(open->handle, &dcb)) return LastErrorCondition();
  dcb.BaudRate = static_cast<DWORD>(settings.speed);
  dcb.ByteSize = static_cast<BYTE>(settings.data_bits);
  dcb.Parity = ParityOf(settings.parity);
  dcb.StopBits = settings.stop_bits == 2 ? TWOSTOPBITS : ONESTOPBIT;
  dcb.fBinary = TRUE;
  dcb.fParity = dcb.Parity != NOPARITY;
  dcb.fOutxCtsFlow = FALSE;
  dcb.fOutxDsrFlow = FALSE;
  dcb.fOutX = FALSE;
  dcb.fInX = FALSE;
  dcb.fNull = FALSE;
  dcb.fDtrControl = DTR_CONTROL_ENABLE;
  dcb.fRtsControl = RTS_CONTROL_ENABLE;
  if (!::SetCommState(open->handle, &dcb)) return LastErrorCondition();
  COMMTIMEOUTS timeouts{};
  if (!::SetCommTimeouts(open->handle, &timeouts)) return LastErrorCondition();
  return Condition::kOk;
}

// A current folder with no drive letter (a network path) leaves the program
// no drive it can name: '?' is none, and every name on it is refused.
char Win32Platform::CurrentDrive() {
  wchar_t folder[MAX_PATH + 1];
  const DWORD n = ::GetCurrentDirectoryW(MAX_PATH + 1, folder);
  std::wstring path;
  if (n > MAX_PATH) {
    path.resize(n);
    path.resize(::GetCurrentDirectoryW(n, path.data()));
  } else {
    path.assign(folder, n);
  }
  if (path.size() < 2 || path[1] != L':') return '?';
  const wchar_t d = path[0];
  if (d >= L'a' && d <= L'z') return static_cast<char>(d - L'a' + 'A');
  if (d >= L'A' && d <= L'Z') return static_cast<char>(d);
  return '?';
}

Condition Win32Platform::CurrentDirectory(char drive, std::string* path) {
  return names_.CurrentDirectory(drive, path);
}

void Win32Platform::AwaitKey(int pause_milliseconds) {
  ProcessConsole::Flush();
  ::Sleep(static_cast<DWORD>(std::max(pause_milliseconds, 0)));
  const OpenHandle* in = Find(kStdIn);
  if (in == nullptr) return;
  if (!in->console_input) {
    char key;
    DWORD n = 0;
    ::ReadFile(in->handle, &key, 1, &n, nullptr);
    return;
  }
  // The keys typed ahead are dropped; then one key press, not a key let go
  // and not a shift key alone.
  ::FlushConsoleInputBuffer(in->handle);
  for (;;) {
    INPUT_RECORD record;
    DWORD n = 0;
    if (!::ReadConsoleInputW(in->handle, &record, 1, &n) || n == 0) return;
    if (record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown &&
        !IsModifier(record.Event.KeyEvent.wVirtualKeyCode)) {
      return;
    }
  }
}

// A console shows the colours of the usual sequences in VT mode and else in
// its own attributes (text_output.h), 16 either way. It moves its cursor to
// the next row as soon as a row's last column is written, unless told to
// wait for the next character: there a line as wide as the window would be
// followed by an empty row, so a line may fill one column less.
TerminalView Win32Platform::ViewOfTerminal(Handle handle) {
  TerminalView view;
  const OpenHandle* open = Find(handle);
  if (open == nullptr || !open->console_output) return view;
  view.terminal = true;
  view.colors = kConsoleColors;
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (::GetConsoleScreenBufferInfo(open->handle, &info)) {
    view.columns = info.srWindow.Right - info.srWindow.Left + 1;
  }
  DWORD mode = 0;
  if (view.columns > 1 && ::GetConsoleMode(open->handle, &mode) &&
      (mode & ENABLE_WRAP_AT_EOL_OUTPUT) != 0 &&
      (mode & DISABLE_NEWLINE_AUTO_RETURN) == 0) {
    --view.columns;
  }
  return view;
}

Display* Win32Platform::GetDisplay() {
  if (!display_checked_) {
    display_checked_ = true;
    if (stdout_console_)
      display_ = ConsoleDisplay::Open(handles_[kStdOut].handle);
  }
  return display_.get();
}

}  // namespace platform::win32
