// What one name of the command is on this host: a device name and its
// host unit, or a file name with its fully qualified name, how the name
// rules made it, and what the host says is there; and how the account and
// the trace name it.
#ifndef DROVALIN_CHECK_NAME_ON_HOST_H_
#define DROVALIN_CHECK_NAME_ON_HOST_H_

#include <string>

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
  // The drive of the full name is one the host has.
  bool drive_there = true;
};

// Builds the full name with `platform`, which must have started, and asks
// the host what is there.
NameOnHost LookUpName(platform::HostPlatform& platform,
                      const std::string& given);

// How the account and the trace name it: "C:\DATA\OUT.TXT (/data/out.txt)",
// "LPT1: (/dev/lp0)", the name as given when it has no full name, or
// "file N (no name)".
std::string Subject(const NameOnHost& name, int file_number);

}  // namespace check

#endif  // DROVALIN_CHECK_NAME_ON_HOST_H_
