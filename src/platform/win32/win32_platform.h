// The real host on Windows: Win32 files, devices and the console behind the
// seam.
//
// Files are opened by their absolute \\?\ path (host_names.h) in DOS's
// default sharing: others may read and write them meanwhile. A disk file is
// read and written in the program's own blocks, one call each; the
// zero-byte write cuts it at its position (SetEndOfFile: a zero-byte
// WriteFile does not). Which host file a name or handle is, is its volume
// and file index. Standard handles are 0 to 2, and the program's own
// handles count from 5, as on DOS.
#ifndef DROVALIN_PLATFORM_WIN32_WIN32_PLATFORM_H_
#define DROVALIN_PLATFORM_WIN32_WIN32_PLATFORM_H_

#include <memory>
#include <string>
#include <vector>

#include "platform/host_inquiry.h"
#include "platform/platform.h"
#include "platform/win32/console_display.h"
#include "platform/win32/host_command_tail.h"
#include "platform/win32/host_lookup.h"
#include "platform/win32/host_names.h"
#include "platform/win32/windows_api.h"

namespace platform::win32 {

class Win32Platform : public HostPlatform {
 public:
  // The command tail comes from `command_line`, or from the process's own
  // when it is nullptr, after the program's name and `own_words` words
  // (host_command_tail.h).
  explicit Win32Platform(const wchar_t* command_line = nullptr,
                         int own_words = 0);
  ~Win32Platform() override;

  Condition Open(const std::string& full_name, Access access,
                 Handle* handle) override;
  Condition Create(const std::string& full_name, Handle* handle) override;
  Condition Close(Handle handle) override;
  Condition Read(Handle handle, char* data, std::size_t size_bytes,
                 std::size_t* got) override;
  Condition Write(Handle handle, const char* data, std::size_t size_bytes,
                  std::size_t* written) override;
  bool WriteWithLineEnd(Handle handle, const char* data,
                        std::size_t size_bytes) override;
  DeviceInfo GetDeviceInfo(Handle handle) override;
  Condition SetRawMode(Handle handle) override;
  Condition Identify(const std::string& full_name,
                     FileIdentity* identity) override;
  Condition IdentifyHandle(Handle handle, FileIdentity* identity) override;
  HostEntry LookUp(const std::string& full_name) override;
  HostEntry LookUpDevice(DeviceUnit unit) override;
  Condition OpenDevice(DeviceUnit unit, Access access, Handle* handle) override;
  Condition SetUpSerialPort(Handle handle,
                            const SerialSettings& settings) override;

  char CurrentDrive() override;
  Condition CurrentDirectory(char drive, std::string* path) override;
  std::string CommandTail() override { return command_tail_.tail; }
  TailLoss CommandTailLoss() override { return command_tail_.loss; }
  TerminalView ViewOfTerminal(Handle handle) override;

  void AwaitKey(int pause_milliseconds) override;
  // The console of standard output; none when standard output is
  // redirected, and console lines then go to it as the stream.
  Display* GetDisplay() override;

  void Start() override;
  void Terminate(int exit_status) override;

 private:
  enum class Kind { kDisk, kCharacter, kPipe };
  struct OpenHandle {
    HANDLE handle = INVALID_HANDLE_VALUE;
    Kind kind = Kind::kDisk;
    bool console_input = false;
    bool console_output = false;
    bool owned = true;  // not a standard handle
    bool raw = false;   // the console's input put in raw mode through it
    int device = 0;     // of a device of DOS's list: its DeviceNumber
  };

  OpenHandle* Find(Handle handle);
  // What the host tells of a handle it opened or handed over.
  static OpenHandle Describe(HANDLE handle, bool owned);
  static Condition IdentityOf(const OpenHandle& open, FileIdentity* identity);
  Handle Add(const OpenHandle& open);
  Condition OpenHostPath(const std::wstring& path, Access access,
                         DWORD disposition, bool device, Handle* handle);
  // The host call that carries out what the rules decided for a name or a
  // unit (host_lookup.h).
  Condition Carry(const Aim& aim, Access access, Handle* handle);
  Condition WriteToConsole(const OpenHandle& open, const char* data,
                           std::size_t size_bytes, std::size_t* written);
  Condition ReadFromConsole(const OpenHandle& open, char* data,
                            std::size_t size_bytes, std::size_t* got);

  HostCommandTail command_tail_;
  HostNames names_;
  std::vector<OpenHandle> handles_;  // by number; INVALID_HANDLE_VALUE: free
  bool started_ = false;
  bool stdout_console_ = false;
  std::unique_ptr<ConsoleDisplay> display_;
  bool display_checked_ = false;
};

}  // namespace platform::win32

#endif  // DROVALIN_PLATFORM_WIN32_WIN32_PLATFORM_H_
