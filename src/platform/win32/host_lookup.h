// What a call meets under a name on Windows, decided in one place: the
// rules make an Aim of a name for one call (a refusal, or how the host is
// to be asked), the calls that open and create (win32_platform.cpp) carry
// it out, and the look-up (LookUpName, LookUpUnit) foresees what carrying
// it out would meet. For an existing disk file it asks Windows by an
// opening with the same access and sharing that neither creates nor cuts,
// closed at once: only an opening tells that another program holds the
// file without sharing it.
//
// Windows itself refuses to write a read-only file and to create over a
// hidden or system one; the rules say so here too, so that the answer is
// the same for every user (wine run by root would write them).
#ifndef DROVALIN_PLATFORM_WIN32_HOST_LOOKUP_H_
#define DROVALIN_PLATFORM_WIN32_HOST_LOOKUP_H_

#include <string>

#include "platform/host_inquiry.h"
#include "platform/platform.h"
#include "platform/win32/host_names.h"
#include "platform/win32/windows_api.h"

namespace platform::win32 {

// How a call goes on, once the rules let it.
enum class Way {
  kRefused,  // it does not: the aim's refusal is the answer
  kDevice,   // a device of DOS's list, by its host path
  kOpen,     // an existing file, opened for the access
  kCreate,   // made, or an existing file emptied (CREATE_ALWAYS)
};

struct Aim {
  Way way = Way::kRefused;
  Condition refusal = Condition::kOk;  // of kRefused
  HostName name;                       // where the name leads
  const wchar_t* device = nullptr;     // of kDevice: its host path
  bool there = false;                  // an entry is there: `data` tells it
  WIN32_FILE_ATTRIBUTE_DATA data{};
};

// What the rules make of a fully qualified name for an opening and for a
// creation, and of a device name's unit. A drive that is not there is a
// unit that is not there; a folder is no file; a read-only file is not
// written, and a hidden or system one not created over; a device is there
// only in a folder that is there, the console only for a process that has
// one, a port only when Windows has it.
Aim AimToOpen(const HostNames& names, const std::string& full_name,
              Access access);
Aim AimToCreate(const HostNames& names, const std::string& full_name);
Aim AimToOpenUnit(DeviceUnit unit, Access access);

// The rights and the sharing an opening of a host path asks for: DOS's
// default sharing, others may read and write meanwhile; the console's modes
// are asked and set through a handle that also reads, and a port is the
// program's alone while it is open.
constexpr DWORD kDosSharing = FILE_SHARE_READ | FILE_SHARE_WRITE;
struct Opening {
  DWORD rights;
  DWORD share;
};
Opening OpeningOf(const wchar_t* path, Access access, bool device);

// Platform::Identify: which host file an existing name is, a folder too.
Condition IdentifyName(const HostNames& names, const std::string& full_name,
                       FileIdentity* identity);
FileIdentity IdentityOfFile(const BY_HANDLE_FILE_INFORMATION& info);

// Platform::LookUp of a fully qualified name, and LookUpDevice of a unit.
HostEntry LookUpName(const HostNames& names, const std::string& full_name);
HostEntry LookUpUnit(DeviceUnit unit);

}  // namespace platform::win32

#endif  // DROVALIN_PLATFORM_WIN32_HOST_LOOKUP_H_
