#include "platform/posix/process_signals.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/posix/output_buffer.h"

namespace platform::posix {
namespace {

char ProcessState(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  const std::string text((std::istreambuf_iterator<char>(stat)),
                         std::istreambuf_iterator<char>());
  const std::size_t end = text.rfind(')');
  return end == std::string::npos || end + 2 >= text.size() ? '?'
                                                            : text[end + 2];
}

// A child whose fatal-signal handler waits to write the console out to a
// pipe that nobody reads yet.
struct EndingChild {
  pid_t pid = -1;
  int out = -1;         // the pipe's reading end
  std::string console;  // what the child had to show
};

void StartEndingChild(EndingChild& c) {
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  const int capacity = ::fcntl(out[1], F_SETPIPE_SZ, 4096);
  ASSERT_GT(capacity, 0);
  for (int i = 0; c.console.size() < static_cast<std::size_t>(3 * capacity);
       ++i) {
    c.console += "line " + std::to_string(i) + "\r\n";
  }
  c.pid = ::fork();
  ASSERT_GE(c.pid, 0);
  if (c.pid == 0) {
    ::setpgid(0, 0);  // a job of its own: a stop is not discarded
    ::dup2(out[1], 1);
    ::close(out[0]);
    ProcessSignals::Install();
    OutputBuffer::Append(c.console.data(), c.console.size());
    ::raise(SIGINT);  // its handler waits with the pipe full
    ::_exit(0);
  }
  ::close(out[1]);
  c.out = out[0];
  const auto give_up =
      std::chrono::steady_clock::now() + std::chrono::seconds(20);
  int queued = 0;
  while ((::ioctl(c.out, FIONREAD, &queued) != 0 || queued < capacity ||
          ProcessState(c.pid) != 'S') &&
         std::chrono::steady_clock::now() < give_up) {
    ::usleep(1000);
  }
}

// Reads what the child shows until it ends or stops (and is then killed);
// `status` is how it ended or that it stopped.
std::string ReadUntilEndOrStop(EndingChild& c, int* status) {
  std::string shown;
  bool open = true;
  for (;;) {
    pollfd p{c.out, POLLIN, 0};
    if (open && ::poll(&p, 1, 10) > 0) {
      char buffer[4096];
      const ssize_t n = ::read(c.out, buffer, sizeof buffer);
      if (n > 0) shown.append(buffer, static_cast<std::size_t>(n));
      open = n > 0;
      continue;
    }
    if (::waitpid(c.pid, status, open ? WNOHANG | WUNTRACED : WUNTRACED) ==
        c.pid)
      break;
  }
  if (WIFSTOPPED(*status)) {
    ::kill(c.pid, SIGKILL);
    ::waitpid(c.pid, nullptr, 0);
  }
  ::close(c.out);
  return shown;
}

// Another signal while that write waits for its reader. A second fatal one
// ends the program at once and writes nothing a second time; Ctrl-Z does not
// stop it from inside the handler, the program goes on ending.
TEST(ProcessSignalsTest, ASignalWhileAFatalSignalsDeliveryWaits) {
  for (const int second : {SIGTERM, SIGTSTP}) {
    SCOPED_TRACE(strsignal(second));
    EndingChild c;
    ASSERT_NO_FATAL_FAILURE(StartEndingChild(c));
    ::kill(c.pid, second);
    int status = 0;
    const std::string shown = ReadUntilEndOrStop(c, &status);
    EXPECT_FALSE(WIFSTOPPED(status));
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_LE(shown.size(), c.console.size());
    EXPECT_TRUE(c.console.compare(0, shown.size(), shown) == 0)
        << "written twice";
    if (second == SIGTSTP) {
      EXPECT_EQ(shown.size(), c.console.size()) << "delivery cut short";
    }
  }
}

// Every holder's hooks, each writing its kind and holder ("D0": the disk
// files deliver) to the log, a pipe.
int g_log = -1;

template <char kKind, int kHolder>
void Log() {
  const char entry[2] = {kKind, static_cast<char>('0' + kHolder)};
  const ssize_t ignored = ::write(g_log, entry, sizeof entry);
  (void)ignored;
}

template <int kHolder>
HolderHooks LoggingHooks() {
  return {.deliver = Log<'D', kHolder>,
          .deliver_from_signal = Log<'f', kHolder>,
          .restore = Log<'r', kHolder>,
          .suspend = Log<'s', kHolder>,
          .resume = Log<'u', kHolder>};
}

// Runs `body` in a child of its own process group, with the hooks' log on
// a pipe; the log, and how the child ended (a child that stops is
// continued once).
std::string LogOfChild(const std::function<void()>& body, int* status) {
  int log[2];
  if (::pipe(log) != 0) return "no pipe";
  const pid_t pid = ::fork();
  if (pid < 0) return "no fork";
  if (pid == 0) {
    ::setpgid(0, 0);  // a job of its own: a stop is not discarded
    ::close(log[0]);
    g_log = log[1];
    body();
    ::_exit(0);
  }
  ::close(log[1]);
  *status = 0;
  ::waitpid(pid, status, WUNTRACED);
  if (WIFSTOPPED(*status)) {
    ::kill(pid, SIGCONT);
    ::waitpid(pid, status, 0);
  }
  std::string shown;
  char buffer[256];
  for (ssize_t n; (n = ::read(log[0], buffer, sizeof buffer)) > 0;)
    shown.append(buffer, static_cast<std::size_t>(n));
  ::close(log[0]);
  return shown;
}

// Which hooks run, and in which order, when the program waits, ends, stops
// or dies of a signal: the disk files first, then the console, then the
// terminals; what a fatal signal delivers is delivered once.
TEST(ProcessSignalsTest, HoldersAreServedInOrder) {
  enum class Event { kWait, kEnd, kStop, kFatal, kTwoFatal };
  struct Case {
    const char* name;
    Event event;
    std::string log;
  };
  const std::vector<Case> cases = {
      {"wait", Event::kWait, "D0D1D2"},
      {"end", Event::kEnd, "D0D1D2r0r1r2"},
      {"stop and continue", Event::kStop, "D0D1D2s0s1s2u0u1u2"},
      {"fatal signal", Event::kFatal, "f0f1f2r0r1r2"},
      // The second ends the program at once: nothing delivered again, the
      // rest of the first's deliveries not made, the terminals put back.
      {"second fatal signal inside the first", Event::kTwoFatal, "f0f1r0r1r2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int status = 0;
    const std::string shown = LogOfChild(
        [&] {
          ProcessSignals::Install();
          ProcessSignals::Register(Holder::kTerminals, LoggingHooks<2>());
          ProcessSignals::Register(Holder::kDiskFiles, LoggingHooks<0>());
          ProcessSignals::Register(Holder::kConsole, LoggingHooks<1>());
          switch (c.event) {
            case Event::kWait:
              ProcessSignals::DeliverAll();
              break;
            case Event::kEnd:
              ProcessSignals::EndOfProgram();
              break;
            case Event::kStop:
              ::raise(SIGTSTP);  // asked for; it comes at the safe point
              if (!ProcessSignals::StopPending()) ::_exit(2);
              ProcessSignals::SafePoint();
              ::_exit(ProcessSignals::resumes() == 1 ? 0 : 3);
            case Event::kFatal:
              ::raise(SIGTERM);
              break;
            case Event::kTwoFatal:
              // The first one's console delivery is cut short by another.
              ProcessSignals::Register(Holder::kConsole,
                                       {.deliver_from_signal =
                                            [] {
                                              Log<'f', 1>();
                                              ::raise(SIGHUP);
                                            },
                                        .restore = Log<'r', 1>});
              ::raise(SIGTERM);
              break;
          }
        },
        &status);
    EXPECT_EQ(shown, c.log);
    if (c.event == Event::kFatal || c.event == Event::kTwoFatal) {
      EXPECT_TRUE(WIFSIGNALED(status));
    } else {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
  }
}

// A real-time signal that comes while the console lines are all the program
// holds waits until they are delivered at the end; once a disk file or a
// terminal holds something, or the program may wait, it is caught at once.
TEST(ProcessSignalsTest, ARealTimeSignalIsCaughtOnceItCanMatter) {
  enum class Then { kEnd, kDiskFilesHold, kWait };
  struct Case {
    const char* name;
    Then then;
    std::string log;
  };
  const std::vector<Case> cases = {
      {"console only: at the end", Then::kEnd, "D1r1"},
      {"a disk file holds blocks", Then::kDiskFilesHold, "f0f1r0r1"},
      {"the program may wait", Then::kWait, "f1r1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int status = 0;
    const std::string shown = LogOfChild(
        [&] {
          ProcessSignals::Install();
          ProcessSignals::Register(Holder::kConsole, LoggingHooks<1>());
          ::raise(SIGRTMIN + 1);  // held back
          switch (c.then) {
            case Then::kEnd:
              ProcessSignals::EndOfProgram();
              break;
            case Then::kDiskFilesHold:
              ProcessSignals::Register(Holder::kDiskFiles, LoggingHooks<0>());
              break;
            case Then::kWait:
              ProcessSignals::BeforeWaiting();
              break;
          }
        },
        &status);
    EXPECT_EQ(shown, c.log);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGRTMIN + 1)
        << status;
  }
}

}  // namespace
}  // namespace platform::posix
