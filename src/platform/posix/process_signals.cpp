#include "platform/posix/process_signals.h"

#include <poll.h>
#include <signal.h>

#include <atomic>
#include <csignal>
#include <cstring>
#include <initializer_list>

namespace platform::posix {

namespace {

using Hook = void (*)();
static_assert(std::atomic<Hook>::is_always_lock_free);

constexpr int kHolders = 3;

// One slot per holder, in the order they are served.
struct Slot {
  std::atomic<Hook> deliver{nullptr};
  std::atomic<Hook> deliver_from_signal{nullptr};
  std::atomic<Hook> restore{nullptr};
  std::atomic<Hook> suspend{nullptr};
  std::atomic<Hook> resume{nullptr};
};
Slot g_slots[kHolders];

static_assert(std::atomic<bool>::is_always_lock_free);
std::atomic<bool> g_stop_requested{false};
std::atomic<bool> g_ending{false};
int g_resumes = 0;  // normal context only
// The signals that end or stop the program are caught. Normal context only.
bool g_catching = false;
// The real-time signals blocked at start by Install and not caught yet, which
// were not blocked before it. Normal context only.
sigset_t g_held_back;
bool g_holding_back = false;

void Run(std::atomic<Hook> Slot::*hook) {
  for (Slot& slot : g_slots) {
    if (const Hook h = (slot.*hook).load()) h();
  }
}

// Installs `handler` for `signal_number` with the sigaction `flags`, unless
// the signal is ignored now: under nohup, or as a background job of a shell
// without job control, it stays ignored. One call a signal: the handler goes
// in and the old action comes out, and an ignored signal gets its action
// back. Signals are blocked meanwhile (Install), and one that came for an
// ignored signal is dropped when SIG_IGN is put back.
void CatchUnlessIgnored(int signal_number, void (*handler)(int), int flags) {
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigemptyset(&action.sa_mask);
  struct sigaction before;
  if (::sigaction(signal_number, &action, &before) == 0 &&
      before.sa_handler == SIG_IGN) {
    ::sigaction(signal_number, &before, nullptr);
  }
}

void Ignore(int signal_number) {
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = SIG_IGN;
  sigemptyset(&action.sa_mask);
  ::sigaction(signal_number, &action, nullptr);
}

void OnStopSignal(int) { g_stop_requested = true; }

// A second fatal signal — the same one too — that comes while the first
// one's deliveries wait for a reader that does not read ends the program at
// once; what the first began is not written a second time.
void OnFatalSignal(int signal_number) {
  const bool first = !g_ending.exchange(true);
  if (first) Run(&Slot::deliver_from_signal);
  Run(&Slot::restore);
  struct sigaction by_default;
  std::memset(&by_default, 0, sizeof by_default);
  by_default.sa_handler = SIG_DFL;
  sigemptyset(&by_default.sa_mask);
  ::sigaction(signal_number, &by_default, nullptr);
  ::raise(signal_number);
}

}  // namespace

// SIGPIPE and SIGXFSZ are ignored from the start: the first write may meet
// either.
void ProcessSignals::Install() {
  Ignore(SIGPIPE);
  Ignore(SIGXFSZ);
}

namespace {

// Every signal whose default action ends the program, sent by someone else:
// left alone, it would take held blocks and console lines with it and leave
// the terminal changed. So they are caught from the moment something is
// held or the program may wait; before, the host's own action loses
// nothing, and a short run that holds nothing (its console to the null
// device) sets no handler at all. The signals of a fault in the program
// itself (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, ...) are not caught: its
// state can then not be trusted. Blocking calls are not restarted after a
// stop signal, so that a program waiting for input stops too.
//
// The real-time signals are only blocked here, in the same call that ends
// the installation: a short run, which holds nothing but console lines until
// its end, never needs their handlers (CatchRealTime).
void CatchEndingSignals() {
  if (g_catching) return;
  g_catching = true;
  sigset_t all;
  sigset_t before;
  sigfillset(&all);
  ::sigprocmask(SIG_BLOCK, &all, &before);
  for (const int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2,
                      SIGALRM, SIGVTALRM, SIGPROF, SIGIO, SIGPWR, SIGXCPU}) {
    CatchUnlessIgnored(s, OnFatalSignal, SA_NODEFER);
  }
  CatchUnlessIgnored(SIGTSTP, OnStopSignal, 0);
  sigemptyset(&g_held_back);
  sigset_t running = before;
  for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) {
    if (sigismember(&before, s) == 0) sigaddset(&g_held_back, s);
    sigaddset(&running, s);
  }
  g_holding_back = true;
  ::sigprocmask(SIG_SETMASK, &running, nullptr);
}

}  // namespace

namespace {

// The real-time signals get the fatal handler, and those held back since
// start are let through: one that came meanwhile is taken now.
void CatchRealTime() {
  if (!g_holding_back) return;
  g_holding_back = false;
  sigset_t all;
  sigset_t before;
  sigfillset(&all);
  ::sigprocmask(SIG_BLOCK, &all, &before);
  for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) {
    CatchUnlessIgnored(s, OnFatalSignal, SA_NODEFER);
    if (sigismember(&g_held_back, s) == 1) sigdelset(&before, s);
  }
  ::sigprocmask(SIG_SETMASK, &before, nullptr);
}

}  // namespace

std::atomic<unsigned> ProcessSignals::registered_{0};

void ProcessSignals::Register(Holder holder, const HolderHooks& hooks) {
  Slot& slot = g_slots[static_cast<int>(holder)];
  slot.deliver = hooks.deliver;
  slot.deliver_from_signal = hooks.deliver_from_signal;
  slot.restore = hooks.restore;
  slot.suspend = hooks.suspend;
  slot.resume = hooks.resume;
  registered_.fetch_or(Bit(holder), std::memory_order_relaxed);
  CatchEndingSignals();
  // Held blocks and changed terminals are what a real-time signal would
  // lose too.
  if (holder != Holder::kConsole) CatchRealTime();
}

bool ProcessSignals::StopPending() { return g_stop_requested && !g_ending; }

// The stop signal is blocked from the test of its flag until the wait has
// begun, so that one coming in between still ends the wait: otherwise Ctrl-Z
// pressed just as the program begins to wait would be kept until input came.
void ProcessSignals::AwaitInputOrStop(int fd) {
  BeforeWaiting();
  sigset_t stop;
  sigset_t before;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  if (::sigprocmask(SIG_BLOCK, &stop, &before) != 0) return;
  if (!StopPending()) {
    pollfd p{fd, POLLIN, 0};
    ::ppoll(&p, 1, nullptr, &before);
  }
  ::sigprocmask(SIG_SETMASK, &before, nullptr);
}

int ProcessSignals::resumes() { return g_resumes; }

void ProcessSignals::BeforeWaiting() {
  CatchEndingSignals();
  CatchRealTime();
}

void ProcessSignals::DeliverAll() {
  BeforeWaiting();
  Run(&Slot::deliver);
}

// A real-time signal held back until now, with nothing left to lose, ends
// the program here as the host ends it.
void ProcessSignals::EndOfProgram() {
  Run(&Slot::deliver);
  Run(&Slot::restore);
  if (g_holding_back) {
    g_holding_back = false;
    ::sigprocmask(SIG_UNBLOCK, &g_held_back, nullptr);
  }
}

// Nobody finds the files, the console or the terminals behind the program
// while it stands still.
void ProcessSignals::StopNow() {
  g_stop_requested = false;
  Run(&Slot::deliver);
  Run(&Slot::suspend);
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
  Run(&Slot::resume);
  ++g_resumes;
}

}  // namespace platform::posix
