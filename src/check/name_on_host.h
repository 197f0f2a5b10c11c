// What one name of the command is: a device name and its host unit, or a
// file name with its fully qualified name, how the name rules made it, and
// what the host says is there.
#ifndef DROVALIN_CHECK_NAME_ON_HOST_H_
#define DROVALIN_CHECK_NAME_ON_HOST_H_

#include <string>
#include <string_view>

#include "platform/host_inquiry.h"
#include "platform/platform.h"
#include "textio/names/full_name.h"

namespace check {

struct NameOnHost {
  std::string given;          // as split; empty for no name
  int device_code = 0;        // of a device name, 0 for a file name
  std::string full_name;      // of a file name; empty when it has none
  int refused = 0;            // the failure building the full name raised
  textio::NameReport report;  // why it was refused, or what was fitted
  // What the host says of the file name, or of the device name's unit.
  platform::HostEntry entry;
  bool has_entry = false;
};

// Builds the full name with `platform`, which must have started, and asks
// the host what is there.
NameOnHost LookUpName(platform::HostPlatform& platform,
                      const std::string& given);

// How the account and the trace name it: "C:\DATA\OUT.TXT (/data/out.txt)",
// "LPT1: (/dev/lp0)", the name as given when it has no full name, or
// "file N (no name)".
std::string Subject(const NameOnHost& name, int file_number);

// What an entry is, in words: "a FIFO or socket", "the terminal".
const char* KindWords(platform::EntryKind kind);

// Whether what the name delivers as an input can be known without reading
// it, which a dry run never does but for a disk file.
bool DataForeseeable(const NameOnHost& name);

// Whether writing to the name as an output can only fail as a disk file
// does (which the dry run foresees): not so for a device, a FIFO, a socket
// or a descriptor of one, whose writes can fail in ways only the run meets;
// the null device takes everything.
bool OutputForeseeable(const NameOnHost& name);

// A full name in the one spelling people read: '\' between its parts.
std::string DosSpelling(std::string_view full_name);

// Every byte that could be a control to a terminal as \xNN, so that a line
// stays one line and shows what it holds: below 20h, 7Fh, and 80h and above
// but in whole UTF-8 characters from U+00A0 on (a host's own names).
std::string Printable(std::string_view text);

}  // namespace check

#endif  // DROVALIN_CHECK_NAME_ON_HOST_H_
