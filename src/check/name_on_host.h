// What one name of the command is: a device name and its host node, or a
// file name with its fully qualified name and what is there on the host.
#ifndef DROVALIN_CHECK_NAME_ON_HOST_H_
#define DROVALIN_CHECK_NAME_ON_HOST_H_

#include <string>
#include <string_view>

#include "check/host_view.h"
#include "platform/platform.h"

namespace check {

struct NameOnHost {
  std::string given;        // as split; empty for no name
  int device_code = 0;      // of a device name, 0 for a file name
  std::string full_name;    // of a file name; empty when it has none
  int refused = 0;          // the failure building the full name raised
  HostEntry entry;          // of a file name with a full name
  std::string device_node;  // of a device name
  platform::Condition device_condition = platform::Condition::kOk;
};

// Builds the full name with `platform`, which must have started.
NameOnHost LookUpName(platform::Platform& platform, const HostView& view,
                      const std::string& given);

// How a trace line names it: "C:\DATA\OUT.TXT (/data/out.txt)",
// "LPT1: (/dev/lp0)", the name as given when it has no full name, or
// "file N (no name)".
std::string Subject(const NameOnHost& name, int file_number);

// Bytes below 20h and 7Fh as \xNN, so that a line stays one line.
std::string Printable(std::string_view text);

}  // namespace check

#endif  // DROVALIN_CHECK_NAME_ON_HOST_H_
