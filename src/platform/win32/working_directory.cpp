// The Win32 host's answer to what the working directory holds: Windows
// matches names without regard to case itself.
#include <string>

#include "platform/host_platform.h"
#include "platform/win32/windows_api.h"

namespace platform {

bool WorkingDirectoryHolds(const char* name) {
  std::wstring text;
  for (const char* p = name; *p != '\0'; ++p) {
    text += static_cast<wchar_t>(static_cast<unsigned char>(*p));
  }
  if (::GetFileAttributesW(text.c_str()) != INVALID_FILE_ATTRIBUTES)
    return true;
  const DWORD error = ::GetLastError();
  return error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND;
}

}  // namespace platform
