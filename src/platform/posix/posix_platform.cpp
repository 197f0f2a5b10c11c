#include "platform/posix/posix_platform.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <ctime>

#include "platform/posix/device_nodes.h"
#include "platform/posix/errno_condition.h"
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
  } while (fd < 0 && errno == EINTR);
  return fd;
}

bool WouldWait(int fd) {
  pollfd p{fd, POLLIN, 0};
  return ::poll(&p, 1, 0) == 0;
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

PosixPlatform::~PosixPlatform() {
  OutputBuffer::Flush();
  TerminalGuard::RestoreAll();
}

void PosixPlatform::Start() {
  // Writing to the console never kills the program, and a file that reaches
  // the host's size limit is a full disk.
  ::signal(SIGPIPE, SIG_IGN);
  ::signal(SIGXFSZ, SIG_IGN);
  TerminalGuard::InstallSignalHandlers();
  // A standard handle closed at start is the null device, so that no file
  // the program opens can take its number.
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) < 0 && errno == EBADF) {
      const int null_fd = OpenRetrying("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
      if (null_fd >= 0 && null_fd != fd) {
        ::dup2(null_fd, fd);
        ::close(null_fd);
      }
    }
  }
  names_ = std::make_unique<HostNames>();
}

void PosixPlatform::Terminate(int /*exit_status*/) {
  OutputBuffer::Flush();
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
  if (const Condition c = Look(full_name, &path, &st); c != Condition::kOk) return c;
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
          : OpenRetrying(path.c_str(), access == Access::kRead ? O_RDONLY : O_WRONLY);
  if (fd < 0) return ConditionFromErrno(errno, path);
  HandleState state;
  if (::fstat(fd, &st) == 0) {
    state.regular = S_ISREG(st.st_mode);
    state.character_device = S_ISCHR(st.st_mode);
  }
  handles_[fd] = state;
  *handle = fd;
  return Condition::kOk;
}

Condition PosixPlatform::Create(const std::string& full_name, Handle* handle) {
  std::string path;
  const Condition c = names_->ResolveNew(full_name, &path);
  if (c != Condition::kOk) return c;
  const int fd = OpenRetrying(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                              kNewFileMode);
  if (fd < 0) return ConditionFromErrno(errno, path);
  handles_[fd] = HandleState{true, false, false};
  *handle = fd;
  return Condition::kOk;
}

Condition PosixPlatform::Close(Handle handle) {
  HandleState* state = State(handle);
  if (state == nullptr) return Condition::kUnknownReason;
  if (state->raw) LeaveRawMode(handle);
  handles_.erase(handle);
  // The descriptor is released whatever close answers.
  if (::close(handle) != 0 && errno != EINTR) return ConditionFromErrno(errno);
  return Condition::kOk;
}

Condition PosixPlatform::Read(Handle handle, char* data, std::size_t size_bytes,
                              std::size_t* got) {
  *got = 0;
  HandleState* state = State(handle);
  if (state == nullptr || !state->regular) {
    // Someone may have to answer what the console showed before.
    if (WouldWait(handle)) OutputBuffer::Flush();
  }
  for (;;) {
    const ssize_t n = ::read(handle, data, size_bytes);
    if (n >= 0) {
      *got = static_cast<std::size_t>(n);
      return Condition::kOk;
    }
    if (errno != EINTR) return ConditionFromErrno(errno);
  }
}

Condition PosixPlatform::Write(Handle handle, const char* data,
                               std::size_t size_bytes, std::size_t* written) {
  *written = 0;
  if (handle == kStdOut) {
    OutputBuffer::Append(data, size_bytes);
    *written = size_bytes;
    return Condition::kOk;
  }
  HandleState* state = State(handle);
  if (size_bytes == 0) {
    // The zero-byte write cuts a file at its position.
    if (state != nullptr && state->regular) {
      const off_t at = ::lseek(handle, 0, SEEK_CUR);
      if (at < 0 || ::ftruncate(handle, at) != 0) return ConditionFromErrno(errno);
    }
    return Condition::kOk;
  }
  if (state != nullptr && state->character_device) OutputBuffer::Flush();
  while (*written < size_bytes) {
    const ssize_t n = ::write(handle, data + *written, size_bytes - *written);
    if (n > 0) {
      *written += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n == 0 || IsFullDisk(errno)) {
      return Condition::kOk;  // short: the disk is full
    } else {
      return ConditionFromErrno(errno);
    }
  }
  return Condition::kOk;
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
  OutputBuffer::Flush();
  timespec t{milliseconds / 1000, (milliseconds % 1000) * 1000000L};
  while (::nanosleep(&t, &t) != 0 && errno == EINTR) {
  }
}

void PosixPlatform::DiscardKeys() { ::tcflush(kStdIn, TCIFLUSH); }

void PosixPlatform::WaitKey() {
  OutputBuffer::Flush();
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
  while (::read(kStdIn, &key, 1) < 0 && errno == EINTR) {
  }
  if (terminal) TerminalGuard::Restore(kStdIn);
}

Display* PosixPlatform::GetDisplay() {
  if (!display_ && ::isatty(kStdOut)) display_ = std::make_unique<TerminalDisplay>();
  return display_.get();
}

}  // namespace platform::posix
