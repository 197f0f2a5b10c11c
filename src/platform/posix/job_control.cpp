#include "platform/posix/job_control.h"

#include <signal.h>

#include <cstring>

#include "platform/posix/disk_writer.h"
#include "platform/posix/output_buffer.h"
#include "platform/posix/signal_catching.h"
#include "platform/posix/terminal_guard.h"

namespace platform::posix {

volatile sig_atomic_t JobControl::stop_requested_ = 0;
volatile sig_atomic_t JobControl::ending_ = 0;
int JobControl::resumes_ = 0;

void JobControl::OnStopSignal(int) { stop_requested_ = 1; }

void JobControl::Install() { CatchUnlessIgnored(SIGTSTP, OnStopSignal); }

void JobControl::StopNow() {
  stop_requested_ = 0;
  // Nobody finds the files or the console behind the program while it
  // stands still.
  DiskWriter::DeliverAll();
  OutputBuffer::Flush();
  TerminalGuard::Suspend();
  // The stop itself, as the host does it by default.
  struct sigaction ours;
  struct sigaction by_default;
  std::memset(&by_default, 0, sizeof by_default);
  by_default.sa_handler = SIG_DFL;
  sigemptyset(&by_default.sa_mask);
  ::sigaction(SIGTSTP, &by_default, &ours);
  ::raise(SIGTSTP);
  // Continued.
  ::sigaction(SIGTSTP, &ours, nullptr);
  TerminalGuard::Resume();
  ++resumes_;
}

}  // namespace platform::posix
