// What drovalin-check asks of a host beside the services the program
// stands on (platform.h), which the program itself never asks: what a name
// or a device name's unit would meet, what the command tail left out of the
// user's words, and whether a handle is a terminal a person reads. The
// program sees only the narrow seam; a host gives both faces, as
// HostPlatform, and the companion's decorators of the seam ask the host
// itself these questions.
#ifndef DROVALIN_PLATFORM_HOST_INQUIRY_H_
#define DROVALIN_PLATFORM_HOST_INQUIRY_H_

#include <cstdint>
#include <string>

#include "platform/platform.h"

namespace platform {

// What a name stands for on the host.
enum class EntryKind {
  kMissing,  // nothing there
  kFile,     // a disk file
  kFolder,
  kPipe,        // a FIFO or a socket: bytes another program gives or takes
  kDevice,      // a character device
  kTerminal,    // a terminal: the console device
  kNullDevice,  // takes every byte and gives none
  kDescriptor,  // a descriptor the process already holds
};

constexpr std::uint64_t kNoLimit = UINT64_MAX;

// The answer to a look-up: what is there, and what each call that could
// reach it would answer now.
struct HostEntry {
  EntryKind kind = EntryKind::kMissing;
  Condition read = Condition::kFileNotFound;    // Open for reading
  Condition write = Condition::kFileNotFound;   // Open for writing
  Condition create = Condition::kPathNotFound;  // Create
  // How the host names it, for people ("/data/out.txt", "/dev/ttyS0"): for
  // a name that is not there, where a new file would go; empty when the
  // name reaches no host folder. A symbolic link is named as itself.
  std::string host_name;
  // Of a host_name that is a symbolic link: the link's text, as it was
  // made ("../data/in.txt"); empty for any other entry.
  std::string link_target;
  // Of a name that is not there and that Create would make: the host file
  // it makes, host_name itself or, when host_name is a link that points at
  // nothing yet, the file the link leads to. Empty for any other name.
  std::string created_name;
  // For a name whose folders are not all there: the fully qualified name of
  // the first one that is not ("C:\DATA\NODIR").
  std::string missing_folder;
  bool read_only = false;  // a file the host keeps from being written
  FileIdentity identity;   // of an entry that is there
  // Of a descriptor name (/dev/stdout, /dev/fd/N): the descriptor, also
  // when it is not open (the name is then kMissing); -1 for another name.
  int descriptor = -1;
  EntryKind held = EntryKind::kMissing;  // of kDescriptor: what it holds
  // Of a file, and of a descriptor that holds one: its size.
  std::uint64_t size_bytes = 0;
  // Room for what is written: the bytes free on the file system that holds
  // the file (a descriptor's too), or would hold a new one, and the largest
  // file the process may write; kNoLimit for none, or when the host cannot
  // tell.
  std::uint64_t free_bytes = kNoLimit;
  std::uint64_t size_limit_bytes = kNoLimit;
};

// Why the command tail does not hold all the user gave after the program's
// name.
enum class TailCut {
  kNone,               // it holds all of it
  kDoesNotFit,         // an argument would pass the 126 bytes
  kCarriageReturn,     // an argument holds a CR, where a DOS tail ends
  kBlankBesideOthers,  // an argument holds a blank beside other characters
  kCutShort,           // the text passes the 126 bytes: the tail ends inside it
};

// What the user gave that the command tail leaves out.
struct TailLoss {
  TailCut why = TailCut::kNone;
  // The first argument left out, as given; of kCutShort, the text past the
  // tail's last byte.
  std::string first;
  // All that is left out, as given, arguments joined by a space.
  std::string all;
};

// What a person reading a handle sees there.
struct TerminalView {
  bool terminal = false;  // a terminal or console, not a file or a pipe
  // Its width, less a column where a line that fills the width would add
  // an empty row; 0 when it does not tell.
  int columns = 0;
  int colors = 0;  // the colours the usual escape sequences show; 0 for none
};

class HostInquiry {
 public:
  virtual ~HostInquiry() = default;

  // What Open, Create and Identify (platform.h) would meet under a fully
  // qualified name, and OpenDevice for a unit, asked without creating,
  // reading or changing anything and without waiting. The answers come from
  // the decision those calls carry out, so a caller may take them for what
  // the calls would answer now; only what the host decides at the opening
  // itself (a device that does not answer, another program changing the
  // folder meanwhile) can turn out otherwise. To learn what another
  // program's hold on a disk file makes an opening meet, a host may open it
  // for the access asked, neither creating, cutting, reading nor writing it;
  // nothing else is opened.
  virtual HostEntry LookUp(const std::string& full_name) = 0;
  virtual HostEntry LookUpDevice(DeviceUnit unit) = 0;

  // What the user gave that the tail leaves out, and why; none (kNone)
  // when it holds everything. Like the tail, known before Start.
  virtual TailLoss CommandTailLoss() { return {}; }

  // Whether a handle is a terminal a person reads, how wide it is and how
  // many colours it shows, for text written to it that is not the
  // program's console (drovalin-check's listing); asked without changing
  // anything on it. A host that cannot tell answers no terminal.
  virtual TerminalView ViewOfTerminal(Handle /*handle*/) { return {}; }
};

// A host's two faces: the services of the seam and the inquiry. Each host
// platform, the in-memory one too, is one.
class HostPlatform : public Platform, public HostInquiry {};

}  // namespace platform

#endif  // DROVALIN_PLATFORM_HOST_INQUIRY_H_
