#include "platform/posix/posix_platform.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "platform/cp437.h"
#include "platform/posix/block_io.h"
#include "platform/posix/disk_reader.h"
#include "platform/posix/disk_writer.h"
#include "platform/posix/dos_device_nodes.h"
#include "platform/posix/errno_condition.h"
#include "platform/posix/host_call.h"
#include "platform/posix/host_command_tail.h"
#include "platform/posix/host_lookup.h"
#include "platform/posix/host_open.h"
#include "platform/posix/output_buffer.h"
#include "platform/posix/process_signals.h"
#include "platform/posix/terminal_capabilities.h"
#include "platform/posix/terminal_guard.h"

namespace platform::posix {

namespace {

constexpr int kStdErr = 2;
const dev_t kNullDevice = makedev(1, 3);  // /dev/null on Linux
constexpr mode_t kNewFileMode = 0666;

// Whether two handles, with what the host told of each, reach one terminal:
// the same device, or both the controlling terminal, which /dev/tty reaches
// under a number of its own.
bool SameTerminal(int a, const struct stat& sa, int b, const struct stat& sb) {
  if (!S_ISCHR(sa.st_mode) || !S_ISCHR(sb.st_mode)) return false;
  return sa.st_rdev == sb.st_rdev ||
         (HostCall({.fd = a}, [&] { return ::tcgetsid(a); }) >= 0 &&
          HostCall({.fd = b}, [&] { return ::tcgetsid(b); }) >= 0);
}

}  // namespace

PosixPlatform::PosixPlatform(int argc, const char* const* argv)
    : command_tail_(JoinCommandTail(argc, argv)),
      tail_loss_(CommandTailLossOf(argc, argv)) {}

TerminalView PosixPlatform::ViewOfTerminal(Handle handle) {
  return posix::ViewOfTerminal(handle);
}

// Also when the program leaves by another way than its end.
PosixPlatform::~PosixPlatform() { Terminate(0); }

// Each standard handle is looked at once: what the host tells of standard
// input and output is kept for the console start-up.
void PosixPlatform::Start() {
  ProcessSignals::Install();
  unsigned closed_at_start = 0;
  for (int fd = 0; fd <= 2; ++fd) {
    struct stat st;
    if (HostCall({.fd = fd}, [&] { return ::fstat(fd, &st); }) == 0) {
      if (fd == kStdErr) continue;
      // Only a character device can be a terminal.
      standard_[fd] = {.known = true,
                       .st = st,
                       .terminal = S_ISCHR(st.st_mode) && ::isatty(fd) != 0};
      continue;
    }
    // A standard handle closed at start gets the null device, so that no
    // file the program opens can take its number; its names stay those of
    // a descriptor that is not open (host_lookup.h), so no output is thrown
    // away unseen. The program's own console lines go nowhere, safely.
    if (errno != EBADF) continue;
    closed_at_start |= 1u << fd;
    const int null_fd = OpenHost("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (null_fd >= 0 && null_fd != fd) {
      HostCall([&] { return ::dup2(null_fd, fd); });
      ::close(null_fd);
    }
  }
  stdout_terminal_ = standard_[kStdOut].terminal;
  // The console's lines to the null device reach no one: they are not
  // even gathered. (Were it open for reading only, its writes would fail,
  // which a console line never shows either.)
  const Standard& out = standard_[kStdOut];
  stdout_null_ =
      (closed_at_start & (1u << kStdOut)) != 0 ||
      (out.known && S_ISCHR(out.st.st_mode) && out.st.st_rdev == kNullDevice);
  OutputBuffer::SetTerminal(stdout_terminal_);
  lookup_ = std::make_unique<HostLookup>(closed_at_start);
}

// Everything the program has written is where others can see it, and the
// terminals are as they were.
void PosixPlatform::Terminate(int /*exit_status*/) {
  ProcessSignals::EndOfProgram();
}

PosixPlatform::HandleState* PosixPlatform::State(Handle handle) {
  auto it = handles_.find(handle);
  return it == handles_.end() ? nullptr : &it->second;
}

void PosixPlatform::AddDisk(Handle handle, bool waits) {
  const auto i = static_cast<std::size_t>(handle);
  if (disk_.size() <= i) disk_.resize(i + 1);
  disk_[i] = std::make_unique<DiskFile>();
  disk_[i]->waits = waits;
}

DiskReader& PosixPlatform::ReaderOf(Handle handle, DiskFile& disk) {
  if (!disk.reader)
    disk.reader = std::make_unique<DiskReader>(handle, disk.waits);
  return *disk.reader;
}

// A file the program opened stands at its start until it is written.
DiskWriter& PosixPlatform::MakeWriter(Handle handle, DiskFile& disk) {
  const HandleState* state = State(handle);
  disk.writer = std::make_unique<DiskWriter>(
      handle, DiskWriter::HostPolicy(handle), disk.opened_at,
      state != nullptr && state->known ? state->st.st_size : -1);
  return *disk.writer;
}

bool PosixPlatform::StatOf(Handle handle, struct stat* st) {
  if (const Standard* standard = StandardOf(handle);
      standard && standard->known) {
    *st = standard->st;
    return true;
  }
  if (const HandleState* state = State(handle); state && state->known) {
    *st = state->st;
    return true;
  }
  return HostCall({.fd = handle}, [&] { return ::fstat(handle, st); }) == 0;
}

Place PosixPlatform::PlaceOf(const std::string& full_name) {
  if (std::unique_ptr<Identified> last = std::move(identified_);
      last && last->full_name == full_name) {
    return std::move(last->place);
  }
  return lookup_->Find(full_name);
}

int PosixPlatform::Carry(const Place& place, const Aim& aim, Access access,
                         Condition* refusal) {
  int fd = -1;
  switch (aim.way) {
    case Way::kRefused:
      *refusal = aim.refusal;
      return -1;
    case Way::kDuplicate: {
      // A duplicate, so that it shares the descriptor's position: a file
      // opened by the shell for appending is appended to, a pipe or a
      // socket goes on where it is, the console's own descriptor gets the
      // file's lines after the console lines written before them.
      constexpr int kAboveStandardHandles = 3;
      fd = HostCall({.fd = place.descriptor}, [&] {
        return ::fcntl(place.descriptor, F_DUPFD_CLOEXEC,
                       kAboveStandardHandles);
      });
      if (fd < 0) *refusal = ConditionFromErrno(errno);
      return fd;
    }
    case Way::kDevice:
      fd = OpenDeviceNode(place.path.c_str(), access);
      break;
    case Way::kOpen:
      fd = OpenHost(place.path.c_str(),
                    access == Access::kRead ? O_RDONLY : O_WRONLY);
      break;
    case Way::kCreate:
      fd = OpenHost(place.path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                    kNewFileMode);
      break;
  }
  if (fd < 0) *refusal = RefusalOf(errno, place.path);
  return fd;
}

void PosixPlatform::Register(Handle handle, const struct stat& st, bool known,
                             Access access, bool duplicate) {
  HandleState state;
  state.regular = S_ISREG(st.st_mode);
  state.known = known;
  state.st = st;
  state.null_device = S_ISCHR(st.st_mode) && st.st_rdev == kNullDevice;
  handles_[handle] = state;
  // A pipe, a FIFO or a socket read is read ahead, what it holds, never
  // waiting for more; a regular file through a descriptor never is: what
  // it holds past the program's last block stays where the descriptor
  // stands for whoever reads it next.
  if (state.regular && !duplicate) {
    AddDisk(handle);
  } else if (access == Access::kRead &&
             (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode))) {
    AddDisk(handle, /*waits=*/true);
  }
}

Condition PosixPlatform::Open(const std::string& full_name, Access access,
                              Handle* handle) {
  const Place place = PlaceOf(full_name);
  const Aim aim = AimToOpen(place, access);
  Condition refused = Condition::kOk;
  const int fd = Carry(place, aim, access, &refused);
  if (fd < 0) return refused;
  const bool duplicate = aim.way == Way::kDuplicate;
  // What the handle is decides how it is written: a disk file that could
  // not be told from a device would never be cut.
  struct stat st = place.st;
  if (!duplicate &&
      HostCall({.fd = fd}, [&] { return ::fstat(fd, &st); }) != 0) {
    const int error = errno;
    ::close(fd);
    return ConditionFromErrno(error);
  }
  Register(fd, st, /*known=*/true, access, duplicate);
  *handle = fd;
  return Condition::kOk;
}

// A new file is a regular one; an entry that was there is what it was,
// emptied.
Condition PosixPlatform::Create(const std::string& full_name, Handle* handle) {
  identified_.reset();
  Place place = lookup_->FindNew(full_name);
  Condition refused = Condition::kOk;
  const int fd = Carry(place, AimToCreate(place), Access::kWrite, &refused);
  if (fd < 0) return refused;
  if (!place.there) place.st.st_mode = S_IFREG;
  Register(fd, place.st, /*known=*/false, Access::kWrite, /*duplicate=*/false);
  *handle = fd;
  return Condition::kOk;
}

Condition PosixPlatform::Close(Handle handle) {
  HandleState* state = State(handle);
  if (state == nullptr) return Condition::kUnknownReason;
  if (state->raw) LeaveRawMode(handle);
  handles_.erase(handle);
  // What the disk writer holds goes first; its failure is the close's.
  Condition finished = Condition::kOk;
  if (DiskFile* disk = Disk(handle)) {
    if (disk->writer) finished = disk->writer->Finish();
    disk_[static_cast<std::size_t>(handle)].reset();
  }
  // The descriptor is released whatever close answers. Bytes the host still
  // held may find no room only now.
  if (::close(handle) != 0 && errno != EINTR)
    return ConditionFromErrno(errno, {.data = true});
  return finished;
}

Condition PosixPlatform::Read(Handle handle, char* data, std::size_t size_bytes,
                              std::size_t* got) {
  *got = 0;
  ProcessSignals::SafePoint();
  if (DiskFile* disk = Disk(handle)) {
    return ReaderOf(handle, *disk).Read(data, size_bytes, got);
  }
  // A regular file read through a descriptor never waits.
  HandleState* state = State(handle);
  const bool may_wait = state == nullptr || !state->regular;
  return ReadBlock(handle, data, size_bytes, got, may_wait,
                   state != nullptr ? &state->input : nullptr);
}

Condition PosixPlatform::Write(Handle handle, const char* data,
                               std::size_t size_bytes, std::size_t* written) {
  *written = 0;
  // A console line reaches the host in pieces (its text, its line end): a
  // stop in between would leave it shown in part while the program stands
  // still. The console stream is no place to stop, the next file access is.
  if (handle == kStdOut) {
    if (stdout_null_) {
      *written = size_bytes;
      return Condition::kOk;
    }
    if (stdout_terminal_) {
      // A terminal that could not show the screen: glyphs, no controls.
      glyphs_.clear();
      AppendStreamGlyphs(glyphs_, std::string_view(data, size_bytes));
      OutputBuffer::Append(glyphs_.data(), glyphs_.size());
    } else {
      OutputBuffer::Append(data, size_bytes);
    }
    *written = size_bytes;
    return Condition::kOk;
  }
  ProcessSignals::SafePoint();
  if (DiskFile* disk = Disk(handle); disk != nullptr && !disk->waits) {
    // The zero-byte write cuts a file at its position.
    DiskWriter& writer = WriterOf(handle, *disk);
    return size_bytes == 0 ? writer.Cut()
                           : writer.Write(data, size_bytes, written);
  }
  if (size_bytes == 0) return Condition::kOk;
  // The null device takes every byte and shows none to anyone: the host is
  // not even asked.
  if (const HandleState* state = State(handle); state && state->null_device) {
    *written = size_bytes;
    return Condition::kOk;
  }
  // A device, a pipe or a FIFO hands the bytes to their reader at once, so
  // what the program wrote before reaches it first.
  ProcessSignals::DeliverAll();
  return WriteBlock(handle, data, size_bytes, written);
}

Condition PosixPlatform::Identify(const std::string& full_name,
                                  FileIdentity* identity) {
  auto look = std::make_unique<Identified>();
  look->full_name = full_name;
  look->place = lookup_->Find(full_name);
  const Condition c = look->place.found;
  if (c == Condition::kOk) *identity = IdentityOf(look->place.st);
  identified_ = std::move(look);
  return c;
}

// What Open and Create carry out, foreseen (host_lookup.h).
HostEntry PosixPlatform::LookUp(const std::string& full_name) {
  return lookup_->LookUp(full_name);
}

HostEntry PosixPlatform::LookUpDevice(DeviceUnit unit) {
  return LookUpUnit(unit);
}

Condition PosixPlatform::IdentifyHandle(Handle handle, FileIdentity* identity) {
  struct stat st;
  if (!StatOf(handle, &st)) return ConditionFromErrno(errno);
  *identity = IdentityOf(st);
  return Condition::kOk;
}

Condition PosixPlatform::OpenDevice(DeviceUnit unit, Access access,
                                    Handle* handle) {
  const int fd = OpenDeviceNode(DeviceUnitNode(unit), access);
  // No node, or a terminal node when there is no controlling terminal.
  if (fd < 0) return UnitRefusal(errno);
  handles_[fd] = HandleState{};
  *handle = fd;
  return Condition::kOk;
}

Condition PosixPlatform::ReadInPlace(Handle handle, const char** data,
                                     std::size_t* got) {
  *got = 0;
  ProcessSignals::SafePoint();
  DiskFile* disk = Disk(handle);
  if (disk == nullptr) return Condition::kUnknownReason;
  return ReaderOf(handle, *disk).ReadInPlace(data, got);
}

char* PosixPlatform::WriteWindow(Handle handle, std::size_t size_bytes) {
  DiskFile* disk = Disk(handle);
  return disk == nullptr || disk->waits
             ? nullptr
             : WriterOf(handle, *disk).Window(size_bytes);
}

// A disk file's block, and the writer's place for the next, with one look
// at the handle. Most blocks of a long file are held where they were placed,
// with no call on the way; the others take Write's road, then WriteWindow's.
Condition PosixPlatform::WriteAndPlace(Handle handle, const char* data,
                                       std::size_t size_bytes,
                                       std::size_t* written,
                                       std::size_t next_bytes, char** next) {
  if (DiskFile* disk = Disk(handle);
      disk != nullptr && disk->writer && handle != kStdOut &&
      !ProcessSignals::StopPending() &&
      disk->writer->HoldInWindow(data, size_bytes)) {
    *written = size_bytes;
    *next = disk->writer->Window(next_bytes);
    return Condition::kOk;
  }
  return WriteThenPlace(handle, data, size_bytes, written, next_bytes, next);
}

Condition PosixPlatform::WriteThenPlace(Handle handle, const char* data,
                                        std::size_t size_bytes,
                                        std::size_t* written,
                                        std::size_t next_bytes, char** next) {
  DiskFile* disk = Disk(handle);
  if (handle == kStdOut || disk == nullptr || disk->waits || size_bytes == 0) {
    return Platform::WriteAndPlace(handle, data, size_bytes, written,
                                   next_bytes, next);
  }
  *written = 0;
  ProcessSignals::SafePoint();
  DiskWriter& writer = WriterOf(handle, *disk);
  const Condition c = writer.Write(data, size_bytes, written);
  *next = writer.Window(next_bytes);
  return c;
}

// Standard output is buffered in user space, and no place to stop. A
// terminal gets its glyphs through Write.
bool PosixPlatform::WriteWithLineEnd(Handle handle, const char* data,
                                     std::size_t size_bytes) {
  if (handle != kStdOut || stdout_terminal_) return false;
  if (!stdout_null_) OutputBuffer::AppendLine(data, size_bytes);
  return true;
}

DeviceInfo PosixPlatform::GetDeviceInfo(Handle handle) {
  DeviceInfo info;
  struct stat st;
  if (!StatOf(handle, &st)) return info;
  info.character_device = S_ISCHR(st.st_mode);
  // A terminal is the console device; only a character device can be one.
  const Standard* standard = StandardOf(handle);
  if (info.character_device &&
      (standard && standard->known ? standard->terminal
                                   : ::isatty(handle) != 0)) {
    info.console_input = true;
    info.console_output = true;
    struct stat out;
    info.display_terminal =
        StatOf(kStdOut, &out) && SameTerminal(handle, st, kStdOut, out);
  }
  return info;
}

Condition PosixPlatform::CurrentDirectory(char drive, std::string* path) {
  if (drive != CurrentDrive() || !lookup_->names().CurrentDirectory(path)) {
    return Condition::kUnknownUnit;
  }
  return Condition::kOk;
}

void PosixPlatform::AwaitKey(int pause_milliseconds) {
  ProcessSignals::DeliverAll();
  timespec t{pause_milliseconds / 1000, (pause_milliseconds % 1000) * 1000000L};
  // Interrupted, it sleeps what is left.
  HostCall([&] { return ::nanosleep(&t, &t); });
  HostCall({.fd = kStdIn}, [] { return ::tcflush(kStdIn, TCIFLUSH); });
  termios mode;
  const bool terminal =
      HostCall({.fd = kStdIn}, [&] { return ::tcgetattr(kStdIn, &mode); }) == 0;
  if (terminal) {
    TerminalGuard::Save(kStdIn, mode);
    termios quiet = mode;
    quiet.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    quiet.c_cc[VMIN] = 1;
    quiet.c_cc[VTIME] = 0;
    HostCall({.fd = kStdIn},
             [&] { return ::tcsetattr(kStdIn, TCSANOW, &quiet); });
  }
  char key;
  HostCall({.fd = kStdIn, .ready = Ready::kIn},
           [&] { return ::read(kStdIn, &key, 1); });
  if (terminal) TerminalGuard::Restore(kStdIn);
}

Display* PosixPlatform::GetDisplay() {
  if (!display_checked_) {
    display_checked_ = true;
    if (stdout_terminal_ && TerminalCanShowScreen())
      display_ = std::make_unique<TerminalDisplay>();
  }
  return display_.get();
}

}  // namespace platform::posix
