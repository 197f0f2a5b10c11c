/*
 * Supplies the Linux wording for messages, built once on the first call; the strings fill Words by
 * position, so their order must follow its declaration.
 */
#include "platform/host_platform.h"

namespace platform {

const Words& HostWords() {
  static const Words words = {
      ": only C:, the root folder, is",
      "it is the terminal, and this process has none (as under cron, or "
      "after setsid)",
      "it is read-only (it has no write permission bit), and drovalin never "
      "writes over a read-only file, also as root",
      "its file system is mounted read-only",
      "with unix2dos, or sed 's/$/\\r/' old > new",
      "See drovalin(1).",
  };
  return words;
}

}  // namespace platform
