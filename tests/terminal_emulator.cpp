/*
 * Runs a program on a pseudo-terminal and keeps a libvterm screen in step with what it writes, so
 * that tests can ask what a user would see. RunInTerminal reads the master side, feeds each piece
 * to the Emulator, and types the emulator's answers and the test's keys back through the same
 * descriptor. Between forking and reaping, one loop alternates between polling for output and
 * checking whether the child has ended. The terminal's modes are compared before leftover input is
 * drained, because draining changes them.
 */
#include "terminal_emulator.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>
#include <vterm.h>

#include <cerrno>
#include <chrono>
#include <optional>
#include <stdexcept>

#include "drovalin_runner.h"

namespace e2e {

namespace {

constexpr int kGiveUpSeconds = 20;  // a hung run fails instead of hanging

void OnOutput(const char* bytes, size_t size, void* user) {
  static_cast<std::string*>(user)->append(bytes, size);
}

// The leading byte carries the top bits and each following byte six more. U+2500 takes the third
// branch: 0xE0 | 2, 0x80 | 0x14, 0x80 | 0, which is E2 94 80.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// In the child, on the terminal: a shell that runs the program as its
// foreground job, continues it after every stop, and ends as it ended.
[[noreturn]] void RunAsJob(const std::vector<std::string>& args,
                           const std::string& shell_text) {
  // The shell hands the terminal over and takes it back from the background.
  ::signal(SIGTTOU, SIG_IGN);
  // Parent and child both put the job in its own group and hand it the terminal, so it does not
  // matter which of them runs first after the fork. The child restores SIGTTOU because an ignored
  // signal would stay ignored across exec.
  const pid_t job = ::fork();
  if (job < 0) ::_exit(127);
  if (job == 0) {
    ::setpgid(0, 0);
    ::tcsetpgrp(0, ::getpid());
    ::signal(SIGTTOU, SIG_DFL);
    ExecDrovalin(args);
  }
  // Whatever else the test had open is not the shell's to keep.
  ::close_range(3, ~0U, 0);
  ::setpgid(job, job);
  ::tcsetpgrp(0, job);
  for (;;) {
    int status = 0;
    if (::waitpid(job, &status, WUNTRACED) < 0) {
      if (errno == EINTR) continue;
      ::_exit(127);
    }
    // The terminal goes back to the job before SIGCONT, so the job is already in the foreground
    // when it resumes. The negative pid continues its whole process group.
    if (WIFSTOPPED(status)) {
      ::tcsetpgrp(0, ::getpgrp());
      const ssize_t ignored = ::write(1, shell_text.data(), shell_text.size());
      (void)ignored;
      ::tcsetpgrp(0, job);
      ::kill(-job, SIGCONT);
      continue;
    }
    // A job that died of a signal makes the shell die of the same one, so the waiting test sees
    // the job's own end in either case.
    if (WIFEXITED(status)) ::_exit(WEXITSTATUS(status));
    ::signal(WTERMSIG(status), SIG_DFL);
    ::kill(::getpid(), WTERMSIG(status));
    ::_exit(127);
  }
}

// Only the four flag words count; control characters and line speeds are not compared.
bool SameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag &&
         a.c_lflag == b.c_lflag && a.c_cflag == b.c_cflag;
}

}  // namespace

Emulator::Emulator(int rows, int columns)
    : rows_(rows), columns_(columns), vt_(vterm_new(rows, columns)) {
  vterm_set_utf8(vt_, 1);
  vterm_output_set_callback(vt_, OnOutput, &answers_);
  screen_ = vterm_obtain_screen(vt_);
  // libvterm keeps the pointer rather than a copy, so the table must outlive the constructor. All
  // emulators share it; the user pointer tells them apart.
  static VTermScreenCallbacks callbacks{};
  callbacks.settermprop = [](VTermProp prop, VTermValue* value, void* user) {
    return OnTermProp(prop, value, user);
  };
  vterm_screen_set_callbacks(screen_, &callbacks, this);
  vterm_screen_reset(screen_, 1);
}

Emulator::~Emulator() { vterm_free(vt_); }

int Emulator::OnTermProp(int prop, void* value, void* user) {
  if (prop == VTERM_PROP_CURSORVISIBLE) {
    static_cast<Emulator*>(user)->cursor_visible_ =
        static_cast<VTermValue*>(value)->boolean != 0;
  }
  return 1;
}

// The parser keeps its state between calls, so an escape sequence cut by a read boundary is
// completed by the next piece.
void Emulator::Feed(std::string_view bytes) {
  vterm_input_write(vt_, bytes.data(), bytes.size());
  vterm_screen_flush_damage(screen_);
}

std::string Emulator::TakeAnswers() {
  std::string answers;
  answers.swap(answers_);
  return answers;
}

char32_t Emulator::At(int row, int column) const {
  VTermScreenCell cell;
  vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
  return cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
}

// Blanks are held back until a visible character follows: A, two blanks, B and an empty rest give
// "A  B". Written spaces and untouched cells look the same.
std::string Emulator::Row(int row) const {
  std::string text;
  int blanks = 0;
  for (int column = 1; column <= columns_; ++column) {
    const char32_t c = At(row, column);
    if (c == U' ') {
      ++blanks;
      continue;
    }
    text.append(static_cast<std::size_t>(blanks), ' ');
    blanks = 0;
    AppendUtf8(text, c);
  }
  return text;
}

bool Emulator::DefaultColours(int row) const {
  for (int column = 1; column <= columns_; ++column) {
    VTermScreenCell cell;
    vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
    if (!VTERM_COLOR_IS_DEFAULT_FG(&cell.fg) ||
        !VTERM_COLOR_IS_DEFAULT_BG(&cell.bg)) {
      return false;
    }
  }
  return true;
}

int Emulator::CursorRow() const {
  VTermPos p;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &p);
  return p.row + 1;
}

int Emulator::CursorColumn() const {
  VTermPos p;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &p);
  return p.col + 1;
}

// With 80 columns, a lands in column 80 and b either wraps to row 2, column 1, or stays on row 1.
// Clearing first keeps an old b from giving a false yes.
bool Emulator::AutowrapOn() {
  Feed("\x1b[2J\x1b[1;" + std::to_string(columns_) + "Hab");
  return At(2, 1) == U'b';
}

// With 25 rows, z is written on row 25 and the line feed must lift it to row 24. A scrolling
// region that leaves out the bottom row would keep it where it is.
bool Emulator::WholeScreenScrolls() {
  Feed("\x1b[2J\x1b[" + std::to_string(rows_) + ";1Hz\n");
  return At(rows_ - 1, 1) == U'z';
}

TerminalRunResult RunInTerminal(Emulator& emulator, const std::string& dir,
                                const std::vector<std::string>& args,
                                const TerminalRunOptions& options) {
  // The modes a fresh pseudo-terminal has: echo and line editing on.
  termios cooked;
  {
    int m, s;
    if (::openpty(&m, &s, nullptr, nullptr, nullptr) != 0)
      throw std::runtime_error("openpty");
    ::tcgetattr(s, &cooked);
    ::close(s);
    ::close(m);
  }
  winsize size{};
  size.ws_row = static_cast<unsigned short>(emulator.rows());
  size.ws_col = static_cast<unsigned short>(emulator.columns());
  // The test keeps the terminal open too, so that what the program left of
  // the typed input can be read after it ended.
  int master = -1;
  int slave = -1;
  if (::openpty(&master, &slave, nullptr, &cooked, &size) != 0)
    throw std::runtime_error("openpty");
  auto type = [master](const std::string& keys) {
    const ssize_t ignored = ::write(master, keys.data(), keys.size());
    (void)ignored;
  };
  type(options.typed_ahead);
  // Typed keys reach the terminal's input queue a moment after they are
  // written; keys typed ahead of a program wait there before it starts.
  for (int waited_ms = 0; waited_ms < kGiveUpSeconds * 1000; ++waited_ms) {
    int queued = 0;
    if (::ioctl(slave, FIONREAD, &queued) != 0 ||
        static_cast<std::size_t>(queued) >= options.typed_ahead.size()) {
      break;
    }
    ::usleep(1000);
  }
  // The path is known only once the pair is open, so the placeholder is replaced here.
  std::vector<std::string> program_args = args;
  const char* slave_path = ::ttyname(slave);
  for (std::string& a : program_args) {
    if (a == kTerminalPath && slave_path != nullptr) a = slave_path;
  }
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork");
  if (pid == 0) {
    ::close(master);
    // Starts a new session with the slave as controlling terminal and as descriptors 0, 1 and 2.
    if (::login_tty(slave) != 0) ::_exit(127);
    test_support::Child child = options.launcher
                                    ? options.launcher(dir, program_args)
                                    : DrovalinChild(dir, program_args);
    child.env["TERM"] = options.term.empty()
                            ? std::nullopt
                            : std::optional<std::string>(options.term);
    child.in_child = options.in_child;
    if (options.job_control) {
      child.body = [&]() -> int { RunAsJob(program_args, options.shell_text); };
    }
    test_support::BecomeChild(child);
  }
  TerminalRunResult result;
  // One deadline covers the whole run; output does not extend it.
  const auto give_up =
      std::chrono::steady_clock::now() + std::chrono::seconds(kGiveUpSeconds);
  int status = 0;
  bool ended = false;
  bool answered = false;
  for (;;) {
    if (std::chrono::steady_clock::now() > give_up) {
      ::kill(pid, SIGKILL);
      break;
    }
    pollfd p{master, POLLIN, 0};
    // The test's own slave descriptor keeps the master from reporting a hang-up, so the end is
    // found with waitpid. Once the child is reaped, polling without a wait collects the remaining
    // output first.
    if (::poll(&p, 1, ended ? 0 : 100) <= 0) {
      if (ended) break;  // and all it wrote is shown
      ended = ::waitpid(pid, &status, WNOHANG) == pid;
      continue;
    }
    char buffer[4096];
    const ssize_t n = ::read(master, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    const std::string_view bytes(buffer, static_cast<std::size_t>(n));
    result.out.append(bytes);
    emulator.Feed(bytes);
    // Answers are taken even when they are not to be typed, so they do not pile up. The extra keys
    // follow the first answer only.
    const std::string answers = emulator.TakeAnswers();
    if (options.answer && !answers.empty()) {
      type(answers);
      if (!answered) type(options.typed_after_answer);
      answered = true;
    }
    if (options.on_output) options.on_output(emulator, pid);
    if (options.keys_on_output) type(options.keys_on_output(emulator));
  }
  if (!ended) ::waitpid(pid, &status, 0);
  if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  termios after;
  result.modes_kept =
      ::tcgetattr(master, &after) == 0 && SameModes(cooked, after);
  // Without line editing, and with VMIN and VTIME at 0, a read returns a line not yet finished by
  // Enter, and returns 0 at once when the queue is empty, which ends the loop.
  termios drain = after;
  drain.c_lflag &= static_cast<tcflag_t>(~ICANON);
  drain.c_cc[VMIN] = 0;
  drain.c_cc[VTIME] = 0;
  ::tcsetattr(slave, TCSANOW, &drain);
  char buffer[256];
  ssize_t n;
  while ((n = ::read(slave, buffer, sizeof buffer)) > 0) {
    result.unread_input.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(slave);
  ::close(master);
  return result;
}

}  // namespace e2e
