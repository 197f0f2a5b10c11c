// The rules that decide what opening or creating a name meets on Windows,
// shared by the calls that open and create (win32_platform.cpp) and by the
// look-up that answers for them without opening anything (LookUpName,
// LookUpUnit). A rule lives here once, so the two cannot drift apart.
//
// Windows itself refuses to write a read-only file and to create over a
// hidden or system one; the rules say so here too, so that the answer is
// the same for every user (wine run by root would write them).
#ifndef DROVALIN_PLATFORM_WIN32_HOST_LOOKUP_H_
#define DROVALIN_PLATFORM_WIN32_HOST_LOOKUP_H_

#include <string>

#include "platform/platform.h"
#include "platform/win32/host_names.h"
#include "platform/win32/windows_api.h"

namespace platform::win32 {

// The host name of a fully qualified name, on a drive that is there: a
// drive that is not is a path not found, as on DOS (Windows' own answer
// varies: wine's is a file not found).
Condition Locate(const HostNames& names, std::string_view full_name,
                 HostName* name);

// What the host tells of an entry without opening it: kOk and its
// attributes, or why there is none (kFileNotFound, kPathNotFound, ...).
Condition Probe(const std::wstring& path, WIN32_FILE_ATTRIBUTE_DATA* data);

// What Open refuses of an existing entry before it asks the host: a folder
// is no file, and a read-only file is not written.
Condition OpenRule(DWORD attributes, Access access);
// What Create refuses of an existing entry: a folder, a read-only file,
// and a hidden or system file, which Windows does not create over.
Condition CreateRule(DWORD attributes);

// A path that must be a folder: `there` when it is one, a path not found
// when it is missing or a file.
Condition FolderAnswer(const std::wstring& path, Condition there);

// Whether a device of DOS's list (its host path, dos_devices.h) can be
// opened: the console only by a process that has one, a port only when
// Windows has it.
Condition DeviceAnswer(const wchar_t* device_path);

// Which host file a device is: each device of DOS's list one of its own,
// the console's input and output one.
FileIdentity DeviceIdentity(const wchar_t* device_path);

// Which host file an existing path is (a folder too), asked through a
// handle that neither reads nor writes; and, when `spelled` is given, the
// path as the host spells each of its components.
Condition IdentifyPath(const std::wstring& path, FileIdentity* identity,
                       std::wstring* spelled = nullptr);
FileIdentity IdentityOfFile(const BY_HANDLE_FILE_INFORMATION& info);

// Platform::LookUp of a fully qualified name, and LookUpDevice of a unit.
HostEntry LookUpName(const HostNames& names, const std::string& full_name);
HostEntry LookUpUnit(DeviceUnit unit);

}  // namespace platform::win32

#endif  // DROVALIN_PLATFORM_WIN32_HOST_LOOKUP_H_
