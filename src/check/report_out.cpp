/*
 * Flushes the report's stream and turns a write error, whether met earlier or at the flush, into a
 * status of its own.
 */
#include "check/report_out.h"

#include <cerrno>
#include <cstring>

#include "check/command_line.h"

namespace check {

int FinishReport(int status, std::FILE* stream, const char* what) {
  errno = 0;
  const bool flushed = std::fflush(stream) == 0;
  if (flushed && !std::ferror(stream)) return status;
  // Saved at once, since the fprintf below may change errno; 0 means no reason is known.
  const int error = errno;
  if (stream != stderr) {
    std::fprintf(stderr,
                 "drovalin-check: its report could not all be written to "
                 "%s%s%s\n",
                 what, error != 0 ? ": " : "",
                 error != 0 ? std::strerror(error) : "");
    std::fflush(stderr);
  }
  return kReportLost;
}

}  // namespace check
