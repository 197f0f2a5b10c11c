// Names that are a descriptor the program already holds: /dev/stdin,
// /dev/stdout, /dev/stderr, /dev/fd/N, /proc/self/fd/N, /proc/<own pid>/fd/N,
// /proc/thread-self/fd/N, and any path whose symbolic links lead to one of
// them. Opening such a path anew would open what the descriptor points at
// from its start — cutting a log the shell opened for appending, writing
// over the console lines of the same file, failing for a socket — so such a
// file is a duplicate of the descriptor instead: it reads and writes where
// the descriptor stands.
//
// The links are followed here one component at a time, up to the folder of
// descriptors; the descriptor's own entry there, a link to whatever it
// points at, is never followed. The drovalin-check dry run asks the same.
#ifndef DROVALIN_PLATFORM_POSIX_DESCRIPTOR_NAMES_H_
#define DROVALIN_PLATFORM_POSIX_DESCRIPTOR_NAMES_H_

#include <sys/stat.h>

#include <string>

#include "platform/platform.h"

namespace platform::posix {

struct DescriptorName {
  int fd = -1;        // the descriptor the path names; -1 when it names none
  bool open = false;  // whether the program holds that descriptor
};

// What an absolute host path names; `entry`, when given, is what lstat told
// of the path itself.
DescriptorName DescriptorOfPath(const std::string& host_path,
                                const struct stat* entry = nullptr);

}  // namespace platform::posix

#endif  // DROVALIN_PLATFORM_POSIX_DESCRIPTOR_NAMES_H_
