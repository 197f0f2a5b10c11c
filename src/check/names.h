// The names of files 1 and 2 as a run uses them, looked up when first asked
// for: after the program's start, which reads the working directory.
#ifndef DROVALIN_CHECK_NAMES_H_
#define DROVALIN_CHECK_NAMES_H_

#include <map>

#include "check/command_names.h"
#include "check/name_on_host.h"
#include "check/trace.h"
#include "platform/host_inquiry.h"

namespace check {

class Names {
 public:
  Names(platform::HostPlatform& platform, const CommandNames& command)
      : platform_(platform), command_(command) {}

  const NameOnHost& Of(int file_number);
  // How the trace names a file number.
  Trace::Namer Namer() {
    return [this](int n) { return Subject(Of(n), n); };
  }

 private:
  platform::HostPlatform& platform_;
  const CommandNames& command_;
  std::map<int, NameOnHost> names_;
};

}  // namespace check

#endif  // DROVALIN_CHECK_NAMES_H_
