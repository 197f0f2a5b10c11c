/*
 * Supplies the Windows wording of explanations and hints as one constant table, handed out by
 * reference.
 */
#include "platform/host_platform.h"

namespace platform {

const Words& HostWords() {
  // Built on the first call and kept, so the reference outlives the call; entries go by position,
  // and literals with no comma between them join into one.
  static const Words words = {
      "",
      "it is the console, and this process has none (it was started without "
      "one, as a detached program is)",
      "it is read-only (it has the read-only attribute), and drovalin never "
      "writes over a read-only file",
      "its disk is write-protected",
      "in PowerShell: Get-Content -Encoding Oem old.txt | Set-Content "
      "-Encoding Oem new.txt",
      "See README.txt and drovalin.txt, the manual, beside drovalin.exe.",
  };
  return words;
}

}  // namespace platform
