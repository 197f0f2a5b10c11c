/*
 * Forks a child with its streams on pipes or a pseudo-terminal and serves it from one thread: a
 * single poll loop drains the output and feeds the input, so neither side can block the other on a
 * full pipe. Run chains Start and Finish, and goes round again when never_started says so;
 * RunOnTerminal shares the read loop and the wait. One deadline covers both reading and waiting.
 * Started carries the descriptors and the unwritten input between the steps, with -1 for an end
 * that is closed or absent.
 */
#include "test_support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>

#include <cerrno>
#include <cstdio>
#include <stdexcept>

namespace test_support {

namespace {

// While it lives, a write to a pipe nobody reads answers EPIPE instead of
// killing the test: the signal is held back in this thread, and taken away
// before it is let through again.
class NoBrokenPipeSignal {
 public:
  NoBrokenPipeSignal() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    ::pthread_sigmask(SIG_BLOCK, &pipe_, &before_);
  }
  ~NoBrokenPipeSignal() {
    // SIGPIPE from a write goes to the writing thread, so it is pending here; the zero timeout
    // makes sigtimedwait return at once when there is none.
    const timespec none{0, 0};
    while (::sigtimedwait(&pipe_, nullptr, &none) == SIGPIPE) {
    }
    ::pthread_sigmask(SIG_SETMASK, &before_, nullptr);
  }
  NoBrokenPipeSignal(const NoBrokenPipeSignal&) = delete;
  NoBrokenPipeSignal& operator=(const NoBrokenPipeSignal&) = delete;

 private:
  sigset_t pipe_;
  sigset_t before_;
};

// Writes what the pipe takes now of the child's standard input; closes it
// once everything is written, or the child no longer reads.
void FeedInput(Started& started) {
  if (started.in_fd < 0) return;
  const NoBrokenPipeSignal guard;
  while (!started.in_left.empty()) {
    const ssize_t n =
        ::write(started.in_fd, started.in_left.data(), started.in_left.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) return;  // the rest when it takes more
    // EPIPE ends up here: the child reads no more, so the rest is dropped and the end closed, as
    // after a full write.
    if (n <= 0) break;
    // A partial write keeps the tail: of 100000 bytes with 65536 taken, 34464 stay for the next
    // call.
    started.in_left.erase(0, static_cast<std::size_t>(n));
  }
  // Closing is what gives the child its end of file; with no input at all this happens on the
  // first call.
  started.in_left.clear();
  ::close(started.in_fd);
  started.in_fd = -1;
}

// Reads the ends until each is closed (or fails, as a terminal's master
// does once the last slave is gone), feeding the child's standard input as
// it takes it, or until the deadline, when the child is killed.
void ReadUntilClosed(Started& started, std::vector<int> fds,
                     std::vector<std::string*> into,
                     std::chrono::steady_clock::time_point deadline,
                     bool* timed_out) {
  std::vector<pollfd> polls;
  for (const int fd : fds) polls.push_back({fd, POLLIN, 0});
  std::size_t open_ends = polls.size();
  while (open_ends > 0 || started.in_fd >= 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // The cast drops fractions, so 0.9 ms left already counts as passed. A negative count must not
    // reach poll, which would then wait without limit.
    if (left.count() <= 0) {
      *timed_out = true;
      ::kill(started.pid, SIGKILL);
      break;
    }
    // Standard input goes last, so that index i means the same end in asked, polls and into.
    std::vector<pollfd> asked = polls;
    if (started.in_fd >= 0) asked.push_back({started.in_fd, POLLOUT, 0});
    if (::poll(asked.data(), asked.size(), static_cast<int>(left.count())) <
        0) {
      continue;
    }
    // Any event counts, not just POLLOUT: POLLERR reports a reader that has gone, and FeedInput
    // then closes the end.
    if (started.in_fd >= 0 && asked.back().revents != 0) FeedInput(started);
    for (std::size_t i = 0; i < polls.size(); ++i) {
      // A bare POLLHUP must lead to a read too, since only a read's 0 or error retires the end.
      if (polls[i].fd < 0 || asked[i].revents == 0) continue;
      char buffer[65536];
      const ssize_t n = ::read(polls[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        into[i]->append(buffer, static_cast<std::size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        // poll skips negative descriptors, so the entry can stay in place; the descriptor itself
        // is left for the caller to close.
        polls[i].fd = -1;
        --open_ends;
      }
    }
  }
}

// Waits for the child's end until the deadline, and kills it then.
Ended WaitUntil(pid_t pid, std::chrono::steady_clock::time_point deadline,
                bool* timed_out) {
  // Closed ends do not prove that the child has ended: it may close its output and run on, so this
  // wait needs the deadline as well.
  for (;;) {
    int status = 0;
    const pid_t ended = ::waitpid(pid, &status, WNOHANG);
    if (ended == pid) {
      Ended result;
      if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
      if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
      return result;
    }
    if (ended < 0 && errno != EINTR) return Ended{};
    // When reading has already timed out, this may send a second SIGKILL. That is harmless: the
    // child is not reaped yet, so its pid cannot belong to another process.
    if (std::chrono::steady_clock::now() >= deadline) {
      *timed_out = true;
      ::kill(pid, SIGKILL);
      return WaitForEnd(pid);
    }
    ::usleep(1000);
  }
}

// Without O_CLOEXEC the program would inherit the write end of its own standard input and never
// see end of file. The copies dup2 makes at 0, 1 and 2 do not carry the flag.
void Pipe(int ends[2]) {
  if (::pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
}

void CloseIfOpen(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

}  // namespace

// Leaves by _exit, so that the forked copy neither flushes the test's stdio buffers nor runs its
// exit handlers. A failed chdir or execv gives status 127.
void BecomeChild(const Child& child) {
  if (!child.dir.empty() && ::chdir(child.dir.c_str()) != 0) ::_exit(127);
  for (const auto& [name, value] : child.env) {
    if (value) {
      ::setenv(name.c_str(), value->c_str(), 1);
    } else {
      ::unsetenv(name.c_str());
    }
  }
  if (child.file_size_limit >= 0) {
    const rlimit limit{static_cast<rlim_t>(child.file_size_limit),
                       static_cast<rlim_t>(child.file_size_limit)};
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  if (child.in_child) child.in_child();
  if (child.body) ::_exit(child.body());
  std::vector<std::string> copies = child.argv;
  std::vector<char*> argv;
  for (std::string& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  // With an empty child.argv, argv[0] is the closing null and execv is skipped.
  if (!argv.empty() && argv[0] != nullptr) ::execv(argv[0], argv.data());
  ::_exit(127);
}

Ended WaitForEnd(pid_t pid) {
  Ended ended;
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    // A failure other than an interruption gives the defaults, status -1 and signal 0.
    if (errno != EINTR) return ended;
  }
  if (WIFEXITED(status)) ended.status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) ended.signal = WTERMSIG(status);
  return ended;
}

Started Start(const Child& child, const Pipes& pipes) {
  int in[2];
  int out[2];
  int err[2] = {-1, -1};
  Pipe(in);
  Pipe(out);
  if (pipes.capture_stderr) Pipe(err);
  Started started;
  started.pid = ::fork();
  if (started.pid < 0) throw std::runtime_error("fork");
  if (started.pid == 0) {
    if (child.own_session) ::setsid();
    if (pipes.stdin_null) {
      const int null = ::open("/dev/null", O_RDONLY);
      ::dup2(null, 0);
    } else {
      ::dup2(in[0], 0);
    }
    ::dup2(out[1], 1);
    if (pipes.close_stdout) ::close(1);
    if (pipes.capture_stderr) ::dup2(err[1], 2);
    BecomeChild(child);
  }
  ::close(in[0]);
  ::close(out[1]);
  // While the test held a write end itself, its reads would never meet end of file.
  if (err[1] >= 0) ::close(err[1]);
  // What the pipe takes now; the rest while the child's output is read.
  ::fcntl(in[1], F_SETFL, ::fcntl(in[1], F_GETFL) | O_NONBLOCK);
  started.in_fd = in[1];
  started.in_left = pipes.stdin_bytes;
  FeedInput(started);
  started.out_fd = out[0];
  started.err_fd = err[0];
  if (pipes.stdout_reader_gone) CloseIfOpen(started.out_fd);
  return started;
}

Ended Finish(Started& started, std::string out_so_far,
             std::chrono::milliseconds time_limit) {
  std::string out = std::move(out_so_far);
  std::string err;
  bool timed_out = false;
  std::vector<int> fds;
  std::vector<std::string*> into;
  if (started.out_fd >= 0) {
    fds.push_back(started.out_fd);
    into.push_back(&out);
  }
  if (started.err_fd >= 0) {
    fds.push_back(started.err_fd);
    into.push_back(&err);
  }
  const auto deadline = std::chrono::steady_clock::now() + time_limit;
  ReadUntilClosed(started, fds, into, deadline, &timed_out);
  CloseIfOpen(started.out_fd);
  CloseIfOpen(started.err_fd);
  CloseIfOpen(started.in_fd);
  Ended ended = WaitUntil(started.pid, deadline, &timed_out);
  // The pid is reaped and the descriptors are closed, so their numbers may be reused; the reset
  // keeps the caller off them.
  started = Started{};
  ended.out = std::move(out);
  ended.err = std::move(err);
  ended.timed_out = timed_out;
  return ended;
}

Ended Run(const Child& child, const Pipes& pipes,
          const std::function<void()>& while_running) {
  // A failed start may say so on standard error only: held here when the
  // test does not capture it, and passed on.
  Pipes own = pipes;
  const bool hold_stderr = child.never_started && !pipes.capture_stderr;
  if (hold_stderr) own.capture_stderr = true;
  for (int start = 1;; ++start) {
    Started started = Start(child, own);
    if (while_running) while_running();
    Ended ended = Finish(started, "", own.time_limit);
    if (hold_stderr) {
      std::fwrite(ended.err.data(), 1, ended.err.size(), stderr);
    }
    // With kMostStarts at 3, starts 1 and 2 can be repeated and the third is the answer. This must
    // come before err is cleared below.
    const bool again = start < kMostStarts && child.never_started &&
                       child.never_started(ended.status, ended.out + ended.err);
    if (hold_stderr) ended.err.clear();
    if (!again) return ended;
  }
}

EndedOnTerminal RunOnTerminal(const Child& child,
                              std::chrono::milliseconds time_limit) {
  EndedOnTerminal result;
  int master = -1;
  int slave = -1;
  if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) {
    throw std::runtime_error("openpty");
  }
  termios before;
  // Taken before the fork, so that it holds nothing the child changed.
  const bool known = ::tcgetattr(master, &before) == 0;
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork");
  if (pid == 0) {
    ::close(master);
    if (::login_tty(slave) != 0) ::_exit(127);
    BecomeChild(child);
  }
  ::close(slave);
  bool timed_out = false;
  std::string out;
  // Only the pid is set, for the kill at the deadline; in_fd stays -1, so nothing is fed.
  Started started;
  started.pid = pid;
  const auto deadline = std::chrono::steady_clock::now() + time_limit;
  ReadUntilClosed(started, {master}, {&out}, deadline, &timed_out);
  result.ended = WaitUntil(pid, deadline, &timed_out);
  result.ended.out = std::move(out);
  result.ended.timed_out = timed_out;
  termios after;
  // The master must still be open here, as the modes are read through it.
  if (known && ::tcgetattr(master, &after) == 0) {
    result.modes_changed = before.c_lflag != after.c_lflag ||
                           before.c_iflag != after.c_iflag ||
                           before.c_oflag != after.c_oflag;
  }
  ::close(master);
  return result;
}

}  // namespace test_support
