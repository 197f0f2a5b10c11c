/*
 * Reads the signal's current disposition first and installs the handler only if that succeeds and
 * finds it not ignored; the empty mask blocks no additional signals meanwhile.
 */
#include "platform/posix/signal_catching.h"

#include <signal.h>

#include <cstring>

namespace platform::posix {

void CatchUnlessIgnored(int signal_number, void (*handler)(int), int flags) {
  struct sigaction now;
  if (::sigaction(signal_number, nullptr, &now) != 0 ||
      now.sa_handler == SIG_IGN)
    return;
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigemptyset(&action.sa_mask);
  ::sigaction(signal_number, &action, nullptr);
}

}  // namespace platform::posix
