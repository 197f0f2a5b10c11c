#include "drovalin_runner.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace e2e {

namespace fs = std::filesystem;

void TempDir::Write(const std::string& name, const std::string& bytes) const {
  const fs::path p = fs::path(path()) / name;
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

void TempDir::Fill(const std::map<std::string, std::string>& entries) const {
  for (const auto& [name, bytes] : entries) {
    if (name.back() == '/') {
      fs::create_directories(fs::path(path()) / name);
    } else {
      Write(name, bytes);
    }
  }
}

std::string TempDir::Read(const std::string& name) const {
  std::ifstream in(fs::path(path()) / name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool TempDir::Exists(const std::string& name) const {
  return fs::exists(fs::symlink_status(fs::path(path()) / name));
}

std::map<std::string, std::string> TempDir::Files() const {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(path())) {
    const std::string rel = fs::relative(e.path(), path()).string();
    if (e.is_directory()) {
      files[rel + "/"] = "";
    } else {
      files[rel] = Read(rel);
    }
  }
  return files;
}

void ExecDrovalin(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  std::string program = DROVALIN_BINARY;
  argv.push_back(program.data());
  std::vector<std::string> copies = args;
  for (std::string& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  ::execv(program.c_str(), argv.data());
  ::_exit(127);
}

namespace {

// Forks the program with standard input and output on the given ends.
int Spawn(const std::string& dir, const std::vector<std::string>& args,
          const RunOptions& options, const int in_pipe[2],
          const int out_pipe[2]) {
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork");
  if (pid == 0) {
    if (::chdir(dir.c_str()) != 0) ::_exit(127);
    ::dup2(in_pipe[0], 0);
    ::dup2(out_pipe[1], 1);
    if (options.close_stdout) ::close(1);
    ::close(in_pipe[0]);
    ::close(in_pipe[1]);
    ::close(out_pipe[0]);
    ::close(out_pipe[1]);
    if (options.file_size_limit >= 0) {
      rlimit limit{static_cast<rlim_t>(options.file_size_limit),
                   static_cast<rlim_t>(options.file_size_limit)};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    if (options.in_child) options.in_child();
    ExecDrovalin(args);
  }
  ::close(in_pipe[0]);
  ::close(out_pipe[1]);
  return pid;
}

RunResult Collect(int pid, int out_fd, bool read_out, std::string out) {
  RunResult result;
  result.out = std::move(out);
  if (read_out) {
    char buffer[65536];
    ssize_t n;
    while ((n = ::read(out_fd, buffer, sizeof buffer)) > 0) {
      result.out.append(buffer, static_cast<std::size_t>(n));
    }
  }
  ::close(out_fd);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  return result;
}

}  // namespace

RunResult RunDrovalin(const std::string& dir,
                      const std::vector<std::string>& args,
                      const RunOptions& options) {
  int out_pipe[2];
  int in_pipe[2];
  if (::pipe(out_pipe) != 0 || ::pipe(in_pipe) != 0)
    throw std::runtime_error("pipe");
  const int pid = Spawn(dir, args, options, in_pipe, out_pipe);
  if (!options.stdin_bytes.empty()) {
    const ssize_t ignored = ::write(in_pipe[1], options.stdin_bytes.data(),
                                    options.stdin_bytes.size());
    (void)ignored;
  }
  ::close(in_pipe[1]);
  if (options.while_running) options.while_running();
  return Collect(pid, out_pipe[0], !options.stdout_pipe_closed, "");
}

StartedRun StartDrovalin(const std::string& dir,
                         const std::vector<std::string>& args,
                         const RunOptions& options) {
  int out_pipe[2];
  int in_pipe[2];
  if (::pipe(out_pipe) != 0 || ::pipe(in_pipe) != 0)
    throw std::runtime_error("pipe");
  StartedRun run;
  run.pid = Spawn(dir, args, options, in_pipe, out_pipe);
  ::close(in_pipe[1]);
  run.out_fd = out_pipe[0];
  return run;
}

RunResult FinishDrovalin(StartedRun& run, std::string out_so_far) {
  RunResult result = Collect(run.pid, run.out_fd, true, std::move(out_so_far));
  run = StartedRun{};
  return result;
}

}  // namespace e2e
