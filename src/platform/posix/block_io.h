// The host calls behind one block read or write of a handle, shared by every
// kind of handle: a read, a write that goes on until the block is written or
// the disk is full, and the cut of a file at its position; each call made
// again when interrupted or when it would block (host_call.h).
#ifndef DROVALIN_PLATFORM_POSIX_BLOCK_IO_H_
#define DROVALIN_PLATFORM_POSIX_BLOCK_IO_H_

#include <sys/types.h>

#include <cstddef>

#include "platform/platform.h"

namespace platform::posix {

// One read of up to size_bytes; *got is 0 at the end of the data. A read
// that may wait (anything but a regular file) waits where a stop ends the
// wait; a regular file's read never waits, and asks nothing first.
Condition ReadBlock(int fd, char* data, std::size_t size_bytes,
                    std::size_t* got, bool may_wait = true);

// Writes size_bytes; when the disk is full (or the file-size limit reached)
// *written stops short and the answer is still kOk.
Condition WriteBlock(int fd, const char* data, std::size_t size_bytes,
                     std::size_t* written);

// Cuts the file at its current position, or at a position the caller knows.
Condition CutAtPosition(int fd);
Condition CutAt(int fd, off_t at);

}  // namespace platform::posix

#endif  // DROVALIN_PLATFORM_POSIX_BLOCK_IO_H_
