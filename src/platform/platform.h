// The platform seam: the few operating-system services the program stands on,
// in the shape the program expects of them (handles, block reads and writes, a
// zero-byte write that cuts a file, device information, drive and directory,
// the command tail, the key wait, the video display). Every host call of the
// program goes through this interface; posix/ is the real host, fake/ an
// in-memory machine.
//
// Calls do not throw. A refused call answers with a Condition; the text-file
// layer turns conditions into numbered failures in one table.
#ifndef DROVALIN_PLATFORM_PLATFORM_H_
#define DROVALIN_PLATFORM_PLATFORM_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/display.h"

namespace platform {

using Handle = int;
constexpr Handle kStdIn = 0;
constexpr Handle kStdOut = 1;
constexpr Handle kStdErr = 2;

// Why a call was refused. The first group are the refusals of the file
// services; the second the hardware failures that the critical-error handler
// turns into conditions.
enum class Condition {
  kOk = 0,
  kFileNotFound,
  kPathNotFound,
  kNoFreeHandle,
  kAccessDenied,  // read-only file, a directory, permission
  kSharingViolation,
  kLockViolation,
  kDirectoryFull,  // a creation the directory cannot take
  kDiskFull,       // at a close: bytes the host still held found no room
  kUnknownReason,  // refused, and the host cannot tell why
  // Hardware failures.
  kNotReady,
  kWriteProtected,
  kUnknownUnit,  // the drive or device does not exist
  kMediaUnrecognised,
  kWriteFault,
  kOutOfPaper,
  kHardwareFailure,  // any other
};

enum class Access { kRead, kWrite };

// What the host tells of an open handle.
struct DeviceInfo {
  bool character_device = false;  // false: a disk file (pipes count as files)
  bool console_input = false;
  bool console_output = false;
  // The terminal of standard output, which the video display draws on.
  bool display_terminal = false;
};

// Which host file a name or handle is: two names are the same file exactly
// when their identities are equal.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  bool character_device = false;
};

// The host counterparts of the device names.
enum class DeviceUnit {
  kTerminal,  // the controlling terminal
  kSerial1,
  kSerial2,
  kPrinter1,
  kPrinter2,
  kPrinter3,
};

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
  // name reaches no host folder.
  std::string host_name;
  // For a name whose folders are not all there: the fully qualified name of
  // the first one that is not ("C:\DATA\NODIR").
  std::string missing_folder;
  bool read_only = false;  // a file the host keeps from being written
  FileIdentity identity;   // of an entry that is there
  // Of a descriptor name (/dev/stdout, /dev/fd/N): the descriptor, also
  // when it is not open (the name is then kMissing); -1 for another name.
  int descriptor = -1;
  EntryKind held = EntryKind::kMissing;  // of kDescriptor: what it holds
  std::uint64_t size_bytes = 0;          // of a file
  // Room for what is written: the bytes free on the file system that holds
  // the name, or would hold it, and the largest file the process may
  // write; kNoLimit for none, or when the host cannot tell.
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

// How a serial port is set up: bits per second, parity ('N', 'E', 'O', 'S'
// or 'M'), data bits and stop bits.
struct SerialSettings {
  int speed = 9600;
  char parity = 'N';
  int data_bits = 8;
  int stop_bits = 1;
};

class Platform {
 public:
  virtual ~Platform() = default;

  // Files, by fully qualified name ("C:\WORK\IN.TXT"), matched as the host
  // matches names (letter case, a final dot, links, the reserved device
  // names in any folder). Open finds an existing file or device and creates
  // and cuts nothing; a file opened afresh stands at its start.
  // kFileNotFound: no such entry in a folder that is there; kPathNotFound: a
  // folder on the way is missing or no folder; kAccessDenied: a folder, or
  // kWrite on a read-only file; kUnknownUnit: another drive, or a device
  // that is not there.
  virtual Condition Open(const std::string& full_name, Access access,
                         Handle* handle) = 0;
  // Creates the file, or empties an existing one, with normal attributes,
  // open for writing at its start; a device name opens the device and
  // creates nothing. A read-only file or a folder is kAccessDenied, and left
  // as it was; the other refusals are Open's.
  virtual Condition Create(const std::string& full_name, Handle* handle) = 0;
  // Releases the handle whatever the answer: what the host still held for
  // the file reaches it first (kDiskFull when it finds no room). A handle
  // not open is kUnknownReason.
  virtual Condition Close(Handle handle) = 0;
  // Reads up to size_bytes from where the handle stands; *got is 0 at the
  // end of the data, as often as asked, and a device gives what it has.
  // Refused, with *got 0, for a handle not open (kUnknownReason) or open
  // for writing.
  virtual Condition Read(Handle handle, char* data, std::size_t size_bytes,
                         std::size_t* got) = 0;
  // Writes size_bytes where the handle stands, past the end too; a full disk
  // shows as *written < size_bytes with kOk, the bytes that fit taken. A
  // write of zero bytes cuts the file at its current position (a device
  // takes it as nothing). Refused, with nothing written, for a handle not
  // open (kUnknownReason) or open for reading.
  virtual Condition Write(Handle handle, const char* data,
                          std::size_t size_bytes, std::size_t* written) = 0;
  // Reading in place, for a handle the host reads ahead: the next bytes
  // stay in the host's memory, *data points at them and stays valid until
  // the next call for the handle. It takes what the host holds, or reads
  // ahead afresh when it holds nothing; the bytes, the refusals and the end
  // (*got 0) are those that Read calls would give.
  virtual bool ReadsInPlace(Handle /*handle*/) { return false; }
  virtual Condition ReadInPlace(Handle /*handle*/, const char** /*data*/,
                                std::size_t* got) {
    *got = 0;
    return Condition::kUnknownReason;
  }
  // Writing in place: memory of the host's where the next Write of up to
  // size_bytes bytes to the handle can be placed, so that the host takes it
  // without a copy; valid until that Write. nullptr when the host has none.
  virtual char* WriteWindow(Handle /*handle*/, std::size_t /*size_bytes*/) {
    return nullptr;
  }
  // A line's bytes and then CR LF, as two writes would give them, in one
  // call: for a handle whose bytes the host gathers in a buffer of its own.
  // False, with nothing written, for any other handle.
  virtual bool WriteWithLineEnd(Handle /*handle*/, const char* /*data*/,
                                std::size_t /*size_bytes*/) {
    return false;
  }
  // What the host tells of a handle; all false for one that is not open.
  virtual DeviceInfo GetDeviceInfo(Handle handle) = 0;
  // Puts a character device into raw mode: every byte passes unprocessed.
  // kOk with nothing to do for a handle that is no terminal; kUnknownReason
  // for one not open.
  virtual Condition SetRawMode(Handle handle) = 0;

  // The host file of an existing name; a name that names none answers as
  // Open would. A folder has an identity of its own; a device's is marked
  // character_device, and a device name is never taken for a disk file.
  virtual Condition Identify(const std::string& full_name,
                             FileIdentity* identity) = 0;
  // The host file of an open handle, the one Identify gives for its name;
  // kUnknownReason for a handle not open.
  virtual Condition IdentifyHandle(Handle handle, FileIdentity* identity) = 0;

  // What Open, Create and Identify would meet under a fully qualified name,
  // and OpenDevice for a unit, asked without opening, creating, reading or
  // changing anything and without waiting. The answers come from the rules
  // those calls apply, so a caller may take them for what the calls would
  // answer now; only what the host decides at the opening itself (a device
  // that does not answer, another program changing the folder meanwhile)
  // can turn out otherwise.
  virtual HostEntry LookUp(const std::string& full_name) = 0;
  virtual HostEntry LookUpDevice(DeviceUnit unit) = 0;

  // Opens the host counterpart of a device name, a character device; one
  // that is not there (no node, no controlling terminal) is kUnknownUnit.
  virtual Condition OpenDevice(DeviceUnit unit, Access access,
                               Handle* handle) = 0;
  // Sets up an open serial port; it passes every byte unprocessed. A handle
  // not open is kUnknownReason.
  virtual Condition SetUpSerialPort(Handle handle,
                                    const SerialSettings& settings) = 0;

  // The letter of the current drive, in upper case.
  virtual char CurrentDrive() = 0;
  // The drive's current directory: the path below the root in upper case,
  // without leading or trailing '\' ("" for the root); a drive that has no
  // current directory answers kUnknownUnit and leaves *path alone.
  virtual Condition CurrentDirectory(char drive, std::string* path) = 0;

  // The command tail as the program receives it: the text after the program
  // name, ended by a carriage return.
  virtual std::string CommandTail() = 0;
  // What the user gave that the tail leaves out, and why; none (kNone)
  // when it holds everything. Like the tail, known before Start.
  virtual TailLoss CommandTailLoss() { return {}; }

  // Whether a handle is a terminal a person reads, how wide it is and how
  // many colours it shows, for text written to it that is not the
  // program's console (drovalin-check's listing); asked without changing
  // anything on it. A host that cannot tell answers no terminal.
  virtual TerminalView ViewOfTerminal(Handle /*handle*/) { return {}; }

  // The key wait of the unhandled-failure report: everything written so far
  // is shown, then after a pause of `pause_milliseconds` the keys already
  // typed are discarded and one key press is awaited, without echo. Returns
  // at once when standard input has no keys to give.
  virtual void AwaitKey(int pause_milliseconds) = 0;

  // The video display that shows the console; nullptr when the host has
  // none, and console lines then go to the standard-output stream.
  virtual Display* GetDisplay() { return nullptr; }

  // Prepares the host (signals, standard handles) once, at program start,
  // before any file is opened.
  virtual void Start() = 0;
  // At the end: delivers all output and puts back what the program changed;
  // the caller then returns the status to the host. Calling it twice does
  // no harm.
  virtual void Terminate(int exit_status) = 0;
};

}  // namespace platform

#endif  // DROVALIN_PLATFORM_PLATFORM_H_
