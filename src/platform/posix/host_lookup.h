// The rules that decide what opening or creating a host path meets, shared
// by the calls that open and create (posix_platform.cpp) and by the look-up
// that answers for them without opening anything (LookUpName, LookUpUnit).
// A rule lives here once, so the two cannot drift apart.
#ifndef DROVALIN_PLATFORM_POSIX_HOST_LOOKUP_H_
#define DROVALIN_PLATFORM_POSIX_HOST_LOOKUP_H_

#include <sys/stat.h>

#include <cstdint>
#include <string>

#include "platform/platform.h"
#include "platform/posix/host_names.h"

namespace platform::posix {

// A refused call that named `path`.
Condition RefusalOf(int error, const std::string& path);

// A device node that could not be opened: no node is a unit that is not
// there.
Condition DeviceRefusal(int error);

// What Open refuses before it asks the host: a folder is no file, and a file
// with no write permission bit is read-only, also for the superuser.
Condition OpenRule(const struct stat& st, Access access);

// Whether a held descriptor, of which the host told `st`, can stand for a
// file opened for `access`: a folder cannot, a descriptor not open for that
// access cannot, and a read-only file is not written (OpenRule).
Condition DescriptorRefusal(int fd, Access access, const struct stat& st);

// What a host entry is, told from what stat said of it, without opening it.
EntryKind KindOf(const std::string& path, const struct stat& st);

FileIdentity IdentityOf(const struct stat& st);

// Whether this process has a controlling terminal, found without opening
// one: the terminal's node is there also when the process has none.
bool HasControllingTerminal();

// The largest file the process may write (ulimit -f), kNoLimit for none.
std::uint64_t FileSizeLimit();

// The bytes free for this process on the file system that holds `path`.
std::uint64_t FreeBytes(const std::string& path);

// Platform::LookUp of a fully qualified name, and LookUpDevice of a unit.
HostEntry LookUpName(const HostNames& names, const std::string& full_name);
HostEntry LookUpUnit(DeviceUnit unit);

}  // namespace platform::posix

#endif  // DROVALIN_PLATFORM_POSIX_HOST_LOOKUP_H_
