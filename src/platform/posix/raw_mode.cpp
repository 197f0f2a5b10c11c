// Terminals in raw mode, and the settings of serial ports: the part of the
// real host that changes how a device passes bytes, and puts it back.
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix/errno_condition.h"
#include "platform/posix/host_call.h"
#include "platform/posix/posix_platform.h"
#include "platform/posix/terminal_guard.h"

namespace platform::posix {

namespace {

speed_t SpeedOf(int bits_per_second) {
  switch (bits_per_second) {
    case 75:
      return B75;
    case 110:
      return B110;
    case 150:
      return B150;
    case 300:
      return B300;
    case 600:
      return B600;
    case 1200:
      return B1200;
    case 1800:
      return B1800;
    case 2400:
      return B2400;
    case 4800:
      return B4800;
    case 19200:
      return B19200;
    case 38400:
      return B38400;
    case 57600:
      return B57600;
    case 115200:
      return B115200;
    default:
      return B9600;
  }
}

// Every byte passes unprocessed, but the interrupt keys still signal, so
// that Ctrl-C ends the program as it does elsewhere; the suspend key is an
// ordinary byte, since a stopped program would leave the terminal raw.
termios RawModeOf(termios mode) {
  ::cfmakeraw(&mode);
  mode.c_lflag |= ISIG;
  mode.c_cc[VSUSP] = _POSIX_VDISABLE;
  return mode;
}

void ApplySerial(const SerialSettings& s, termios* mode) {
  ::cfsetispeed(mode, SpeedOf(s.speed));
  ::cfsetospeed(mode, SpeedOf(s.speed));
  mode->c_cflag &=
      ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB);
  mode->c_cflag |= CLOCAL | CREAD;
  switch (s.data_bits) {
    case 5:
      mode->c_cflag |= CS5;
      break;
    case 6:
      mode->c_cflag |= CS6;
      break;
    case 7:
      mode->c_cflag |= CS7;
      break;
    default:
      mode->c_cflag |= CS8;
      break;
  }
  if (s.parity != 'N') mode->c_cflag |= PARENB;
  if (s.parity == 'O' || s.parity == 'M') mode->c_cflag |= PARODD;
  if (s.parity == 'S' || s.parity == 'M') mode->c_cflag |= CMSPAR;
  if (s.stop_bits == 2) mode->c_cflag |= CSTOPB;
}

}  // namespace

Condition PosixPlatform::SetRawMode(Handle handle) {
  return EnterRawMode(handle, nullptr);
}

Condition PosixPlatform::SetUpSerialPort(Handle handle,
                                         const SerialSettings& settings) {
  return EnterRawMode(handle, &settings);
}

Condition PosixPlatform::EnterRawMode(Handle handle,
                                      const SerialSettings* serial) {
  HandleState* state = State(handle);
  if (state == nullptr) return Condition::kUnknownReason;
  // Raw mode means nothing to a device that is not a terminal (the null
  // device, a printer).
  if (!::isatty(handle)) return Condition::kOk;
  struct stat st;
  termios mode;
  const CallOn on{.fd = handle};
  if (HostCall(on, [&] { return ::fstat(handle, &st); }) != 0 ||
      HostCall(on, [&] { return ::tcgetattr(handle, &mode); }) != 0) {
    return ConditionFromErrno(errno);
  }
  // Only the first raw handle of a terminal keeps the mode to put back.
  bool held = state->raw;
  for (const auto& [other, s] : handles_) {
    if (other != handle && s.raw && s.terminal == st.st_rdev) held = true;
  }
  if (!held && !TerminalGuard::Save(handle, mode))
    return Condition::kNoFreeHandle;
  termios raw = RawModeOf(mode);
  if (serial != nullptr) ApplySerial(*serial, &raw);
  if (HostCall(on, [&] { return ::tcsetattr(handle, TCSAFLUSH, &raw); }) != 0) {
    const int error = errno;
    if (!held) TerminalGuard::Restore(handle);
    return ConditionFromErrno(error);
  }
  state->raw = true;
  state->terminal = st.st_rdev;
  return Condition::kOk;
}

// The terminal's mode goes back with its last raw handle; until then another
// raw handle of the same terminal keeps it.
void PosixPlatform::LeaveRawMode(Handle handle) {
  const dev_t terminal = handles_[handle].terminal;
  for (const auto& [other, s] : handles_) {
    if (other != handle && s.raw && s.terminal == terminal) {
      TerminalGuard::Transfer(handle, other);
      return;
    }
  }
  TerminalGuard::Restore(handle);
}

}  // namespace platform::posix
