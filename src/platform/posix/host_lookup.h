// What a call meets under a name on Linux, decided in one place. A decision
// goes in three steps: where the name leads (Place: the host path, the
// descriptor it names, what the host tells of what is there), what the
// rules make of that for one call (Aim: a refusal, or how the host is to be
// asked), and the host's own answer. The calls that open and create
// (posix_platform.cpp) carry out the aim and get that answer; the look-up
// (HostLookup::LookUp, LookUpUnit) foresees it without opening anything. A
// rule lives here once, so the two cannot drift apart.
#ifndef DROVALIN_PLATFORM_POSIX_HOST_LOOKUP_H_
#define DROVALIN_PLATFORM_POSIX_HOST_LOOKUP_H_

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/host_inquiry.h"
#include "platform/platform.h"
#include "platform/posix/host_names.h"

namespace platform::posix {

// Where a fully qualified name leads on the host.
struct Place {
  // kOk: an entry is there, and `st` is what the host tells of it (of a
  // descriptor name, of the descriptor). Otherwise why there is none, as an
  // opening would answer it; for a name looked for as a new one, kOk with
  // `there` false is a place where a new entry can be made.
  Condition found = Condition::kOk;
  bool there = false;
  std::string path;             // the host path; "" when it reaches no folder
  std::size_t missing_end = 0;  // kPathNotFound: where the missing folder ends
  // A descriptor name's descriptor, -1 for another name; whether the program
  // holds it.
  int descriptor = -1;
  bool descriptor_open = false;
  struct stat st {};
};

// How a call goes on, once the rules let it.
enum class Way {
  kRefused,    // it does not: the aim's refusal is the answer
  kDuplicate,  // a descriptor the program holds: a duplicate of it
  kDevice,     // a character device, opened without waiting for a carrier
  kOpen,       // an existing entry, opened for the access
  kCreate,     // made, or an entry that is there emptied
};

struct Aim {
  Way way = Way::kRefused;
  Condition refusal = Condition::kOk;  // of kRefused
};

// What the rules make of a place for an opening, and for a creation (of a
// place found as a new name). A folder is no file; a file with no write
// permission bit is read-only, also for the superuser; a descriptor stands
// for a file only in the access it was opened for; nothing is made among
// the descriptors.
Aim AimToOpen(const Place& place, Access access);
Aim AimToCreate(const Place& place);

// The one way a refusal of the host becomes a condition: a call that named
// `path` (whose folder decides between a missing file and a missing
// folder), and one that opened the node of a unit.
Condition RefusalOf(int error, const std::string& path);
Condition UnitRefusal(int error);

// Whether a held descriptor, of which the host told `st`, can stand for a
// file opened for `access`.
Condition DescriptorRefusal(int fd, Access access, const struct stat& st);

// What a host entry is, told from what stat said of it, without opening it.
EntryKind KindOf(const std::string& path, const struct stat& st);

FileIdentity IdentityOf(const struct stat& st);

// Whether this process has a controlling terminal, found without opening
// one: the terminal's node is there also when the process has none.
bool HasControllingTerminal();

// Where creating `path` makes the new entry: a symbolic link that points at
// nothing yet is followed, as the opening that creates does. *error is what
// following it meets, 0 for nothing.
std::string CreatedAt(const std::string& path, int* error);

// The names of the host, and the standard handles that were closed when
// the program started: the host put the null device in their place, so that
// no file takes their number, and their descriptor names are descriptors
// that are not open.
class HostLookup {
 public:
  // Bit n of `closed_at_start` stands for standard handle n. Reads the
  // working directory.
  explicit HostLookup(unsigned closed_at_start = 0);

  const HostNames& names() const { return names_; }

  // Where a name leads as an existing entry (Open, Identify), and as a new
  // one (Create).
  Place Find(const std::string& full_name) const;
  Place FindNew(const std::string& full_name) const;

  // Platform::LookUp of a fully qualified name.
  HostEntry LookUp(const std::string& full_name) const;

 private:
  // A descriptor name's part of a place: which descriptor, whether the
  // program holds it, and what the host tells of it.
  void Descriptor(Place& place, const SeenEntry& entry) const;

  HostNames names_;
  unsigned closed_at_start_;
};

// Platform::LookUpDevice of a unit.
HostEntry LookUpUnit(DeviceUnit unit);

}  // namespace platform::posix

#endif  // DROVALIN_PLATFORM_POSIX_HOST_LOOKUP_H_
