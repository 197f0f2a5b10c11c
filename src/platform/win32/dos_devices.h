// The Windows counterparts of DOS's devices. Only DOS's own list is a
// device: NUL, CON, AUX, PRN, COM1 to COM4 and LPT1 to LPT3 as the last
// component of a name, with any extension, in any folder. The names Windows
// adds (COM5 to COM9, LPT4 to LPT9, CONIN$, CLOCK$, ...) are ordinary files,
// which the \\?\ form of a path keeps them. The console is opened as CONIN$
// or CONOUT$: a CON opened for writing is not always the console's output.
#ifndef DROVALIN_PLATFORM_WIN32_DOS_DEVICES_H_
#define DROVALIN_PLATFORM_WIN32_DOS_DEVICES_H_

#include <string>
#include <string_view>

#include "platform/platform.h"

namespace platform::win32 {

// The host path of the device a last component names, or nullptr when it
// names none.
const wchar_t* ReservedNameDevice(std::string_view component, Access access);

// The host path of a device table's unit.
const wchar_t* DeviceUnitPath(DeviceUnit unit, Access access);

// Whether a device's host path is the console's, the null device's, or a
// port's.
bool IsConsolePath(const wchar_t* path);
bool IsNullPath(const wchar_t* path);
bool IsPortPath(const wchar_t* path);

// A device's number among DOS's devices, from 1 (the console's input and
// output are one device); 0 for a path that is none of them.
int DeviceNumber(const wchar_t* path);

// The device's name as Windows users know it: "NUL", "CON", "COM1", ...
std::string DeviceName(const wchar_t* path);

}  // namespace platform::win32

#endif  // DROVALIN_PLATFORM_WIN32_DOS_DEVICES_H_
