/*
 * Runs a program in a child process and gathers what it wrote and how it ended, and builds and
 * inspects the folder it runs in. The two run functions share a path: fork, let the child set up
 * its descriptors and directory before execv, then drain its output under a time limit and reap
 * it. Draining comes before waiting, since a child blocked on a full pipe would never exit. The
 * folder methods turn a tree into a map, so that two states can be compared as plain values.
 */
#include "check/check_test_support.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace check_test {

namespace fs = std::filesystem;

namespace {

// Long enough for a loaded machine; a run that waits for a device or a FIFO
// instead of ending is what the limit catches.
constexpr auto kRunLimit = std::chrono::seconds(20);

[[noreturn]] void Exec(const std::string& binary,
                       const std::vector<std::string>& args) {
  std::vector<char*> argv;
  std::string program = binary;
  argv.push_back(program.data());
  std::vector<std::string> copies = args;
  // execv wants writable char pointers, so argv points into local copies; neither the vector nor
  // its strings may change after this loop.
  for (std::string& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  ::execv(program.c_str(), argv.data());
  ::_exit(127);
}

// Reads the ends until each is closed (or fails, as a terminal's master
// does once the last slave is gone) or the time is up.
void ReadUntilClosed(int pid, std::vector<int> fds,
                     std::vector<std::string*> into, Ran& ran) {
  // One deadline covers the whole run, so a program that keeps printing cannot extend it.
  const auto deadline = std::chrono::steady_clock::now() + kRunLimit;
  std::vector<pollfd> polls;
  for (const int fd : fds) polls.push_back({fd, POLLIN, 0});
  std::size_t open_ends = polls.size();
  while (open_ends > 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      // Output read so far is kept, and a child ended by this kill gives status -1 in WaitFor.
      ran.timed_out = true;
      ::kill(pid, SIGKILL);
      break;
    }
    // An interrupted poll is simply tried again; the time left is worked out afresh, so the limit
    // still holds.
    if (::poll(polls.data(), polls.size(), static_cast<int>(left.count())) <
        0) {
      continue;
    }
    for (std::size_t i = 0; i < polls.size(); ++i) {
      if (polls[i].fd < 0 || polls[i].revents == 0) continue;
      char buffer[65536];
      const ssize_t n = ::read(polls[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        into[i]->append(buffer, static_cast<std::size_t>(n));
      } else {
        // poll skips negative descriptors, so the entry stays in place and index i keeps matching
        // into[i].
        polls[i].fd = -1;
        --open_ends;
      }
    }
  }
}

int WaitFor(int pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A child ended by a signal has no exit code and gives -1, which no normal exit (0 to 255) can
  // produce.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

// A name ending in a slash makes a directory and ignores bytes; otherwise missing parents are
// created and an existing file is overwritten.
void Folder::Add(const std::string& name, const std::string& bytes) const {
  const fs::path p = fs::path(path()) / name;
  if (!name.empty() && name.back() == '/') {
    fs::create_directories(p);
    return;
  }
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

// A file that cannot be opened yields an empty string, the same as an empty file.
std::string Folder::Read(const std::string& name) const {
  std::ifstream in(fs::path(path()) / name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::map<std::string, std::string> Folder::Listing() const {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(path())) {
    const std::string rel = e.path().lexically_relative(path()).string();
    // Links are tested first because is_directory and is_regular_file follow them, and a link
    // would be listed as its target.
    if (e.is_symlink()) {
      files[rel] = "<link to " + fs::read_symlink(e.path()).string() + ">";
    } else if (e.is_directory()) {
      files[rel + "/"] = "";
    } else if (e.is_regular_file()) {
      files[rel] = Read(rel);
    } else {
      // Something like a FIFO is named but not opened, as reading it could block.
      files[rel] = "<special>";
    }
  }
  return files;
}

std::map<std::string, std::string> Folder::ListingWithTimes() const {
  std::map<std::string, std::string> files = Listing();
  for (auto& [rel, bytes] : files) {
    struct stat st;
    // lstat describes a link itself rather than its target.
    if (::lstat((fs::path(path()) / rel).c_str(), &st) == 0) {
      bytes += "@" + std::to_string(st.st_mtim.tv_sec) + "." +
               std::to_string(st.st_mtim.tv_nsec) + "/" +
               std::to_string(st.st_mode);
    }
  }
  return files;
}

Ran RunIn(const std::string& folder, const std::string& binary,
          const std::vector<std::string>& args, long file_size_limit) {
  int out[2];
  int err[2];
  if (::pipe(out) != 0 || ::pipe(err) != 0) throw std::runtime_error("pipe");
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork");
  if (pid == 0) {
    // No controlling terminal: CON and the like are then units that are
    // not there, whatever terminal the tests were started from.
    ::setsid();
    if (::chdir(folder.c_str()) != 0) ::_exit(127);
    ::close(0);
    // open takes the lowest free descriptor, which is 0 after the close, so standard input is at
    // its end at once.
    if (::open("/dev/null", O_RDONLY) != 0) ::_exit(127);
    ::dup2(out[1], 1);
    ::dup2(err[1], 2);
    for (const int fd : {out[0], out[1], err[0], err[1]}) ::close(fd);
    // A negative value means no limit, while 0 forbids any file to grow. The limit survives execv
    // and does not apply to the pipes.
    if (file_size_limit >= 0) {
      const rlimit limit{static_cast<rlim_t>(file_size_limit),
                         static_cast<rlim_t>(file_size_limit)};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    Exec(binary, args);
  }
  ::close(out[1]);
  ::close(err[1]);
  Ran ran;
  // The parent's write ends have to be closed by now, or the pipes would never report their end
  // and each run would last until the limit.
  ReadUntilClosed(pid, {out[0], err[0]}, {&ran.out, &ran.err}, ran);
  ::close(out[0]);
  ::close(err[0]);
  // Status 127 can also mean that the child failed before or at execv.
  ran.status = WaitFor(pid);
  return ran;
}

// Both output streams go to the one terminal, so they arrive mixed in ran.out and ran.err stays
// empty. The child needs its own session before it can take the slave as controlling terminal.
RanOnTerminal RunOnTerminal(const std::string& folder,
                            const std::string& binary,
                            const std::vector<std::string>& args) {
  RanOnTerminal result;
  int master = -1;
  int slave = -1;
  if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) {
    throw std::runtime_error("openpty");
  }
  termios before;
  // Taken before the fork, so the child cannot have altered the settings yet.
  const bool known = ::tcgetattr(master, &before) == 0;
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork");
  if (pid == 0) {
    ::setsid();
    ::ioctl(slave, TIOCSCTTY, 0);
    for (int fd = 0; fd <= 2; ++fd) ::dup2(slave, fd);
    ::close(slave);
    ::close(master);
    if (::chdir(folder.c_str()) != 0) ::_exit(127);
    // A terminal that could show the screen, were it ever used.
    ::setenv("TERM", "xterm", 1);
    Exec(binary, args);
  }
  ::close(slave);
  ReadUntilClosed(pid, {master}, {&result.ran.out}, result.ran);
  result.ran.status = WaitFor(pid);
  termios after;
  // The master is still open here, so the settings can be read after the child has gone. If either
  // reading fails, terminal_changed is not set.
  if (known && ::tcgetattr(master, &after) == 0) {
    result.terminal_changed = before.c_lflag != after.c_lflag ||
                              before.c_iflag != after.c_iflag ||
                              before.c_oflag != after.c_oflag;
  }
  ::close(master);
  return result;
}

std::string DrovalinBinary() { return DROVALIN_BINARY; }
std::string CheckBinary() { return DROVALIN_CHECK_BINARY; }

// Replaces {HOST} with the folder's path and {DOS} with its DOS form: "/tmp/ab1" becomes
// "C:\TMP\AB1". Only ASCII letters are raised to upper case.
std::string Expand(std::string text, const Folder& folder) {
  std::string dos = "C:";
  for (const char c : folder.path()) {
    dos += c == '/'               ? '\\'
           : c >= 'a' && c <= 'z' ? static_cast<char>(c - 32)
                                  : c;
  }
  for (const auto& [key, value] :
       {std::pair<std::string, std::string>{"{DOS}", dos},
        {"{HOST}", folder.path()}}) {
    // The search resumes behind the inserted value, so a path that itself contained the key could
    // not cause an endless loop.
    for (std::size_t at = text.find(key); at != std::string::npos;
         at = text.find(key, at + value.size())) {
      text.replace(at, key.size(), value);
    }
  }
  return text;
}

// Returns the rest of each line that starts with prefix, in order: with "size=", the line
// "size=12" gives "12". Lines split at "\n" only, so a carriage return stays at the end of the
// result.
std::vector<std::string> LinesAfter(const std::string& text,
                                    const std::string& prefix) {
  std::vector<std::string> found;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(prefix, 0) == 0) found.push_back(line.substr(prefix.size()));
  }
  return found;
}

}  // namespace check_test
