// The platform seam: the few operating-system services the program stands on,
// in the shape the program expects of them (handles, block reads and writes, a
// zero-byte write that cuts a file, device information, drive and directory,
// the command tail, the key wait, the video display). Every host call of the
// program goes through this interface; posix/ and win32/ are the real hosts,
// fake/ an in-memory machine. What only drovalin-check asks of a host is in
// host_inquiry.h.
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
  // without a copy. Bytes placed there past those that Write takes stay
  // where they are, for the caller to read, until it places the next block.
  // nullptr when the host has none.
  virtual char* WriteWindow(Handle /*handle*/, std::size_t /*size_bytes*/) {
    return nullptr;
  }
  // A block written out and the place of the next one, in one call: Write,
  // then WriteWindow for up to next_bytes, whatever Write answered, as the
  // two calls would give them. A host that writes blocks often gives both
  // at once; the others, and every decorator of the seam, are the two calls
  // through this default.
  virtual Condition WriteAndPlace(Handle handle, const char* data,
                                  std::size_t size_bytes, std::size_t* written,
                                  std::size_t next_bytes, char** next) {
    const Condition c = Write(handle, data, size_bytes, written);
    *next = WriteWindow(handle, next_bytes);
    return c;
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
