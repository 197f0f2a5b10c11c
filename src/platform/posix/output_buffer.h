// Standard output, buffered in user space. The host gets exactly the bytes
// written, in order, in few calls; the buffer is flushed when full, before
// anything that may wait for someone (a read that may block, the key wait),
// before a write to a device, a pipe or a FIFO, at the end, and by a fatal
// signal (the console holder of ProcessSignals, registered at the first
// append).
// Write errors are dropped: writing to the console never fails.
#ifndef DROVALIN_PLATFORM_POSIX_OUTPUT_BUFFER_H_
#define DROVALIN_PLATFORM_POSIX_OUTPUT_BUFFER_H_

#include <cstddef>

namespace platform::posix {

class OutputBuffer {
 public:
  // Whether standard output is a terminal, whose escape sequences are never
  // cut by a stop; not one until told.
  static void SetTerminal(bool terminal);
  static void Append(const char* data, std::size_t size);
  // data, then CR LF.
  static void AppendLine(const char* data, std::size_t size);
  static void Flush();
  // For a fatal signal's handler: writes what is buffered unless a flush is
  // under way.
  static void FlushFromSignal();
};

}  // namespace platform::posix

#endif  // DROVALIN_PLATFORM_POSIX_OUTPUT_BUFFER_H_
