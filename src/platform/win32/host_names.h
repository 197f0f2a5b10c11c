// Fully qualified names on the Windows host. A drive is the host's drive,
// and its current folder the one Windows keeps for it; the program sees that
// folder in upper case and in code page 437, a character the code page
// cannot show standing as kSubstitute. The part of a name that is such a
// current folder, or one of the folders above it, is that host folder
// itself, so a folder whose name the program cannot spell stays reachable
// from within. Every other component is converted with the code page 437
// table. A component that ends in a dot with no extension ("IN.") is the
// name without the dot, as on DOS; a last component of DOS's device list is
// that device (dos_devices.h). Files are reached by their absolute path in
// the \\?\ form, which Windows takes as it is: no name is turned into a
// device or into another name on the way.
#ifndef DROVALIN_PLATFORM_WIN32_HOST_NAMES_H_
#define DROVALIN_PLATFORM_WIN32_HOST_NAMES_H_

#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace platform::win32 {

// What a fully qualified name is on the host.
struct HostName {
  std::wstring path;    // \\?\C:\Work\IN.TXT; the folder when no last part
  std::wstring folder;  // the folder that holds it, \\?\C:\Work
  std::string last;     // the last component, without a closing dot
  bool device = false;  // `last` is one of DOS's devices
};

// Whether Windows has the drive.
bool DriveIsThere(char drive);

class HostNames {
 public:
  // The current folder of a drive as the program sees it: '\' separators,
  // no leading or trailing one ("WORK\SUB"; "" for the root). A drive that
  // is not there answers kUnknownUnit.
  Condition CurrentDirectory(char drive, std::string* path);

  // Where a drive's current folder is on the host ("C:\Users\Ann"): kept,
  // with the folders above it, for the names that begin with them; the
  // answer is its path as the program sees it.
  std::string AddCurrentFolder(std::wstring_view host_folder);

  // The host name of a fully qualified one; a component no host name can
  // spell is a path not found. Whether the drive is there is not asked
  // (Locate, host_lookup.h, asks it).
  Condition Resolve(std::string_view full_name, HostName* name) const;

 private:
  // A host folder and how a fully qualified name begins that reaches it.
  struct Anchor {
    std::string dos_prefix;  // "C:\USERS\ANN\"
    std::wstring host;       // "C:\Users\Ann"
  };

  std::vector<Anchor> anchors_;  // deepest first for each drive
  std::string drives_;           // the drives whose folders are anchored
};

}  // namespace platform::win32

#endif  // DROVALIN_PLATFORM_WIN32_HOST_NAMES_H_
