// Catching a signal the way a well-behaved program does: a signal the
// program was started to ignore — under nohup, or as a background job of a
// shell without job control — stays ignored.
#ifndef DROVALIN_PLATFORM_POSIX_SIGNAL_CATCHING_H_
#define DROVALIN_PLATFORM_POSIX_SIGNAL_CATCHING_H_

namespace platform::posix {

// Installs `handler` for `signal_number` with the sigaction `flags`, unless
// the signal is ignored now.
void CatchUnlessIgnored(int signal_number, void (*handler)(int), int flags = 0);

}  // namespace platform::posix

#endif  // DROVALIN_PLATFORM_POSIX_SIGNAL_CATCHING_H_
