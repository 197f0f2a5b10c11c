// fault_helper.exe: the other program of the Windows fault table
// (tests/windows/fault-table), which makes a fault for a command it runs:
//
//   fault_helper hold FILE -- COMMAND   FILE held open without sharing
//   fault_helper lock FILE -- COMMAND   FILE open, its bytes locked
//   fault_helper closed -- COMMAND      no standard handles at all
//   fault_helper in FOLDER -- COMMAND   started in FOLDER, as it is spelled
//   fault_helper ctrl-c KEYS -- COMMAND       KEYS typed, then Ctrl-C
//   fault_helper ctrl-break KEYS -- COMMAND   KEYS typed, then Ctrl-Break
//   fault_helper short PATH             prints PATH's short (8.3) form
//
// COMMAND is the rest of the command line after " -- ", as typed. The helper
// ends with the command's exit status, 124 when it did not end within a
// minute, and 125, saying why, when this Windows cannot make the fault (a
// lock it does not enforce, a break it cannot send). In KEYS, \r is Enter.
// The ctrl- faults need a console: the keys go to its input, and the break
// comes once the command has taken them all. KEYS ending in part of a line
// of two bytes or more make that a point where every whole line before has
// been dealt with: the program reads its console a byte at a time.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

constexpr DWORD kCommandTimeLimit = 60 * 1000;
constexpr int kTimedOut = 124;
constexpr int kCannot = 125;

int Cannot(const char* why) {
  std::fprintf(stderr, "fault_helper: %s\n", why);
  return kCannot;
}

// What follows " -- " on the command line.
const wchar_t* CommandOf(const wchar_t* line) {
  const wchar_t* dashes = std::wcsstr(line, L" -- ");
  return dashes == nullptr ? nullptr : dashes + 4;
}

bool Start(const wchar_t* command, DWORD flags, STARTUPINFOW* startup,
           const wchar_t* folder, PROCESS_INFORMATION* process) {
  std::wstring line = command;  // CreateProcessW may write to it
  const BOOL inherit = (startup->dwFlags & STARTF_USESTDHANDLES) == 0;
  return ::CreateProcessW(nullptr, line.data(), nullptr, nullptr, inherit,
                          flags, nullptr, folder, startup, process) != 0;
}

int Finish(const PROCESS_INFORMATION& process) {
  if (::WaitForSingleObject(process.hProcess, kCommandTimeLimit) !=
      WAIT_OBJECT_0) {
    ::TerminateProcess(process.hProcess, kTimedOut);
    return kTimedOut;
  }
  DWORD status = 0;
  ::GetExitCodeProcess(process.hProcess, &status);
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  return static_cast<int>(status);
}

int Run(const wchar_t* command, const wchar_t* folder = nullptr,
        bool no_handles = false) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  if (no_handles) startup.dwFlags = STARTF_USESTDHANDLES;  // all null
  PROCESS_INFORMATION process{};
  if (!Start(command, 0, &startup, folder, &process))
    return Cannot("the command could not be started");
  return Finish(process);
}

// A lock another handle can still read through is no lock for the test.
int RunLocked(const wchar_t* file, const wchar_t* command) {
  const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE;
  const HANDLE held = ::CreateFileW(file, GENERIC_READ | GENERIC_WRITE, share,
                                    nullptr, OPEN_EXISTING, 0, nullptr);
  if (held == INVALID_HANDLE_VALUE) return Cannot("the file could not be held");
  OVERLAPPED whole{};
  if (!::LockFileEx(held, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY,
                    0, MAXDWORD, MAXDWORD, &whole)) {
    return Cannot("the file could not be locked");
  }
  const HANDLE other = ::CreateFileW(file, GENERIC_READ, share, nullptr,
                                     OPEN_EXISTING, 0, nullptr);
  char byte;
  DWORD got = 0;
  const bool read = ::ReadFile(other, &byte, 1, &got, nullptr) != 0;
  ::CloseHandle(other);
  if (read) {
    return Cannot(
        "this Windows lets another handle read a locked region (wine keeps "
        "byte-range locks only against other locks)");
  }
  const int status = Run(command);
  ::CloseHandle(held);
  return status;
}

int RunHeld(const wchar_t* file, const wchar_t* command) {
  const HANDLE held = ::CreateFileW(file, GENERIC_READ | GENERIC_WRITE, 0,
                                    nullptr, OPEN_EXISTING, 0, nullptr);
  if (held == INVALID_HANDLE_VALUE) return Cannot("the file could not be held");
  const int status = Run(command);
  ::CloseHandle(held);
  return status;
}

void TypeKeys(HANDLE input, const wchar_t* keys) {
  for (const wchar_t* k = keys; *k != L'\0'; ++k) {
    wchar_t c = *k;
    if (c == L'\\' && k[1] == L'r') {
      c = L'\r';
      ++k;
    }
    INPUT_RECORD press[2] = {};
    for (int i = 0; i < 2; ++i) {
      press[i].EventType = KEY_EVENT;
      KEY_EVENT_RECORD& key = press[i].Event.KeyEvent;
      key.bKeyDown = i == 0;
      key.wRepeatCount = 1;
      key.wVirtualKeyCode = c == L'\r' ? VK_RETURN : 0;
      key.uChar.UnicodeChar = c;
    }
    DWORD written = 0;
    ::WriteConsoleInputW(input, press, 2, &written);
  }
}

// Ctrl-Break as the console delivers it, on a thread of the process that
// runs its control handlers, where the console cannot send it itself.
bool SendBreakThroughItsRoutine(HANDLE process) {
  FARPROC routine = nullptr;
  for (const wchar_t* dll : {L"kernelbase.dll", L"kernel32.dll"}) {
    if (const HMODULE module = ::GetModuleHandleW(dll)) {
      routine = ::GetProcAddress(module, "CtrlRoutine");
      if (routine != nullptr) break;
    }
  }
  if (routine == nullptr) return false;
  const HANDLE thread = ::CreateRemoteThread(
      process, nullptr, 0,
      reinterpret_cast<LPTHREAD_START_ROUTINE>(
          reinterpret_cast<void (*)()>(routine)),
      reinterpret_cast<void*>(static_cast<ULONG_PTR>(CTRL_BREAK_EVENT)), 0,
      nullptr);
  if (thread == nullptr) return false;
  ::CloseHandle(thread);
  return true;
}

int RunAndBreak(DWORD event, const wchar_t* keys, const wchar_t* command) {
  const HANDLE input = ::CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE,
                                     nullptr, OPEN_EXISTING, 0, nullptr);
  if (input == INVALID_HANDLE_VALUE) return Cannot("there is no console");
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!Start(command, 0, &startup, nullptr, &process))
    return Cannot("the command could not be started");
  // The helper is on the console too: the break is not its end. (A handler
  // of its own, which the command does not inherit as it would the console's
  // ignoring of Ctrl-C.)
  ::SetConsoleCtrlHandler([](DWORD) -> BOOL { return TRUE; }, TRUE);
  TypeKeys(input, keys);
  DWORD left = 1;
  while (::GetNumberOfConsoleInputEvents(input, &left) && left > 0 &&
         ::WaitForSingleObject(process.hProcess, 20) == WAIT_TIMEOUT) {
  }
  if (::WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0) {
    std::fprintf(stderr, "fault_helper: the command ended before the break\n");
    return Finish(process);
  }
  // To every process on the console: the helper's handler keeps it alive.
  if (!::GenerateConsoleCtrlEvent(event, 0) &&
      (event != CTRL_BREAK_EVENT ||
       !SendBreakThroughItsRoutine(process.hProcess))) {
    ::TerminateProcess(process.hProcess, kCannot);
    return Cannot("this console can send no such break");
  }
  return Finish(process);
}

int PrintShort(const wchar_t* path) {
  std::wstring out(32768, L'\0');
  const DWORD n =
      ::GetShortPathNameW(path, out.data(), static_cast<DWORD>(out.size()));
  if (n == 0 || n >= out.size()) return Cannot("no short name");
  out.resize(n);
  std::printf("%ls\n", out.c_str());
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::wstring what = argc > 1 ? argv[1] : L"";
  if (what == L"short" && argc == 3) return PrintShort(argv[2]);
  const wchar_t* command = CommandOf(::GetCommandLineW());
  if (command == nullptr) return Cannot("usage: fault_helper FAULT -- COMMAND");
  if (what == L"hold" && argc > 2) return RunHeld(argv[2], command);
  if (what == L"lock" && argc > 2) return RunLocked(argv[2], command);
  if (what == L"closed") return Run(command, nullptr, true);
  if (what == L"in" && argc > 2) return Run(command, argv[2]);
  if (what == L"ctrl-c" && argc > 2)
    return RunAndBreak(CTRL_C_EVENT, argv[2], command);
  if (what == L"ctrl-break" && argc > 2)
    return RunAndBreak(CTRL_BREAK_EVENT, argv[2], command);
  return Cannot("no such fault");
}
