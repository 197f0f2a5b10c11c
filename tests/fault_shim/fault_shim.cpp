// A fault injector for the fault sweep, loaded into the program with
// LD_PRELOAD. It stands in front of the C library's file, folder and poll
// calls, counts them in the order the program makes them, and makes one of
// them fail:
//
//   FAULT_AT=n       the nth call (from 1) fails; unset or 0, none does
//   FAULT_ERRNO=e    with this errno, doing nothing (a close still closes,
//                    as Linux's does whatever it answers)
//   FAULT_TRACE=path at exit, every call as "name fd" per line, and for a
//                    write "name fd size", so that a clean run tells the
//                    sweep how many calls there are and what each wrote
//
// Terminal, signal and process calls are left alone: the sweep's runs have
// no terminal, and those calls cannot fail with the errnos it injects.
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kMaxTraced = 100000;

long g_fault_at = 0;
int g_fault_errno = 0;
long g_calls = 0;
const char* g_trace_path = nullptr;
struct Traced {
  const char* name;
  int fd;
  long size;  // bytes asked to be written; -1 for other calls
};
Traced g_trace[kMaxTraced];

__attribute__((constructor)) void ReadSettings() {
  if (const char* at = std::getenv("FAULT_AT")) g_fault_at = std::atol(at);
  if (const char* e = std::getenv("FAULT_ERRNO")) g_fault_errno = std::atoi(e);
  g_trace_path = std::getenv("FAULT_TRACE");
}

// The trace is written with raw system calls: nothing of it is counted.
__attribute__((destructor)) void WriteTrace() {
  if (g_trace_path == nullptr) return;
  const int fd = static_cast<int>(::syscall(
      SYS_openat, AT_FDCWD, g_trace_path, O_WRONLY | O_CREAT | O_TRUNC, 0644));
  if (fd < 0) return;
  for (long i = 0; i < g_calls && i < kMaxTraced; ++i) {
    char line[64];
    const int n =
        g_trace[i].size < 0
            ? std::snprintf(line, sizeof line, "%s %d\n", g_trace[i].name,
                            g_trace[i].fd)
            : std::snprintf(line, sizeof line, "%s %d %ld\n", g_trace[i].name,
                            g_trace[i].fd, g_trace[i].size);
    ::syscall(SYS_write, fd, line, static_cast<size_t>(n));
  }
  ::syscall(SYS_close, fd);
}

// Counts the call; true when it is the one to fail, with errno set.
bool Fails(const char* name, int fd, long size = -1) {
  if (g_calls < kMaxTraced) g_trace[g_calls] = Traced{name, fd, size};
  if (++g_calls != g_fault_at || g_fault_errno == 0) return false;
  errno = g_fault_errno;
  return true;
}

template <typename F>
F Next(const char* name) {
  return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

#define REAL(name) static const auto real = Next<decltype(&::name)>(#name)

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
  mode_t mode = 0;
  if (flags & (O_CREAT | O_TMPFILE)) {
    va_list args;
    va_start(args, flags);
    mode = static_cast<mode_t>(va_arg(args, int));
    va_end(args);
  }
  REAL(open);
  if (Fails("open", -1)) return -1;
  return real(path, flags, mode);
}

int close(int fd) {
  REAL(close);
  const int result = real(fd);
  if (Fails("close", fd)) return -1;
  return result;
}

ssize_t read(int fd, void* data, size_t size) {
  REAL(read);
  if (Fails("read", fd)) return -1;
  return real(fd, data, size);
}

ssize_t write(int fd, const void* data, size_t size) {
  REAL(write);
  if (Fails("write", fd, static_cast<long>(size))) return -1;
  return real(fd, data, size);
}

off_t lseek(int fd, off_t offset, int whence) {
  REAL(lseek);
  if (Fails("lseek", fd)) return -1;
  return real(fd, offset, whence);
}

int fstat(int fd, struct stat* st) {
  REAL(fstat);
  if (Fails("fstat", fd)) return -1;
  return real(fd, st);
}

int stat(const char* path, struct stat* st) {
  REAL(stat);
  if (Fails("stat", -1)) return -1;
  return real(path, st);
}

int lstat(const char* path, struct stat* st) {
  REAL(lstat);
  if (Fails("lstat", -1)) return -1;
  return real(path, st);
}

int fstatfs(int fd, struct statfs* fs) {
  REAL(fstatfs);
  if (Fails("fstatfs", fd)) return -1;
  return real(fd, fs);
}

int ftruncate(int fd, off_t length) {
  REAL(ftruncate);
  if (Fails("ftruncate", fd)) return -1;
  return real(fd, length);
}

int fallocate(int fd, int mode, off_t offset, off_t length) {
  REAL(fallocate);
  if (Fails("fallocate", fd)) return -1;
  return real(fd, mode, offset, length);
}

int fcntl(int fd, int command, ...) {
  va_list args;
  va_start(args, command);
  void* argument = va_arg(args, void*);
  va_end(args);
  REAL(fcntl);
  if (Fails("fcntl", fd)) return -1;
  return real(fd, command, argument);
}

int poll(struct pollfd* fds, nfds_t count, int timeout) {
  REAL(poll);
  if (Fails("poll", count > 0 ? fds[0].fd : -1)) return -1;
  return real(fds, count, timeout);
}

char* getcwd(char* buffer, size_t size) {
  REAL(getcwd);
  if (Fails("getcwd", -1)) return nullptr;
  return real(buffer, size);
}

DIR* opendir(const char* path) {
  REAL(opendir);
  if (Fails("opendir", -1)) return nullptr;
  return real(path);
}

struct dirent* readdir(DIR* dir) {
  REAL(readdir);
  if (Fails("readdir", -1)) return nullptr;
  return real(dir);
}

int closedir(DIR* dir) {
  REAL(closedir);
  const int result = real(dir);
  if (Fails("closedir", -1)) return -1;
  return result;
}

}  // extern "C"
