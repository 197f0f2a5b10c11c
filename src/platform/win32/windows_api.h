// The Win32 API as the host files include it: the lean set of headers, and
// no min and max macros in the way of the standard library's.
#ifndef DROVALIN_PLATFORM_WIN32_WINDOWS_API_H_
#define DROVALIN_PLATFORM_WIN32_WINDOWS_API_H_

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#endif  // DROVALIN_PLATFORM_WIN32_WINDOWS_API_H_
