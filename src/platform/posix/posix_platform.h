// The real host: Linux files, terminals and signals behind the seam.
#ifndef DROVALIN_PLATFORM_POSIX_POSIX_PLATFORM_H_
#define DROVALIN_PLATFORM_POSIX_POSIX_PLATFORM_H_

#include <sys/stat.h>
#include <sys/types.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/host_inquiry.h"
#include "platform/platform.h"
#include "platform/posix/block_io.h"
#include "platform/posix/disk_reader.h"
#include "platform/posix/disk_writer.h"
#include "platform/posix/host_lookup.h"
#include "platform/posix/terminal_display.h"

namespace platform::posix {

class PosixPlatform : public HostPlatform {
 public:
  // The command tail is made of the arguments, every name one whole
  // argument (MakeCommandTail).
  PosixPlatform(int argc, const char* const* argv);
  ~PosixPlatform() override;

  Condition Open(const std::string& full_name, Access access,
                 Handle* handle) override;
  Condition Create(const std::string& full_name, Handle* handle) override;
  Condition Close(Handle handle) override;
  Condition Read(Handle handle, char* data, std::size_t size_bytes,
                 std::size_t* got) override;
  Condition Write(Handle handle, const char* data, std::size_t size_bytes,
                  std::size_t* written) override;
  bool WriteWithLineEnd(Handle handle, const char* data,
                        std::size_t size_bytes) override;
  bool ReadsInPlace(Handle handle) override { return Disk(handle) != nullptr; }
  Condition ReadInPlace(Handle handle, const char** data,
                        std::size_t* got) override;
  char* WriteWindow(Handle handle, std::size_t size_bytes) override;
  Condition WriteAndPlace(Handle handle, const char* data,
                          std::size_t size_bytes, std::size_t* written,
                          std::size_t next_bytes, char** next) override;
  DeviceInfo GetDeviceInfo(Handle handle) override;
  Condition SetRawMode(Handle handle) override;
  Condition Identify(const std::string& full_name,
                     FileIdentity* identity) override;
  Condition IdentifyHandle(Handle handle, FileIdentity* identity) override;
  HostEntry LookUp(const std::string& full_name) override;
  HostEntry LookUpDevice(DeviceUnit unit) override;
  Condition OpenDevice(DeviceUnit unit, Access access, Handle* handle) override;
  Condition SetUpSerialPort(Handle handle,
                            const SerialSettings& settings) override;

  char CurrentDrive() override { return 'C'; }
  Condition CurrentDirectory(char drive, std::string* path) override;
  std::string CommandTail() override { return command_tail_; }
  TailLoss CommandTailLoss() override { return tail_loss_; }
  TerminalView ViewOfTerminal(Handle handle) override;

  void AwaitKey(int pause_milliseconds) override;
  // The terminal of standard output; none when standard output is not one,
  // or is one that cannot show the screen (TerminalCanShowScreen): the
  // console lines then go to it as the stream, in glyphs.
  Display* GetDisplay() override;

  void Start() override;
  void Terminate(int exit_status) override;

 private:
  // What the program keeps of a handle it opened.
  struct HandleState {
    bool regular = false;  // a regular file: reads never wait
    bool known = false;    // st is what the host told at opening
    struct stat st {};
    bool raw = false;          // a terminal switched to raw mode
    WaitingInput input;        // what reads that may wait know of it
    bool null_device = false;  // the host's null device
    dev_t terminal = 0;        // which terminal, when raw
  };
  HandleState* State(Handle handle);
  // What the host told at start of standard input and output.
  struct Standard {
    bool known = false;
    struct stat st {};
    bool terminal = false;
  };
  const Standard* StandardOf(Handle handle) const {
    return handle == kStdIn || handle == kStdOut ? &standard_[handle] : nullptr;
  }
  // What the host tells of a handle: at opening for the handles the program
  // opened, which it does not ask again.
  bool StatOf(Handle handle, struct stat* st);
  // The block I/O of a regular file, made at its first read or write; or
  // of a pipe, a FIFO or a socket opened for reading, which is read ahead
  // too: each host read takes what it holds, up to the read-ahead's size.
  struct DiskFile {
    std::unique_ptr<DiskReader> reader;
    std::unique_ptr<DiskWriter> writer;
    off_t opened_at = 0;  // where the handle stood when it was opened
    bool waits = false;   // a pipe, a FIFO or a socket: reads may wait
  };
  // The regular file, or the pipe read ahead, open under a handle, found by
  // its number.
  DiskFile* Disk(Handle handle) {
    const auto i = static_cast<std::size_t>(handle);
    return handle >= 0 && i < disk_.size() ? disk_[i].get() : nullptr;
  }
  void AddDisk(Handle handle, bool waits = false);
  DiskReader& ReaderOf(Handle handle, DiskFile& disk);
  // Asked for every block written: made once, out of the way.
  DiskWriter& WriterOf(Handle handle, DiskFile& disk) {
    return disk.writer ? *disk.writer : MakeWriter(handle, disk);
  }
  [[gnu::noinline]] DiskWriter& MakeWriter(Handle handle, DiskFile& disk);
  // WriteAndPlace for a block that is not held where it lies at once.
  [[gnu::noinline]] Condition WriteThenPlace(Handle handle, const char* data,
                                             std::size_t size_bytes,
                                             std::size_t* written,
                                             std::size_t next_bytes,
                                             char** next);
  // Where a name leads as an existing entry: the place Identify found for
  // it last, when it asked for this name.
  Place PlaceOf(const std::string& full_name);
  // The host call that carries out what the rules decided for a place
  // (host_lookup.h); -1 with *refusal set when they or the host refuse.
  int Carry(const Place& place, const Aim& aim, Access access,
            Condition* refusal);
  // Keeps what the program knows of a handle it opened: `st` is what the
  // host told of it, or (`known` false) of the entry before it was opened.
  // A duplicate of a descriptor the program holds is read and written where
  // that descriptor stands: never read ahead, cut or reserved.
  void Register(Handle handle, const struct stat& st, bool known, Access access,
                bool duplicate);
  // Raw mode, and a serial port's settings, for a terminal; the mode it had
  // is put back when the last raw handle of that terminal is closed.
  Condition EnterRawMode(Handle handle, const SerialSettings* serial);
  void LeaveRawMode(Handle handle);

  std::string command_tail_;
  TailLoss tail_loss_;
  std::unique_ptr<HostLookup> lookup_;
  std::map<Handle, HandleState> handles_;
  // The last name looked up for Identify, which the opening for writing
  // that follows it at once takes instead of asking the host again.
  struct Identified {
    std::string full_name;
    Place place;
  };
  std::unique_ptr<Identified> identified_;
  std::unique_ptr<TerminalDisplay> display_;
  bool display_checked_ = false;
  Standard standard_[2];
  bool stdout_terminal_ = false;
  bool stdout_null_ = false;  // the null device
  std::string glyphs_;        // console stream bytes for a terminal
  std::vector<std::unique_ptr<DiskFile>> disk_;  // by handle
};

}  // namespace platform::posix

#endif  // DROVALIN_PLATFORM_POSIX_POSIX_PLATFORM_H_
