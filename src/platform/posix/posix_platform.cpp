#include "platform/posix/posix_platform.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <ctime>

#include "platform/posix/block_io.h"
#include "platform/posix/device_nodes.h"
#include "platform/posix/disk_reader.h"
#include "platform/posix/disk_writer.h"
#include "platform/posix/errno_condition.h"
#include "platform/posix/job_control.h"
#include "platform/posix/output_buffer.h"
#include "platform/posix/terminal_guard.h"

namespace platform::posix {

namespace {

constexpr std::size_t kMaxTail = 126;
constexpr mode_t kNewFileMode = 0666;
constexpr mode_t kAnyWriteBit = S_IWUSR | S_IWGRP | S_IWOTH;

int OpenRetrying(const char* path, int flags, mode_t mode = 0) {
  int fd;
  do {
    fd = ::open(path, flags | O_NOCTTY | O_CLOEXEC, mode);
    if (fd < 0 && errno == EINTR) JobControl::SafePoint();
  } while (fd < 0 && errno == EINTR);
  return fd;
}

bool WouldWait(int fd) {
  pollfd p{fd, POLLIN, 0};
  return ::poll(&p, 1, 0) == 0;
}

// Before the program may wait for someone, and at its end, everything it has
// written is where others can see it: the disk files first, then the
// console.
void DeliverEverything() {
  DiskWriter::DeliverAll();
  OutputBuffer::Flush();
}

}  // namespace

std::string CommandTailOf(int argc, const char* const* argv) {
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail += ' ';
    tail += argv[i];
  }
  if (tail.size() > kMaxTail) tail.resize(kMaxTail);
  return tail + '\r';
}

PosixPlatform::PosixPlatform(int argc, const char* const* argv)
    : command_tail_(CommandTailOf(argc, argv)) {}

// Also when the program leaves by another way than its end.
PosixPlatform::~PosixPlatform() { Terminate(0); }

void PosixPlatform::Start() {
  // Writing to the console never kills the program, and a file that reaches
  // the host's size limit is a full disk.
  ::signal(SIGPIPE, SIG_IGN);
  ::signal(SIGXFSZ, SIG_IGN);
  TerminalGuard::InstallSignalHandlers();
  JobControl::Install();
  // A standard handle closed at start is the null device, so that no file
  // the program opens can take its number.
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) < 0 && errno == EBADF) {
      const int null_fd =
          OpenRetrying("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
      if (null_fd >= 0 && null_fd != fd) {
        ::dup2(null_fd, fd);
        ::close(null_fd);
      }
    }
  }
  names_ = std::make_unique<HostNames>();
}

void PosixPlatform::Terminate(int /*exit_status*/) {
  DeliverEverything();
  TerminalGuard::RestoreAll();
}

PosixPlatform::HandleState* PosixPlatform::State(Handle handle) {
  auto it = handles_.find(handle);
  return it == handles_.end() ? nullptr : &it->second;
}

Condition PosixPlatform::Look(const std::string& full_name, std::string* path,
                              struct stat* st) {
  const Condition c = names_->Resolve(full_name, path);
  if (c != Condition::kOk) return c;
  if (::stat(path->c_str(), st) != 0) return ConditionFromErrno(errno, *path);
  return Condition::kOk;
}

Condition PosixPlatform::Open(const std::string& full_name, Access access,
                              Handle* handle) {
  std::string path;
  struct stat st;
  if (const Condition c = Look(full_name, &path, &st); c != Condition::kOk)
    return c;
  // A directory is not a file; a file with no write bit is read-only, also
  // for the superuser.
  if (S_ISDIR(st.st_mode)) return Condition::kAccessDenied;
  if (access == Access::kWrite && S_ISREG(st.st_mode) &&
      (st.st_mode & kAnyWriteBit) == 0) {
    return Condition::kAccessDenied;
  }
  const int fd =
      S_ISCHR(st.st_mode)
          ? OpenDeviceNode(path.c_str(), access)
          : OpenRetrying(path.c_str(),
                         access == Access::kRead ? O_RDONLY : O_WRONLY);
  if (fd < 0) return ConditionFromErrno(errno, path);
  HandleState state;
  if (::fstat(fd, &st) == 0) state.regular = S_ISREG(st.st_mode);
  handles_[fd] = state;
  *handle = fd;
  return Condition::kOk;
}

Condition PosixPlatform::Create(const std::string& full_name, Handle* handle) {
  std::string path;
  const Condition c = names_->ResolveNew(full_name, &path);
  if (c != Condition::kOk) return c;
  const int fd =
      OpenRetrying(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, kNewFileMode);
  if (fd < 0) return ConditionFromErrno(errno, path);
  handles_[fd] = HandleState{true};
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
  if (auto writer = writers_.find(handle); writer != writers_.end()) {
    finished = writer->second.Finish();
    writers_.erase(writer);
  }
  readers_.erase(handle);
  // The descriptor is released whatever close answers.
  if (::close(handle) != 0 && errno != EINTR) return ConditionFromErrno(errno);
  return finished;
}

Condition PosixPlatform::Read(Handle handle, char* data, std::size_t size_bytes,
                              std::size_t* got) {
  *got = 0;
  JobControl::SafePoint();
  HandleState* state = State(handle);
  if (state != nullptr && state->regular) {
    return readers_.try_emplace(handle, handle)
        .first->second.Read(data, size_bytes, got);
  }
  // Someone may have to answer what the program wrote before.
  if (WouldWait(handle)) DeliverEverything();
  return ReadBlock(handle, data, size_bytes, got);
}

Condition PosixPlatform::Write(Handle handle, const char* data,
                               std::size_t size_bytes, std::size_t* written) {
  *written = 0;
  // A console line reaches the host in pieces (its text, its line end): a
  // stop in between would leave it shown in part while the program stands
  // still. The console stream is no place to stop, the next file access is.
  if (handle == kStdOut) {
    OutputBuffer::Append(data, size_bytes);
    *written = size_bytes;
    return Condition::kOk;
  }
  JobControl::SafePoint();
  HandleState* state = State(handle);
  if (state != nullptr && state->regular) {
    // The zero-byte write cuts a file at its position.
    DiskWriter& writer = writers_.try_emplace(handle, handle).first->second;
    return size_bytes == 0 ? writer.Cut()
                           : writer.Write(data, size_bytes, written);
  }
  if (size_bytes == 0) return Condition::kOk;
  // A device, a pipe or a FIFO hands the bytes to their reader at once, so
  // what the program wrote before reaches it first.
  DeliverEverything();
  return WriteBlock(handle, data, size_bytes, written);
}

DeviceInfo PosixPlatform::GetDeviceInfo(Handle handle) {
  DeviceInfo info;
  struct stat st;
  if (::fstat(handle, &st) != 0) return info;
  info.character_device = S_ISCHR(st.st_mode);
  // A terminal is the console device.
  if (::isatty(handle)) {
    info.console_input = true;
    info.console_output = true;
  }
  return info;
}

Condition PosixPlatform::CurrentDirectory(char drive, std::string* path) {
  if (drive != CurrentDrive() || !names_->CurrentDirectory(path)) {
    return Condition::kUnknownUnit;
  }
  return Condition::kOk;
}

void PosixPlatform::Pause(int milliseconds) {
  DeliverEverything();
  timespec t{milliseconds / 1000, (milliseconds % 1000) * 1000000L};
  while (::nanosleep(&t, &t) != 0 && errno == EINTR) {
  }
}

void PosixPlatform::DiscardKeys() { ::tcflush(kStdIn, TCIFLUSH); }

void PosixPlatform::WaitKey() {
  DeliverEverything();
  termios mode;
  const bool terminal = ::tcgetattr(kStdIn, &mode) == 0;
  if (terminal) {
    TerminalGuard::Save(kStdIn, mode);
    termios quiet = mode;
    quiet.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    quiet.c_cc[VMIN] = 1;
    quiet.c_cc[VTIME] = 0;
    ::tcsetattr(kStdIn, TCSANOW, &quiet);
  }
  char key;
  while (::read(kStdIn, &key, 1) < 0 && errno == EINTR) JobControl::SafePoint();
  if (terminal) TerminalGuard::Restore(kStdIn);
}

Display* PosixPlatform::GetDisplay() {
  if (!display_ && ::isatty(kStdOut))
    display_ = std::make_unique<TerminalDisplay>();
  return display_.get();
}

}  // namespace platform::posix
