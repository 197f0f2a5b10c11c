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

// What the program knows of a descriptor whose reads may wait (a pipe, a
// FIFO, a socket, a terminal, a device).
struct WaitingInput {
  // Bytes the host held for it when last asked, less those read since: so
  // many can be read without a look.
  std::size_t ready_bytes = 0;
  // Whether the host can tell how many bytes it holds (FIONREAD); when it
  // cannot, each read first asks whether it would wait.
  bool counts_ready = true;
};

// One read of up to size_bytes; *got is 0 at the end of the data. A regular
// file's read never waits, and asks nothing first. A read that may wait
// (anything but a regular file) reads at once what the host is known to
// hold. Only when it holds nothing does the program deliver what it holds
// (its reader may have to answer it first) and wait, where a stop ends the
// wait. Without `input` every such read asks first.
Condition ReadBlock(int fd, char* data, std::size_t size_bytes,
                    std::size_t* got, bool may_wait = true,
                    WaitingInput* input = nullptr);

// Writes size_bytes; when the disk is full (or the file-size limit reached)
// *written stops short and the answer is still kOk.
Condition WriteBlock(int fd, const char* data, std::size_t size_bytes,
                     std::size_t* written);

// Gives a pipe or a FIFO room for at least `bytes`, where the host allows:
// only ever more room, and nothing for any other kind of file.
void WidenPipe(int fd, std::size_t bytes);

// Cuts the file at its current position, or at a position the caller knows.
Condition CutAtPosition(int fd);
Condition CutAt(int fd, off_t at);

}  // namespace platform::posix

#endif  // DROVALIN_PLATFORM_POSIX_BLOCK_IO_H_
