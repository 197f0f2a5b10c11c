// Fully qualified names on the host. C: is the root directory; each
// component is matched to the directory's entries without regard to ASCII
// case: an entry spelled exactly in lower case wins, then one spelled exactly
// in upper case, then the first other match in byte order. The part of a
// name that is the current directory, or one of the folders above it, is
// that host folder itself, so folders whose names are long or not
// upper-case-unique stay reachable from within. A component that ends in a
// dot with no extension ("IN.") is the name without the dot, as on DOS. A
// last component that is a reserved device name (NUL, CON, ...) is that
// device's node in any folder.
#ifndef DROVALIN_PLATFORM_POSIX_HOST_NAMES_H_
#define DROVALIN_PLATFORM_POSIX_HOST_NAMES_H_

#include <sys/stat.h>

#include <cstddef>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace platform::posix {

// What the host told of the entry a name's last component found, when
// finding it asked the host of that entry itself (lstat): so that the one
// look serves the callers that need to know what is there.
struct SeenEntry {
  bool seen = false;
  struct stat st {};
};

class HostNames {
 public:
  // Reads the working directory.
  HostNames();

  // The working directory as the program sees it: '\' separators, upper
  // case, no leading or trailing separator. False when there is none.
  bool CurrentDirectory(std::string* path) const;

  // The host path of an existing entry. A reserved name whose node is not
  // there answers kUnknownUnit with the node as its path; a name whose
  // folders are not all there answers kPathNotFound and, in *missing_end,
  // where the name of the first missing one ends.
  // *entry, when given, is what the look at the entry told.
  Condition Resolve(const std::string& full_name, std::string* host_path,
                    std::size_t* missing_end = nullptr,
                    SeenEntry* entry = nullptr) const;
  // The host path for a new file: the folder must exist; a new entry gets
  // the lower-case spelling.
  Condition ResolveNew(const std::string& full_name, std::string* host_path,
                       SeenEntry* entry = nullptr) const;

 private:
  // A host folder and how a fully qualified name begins that reaches it.
  struct Anchor {
    std::string dos_prefix;  // "C:\HOME\ANN\WORK\"
    std::string host_path;   // "/home/ann/Work"
  };

  Condition Walk(const std::string& full_name, bool for_new,
                 std::string* host_path, std::size_t* missing_end,
                 SeenEntry* entry) const;

  bool have_cwd_ = false;
  std::string host_cwd_;         // "/home/ann/Work"
  std::vector<Anchor> anchors_;  // the working directory and its parents
};

// Whether the folder that would hold `host_path` is there: a missing entry
// in it is a missing file, not a missing folder.
bool FolderOfExists(const std::string& host_path);

// Lower-case and upper-case spellings of a name, bytes of 80h and up kept.
std::string AsciiLower(std::string text);
std::string AsciiUpper(std::string text);

}  // namespace platform::posix

#endif  // DROVALIN_PLATFORM_POSIX_HOST_NAMES_H_
