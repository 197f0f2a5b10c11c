#include "platform/posix/descriptor_names.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <deque>
#include <string_view>
#include <vector>

#include "platform/posix/host_call.h"

namespace platform::posix {

namespace {

// As many links as the host's own walk of a path follows.
constexpr int kMaxLinks = 40;

std::deque<std::string> Components(std::string_view path) {
  std::deque<std::string> parts;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    parts.emplace_back(path.substr(0, slash));
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return parts;
}

std::string Join(const std::string& dir, const std::string& entry) {
  return dir == "/" ? "/" + entry : dir + "/" + entry;
}

std::string Parent(const std::string& dir) {
  const std::size_t slash = dir.rfind('/');
  return slash == 0 || slash == std::string::npos ? "/" : dir.substr(0, slash);
}

// The program's own folders of descriptors, as the host spells them once
// /proc/self and /proc/thread-self are followed.
bool IsDescriptorFolder(const std::string& dir) {
  const std::string process = "/proc/" + std::to_string(::getpid());
  return dir == process + "/fd" ||
         dir == process + "/task/" + std::to_string(::gettid()) + "/fd";
}

// A descriptor's entry: a decimal number without a sign or a leading zero.
int DescriptorNumber(std::string_view name) {
  if (name.empty() || name.size() > 9 || (name.size() > 1 && name[0] == '0')) {
    return -1;
  }
  int n = 0;
  for (const char c : name) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return n;
}

bool Lstat(const std::string& path, struct stat* st) {
  return HostCall([&] { return ::lstat(path.c_str(), st); }) == 0;
}

std::string ReadLink(const std::string& path) {
  std::vector<char> target(PATH_MAX);
  const ssize_t n = HostCall(
      [&] { return ::readlink(path.c_str(), target.data(), target.size()); });
  if (n <= 0 || static_cast<std::size_t>(n) >= target.size()) return "";
  return std::string(target.data(), static_cast<std::size_t>(n));
}

// The walk itself: every component that is a link is replaced by its
// target, until the last component stands in a folder of descriptors.
DescriptorName Walk(const std::string& host_path) {
  std::deque<std::string> rest = Components(host_path);
  std::string dir = "/";  // holds no link
  int links = 0;
  while (!rest.empty()) {
    const std::string name = std::move(rest.front());
    rest.pop_front();
    if (name.empty() || name == ".") continue;
    if (name == "..") {
      dir = Parent(dir);
      continue;
    }
    const bool descriptors = IsDescriptorFolder(dir);
    if (descriptors) {
      // A path that goes on below a descriptor's entry is no descriptor.
      const int fd = rest.empty() ? DescriptorNumber(name) : -1;
      if (fd < 0) return {};
      return {fd,
              HostCall({.fd = fd}, [&] { return ::fcntl(fd, F_GETFD); }) >= 0};
    }
    const std::string path = Join(dir, name);
    struct stat st;
    if (!Lstat(path, &st)) return {};
    if (S_ISLNK(st.st_mode)) {
      const std::string target = ReadLink(path);
      if (target.empty() || ++links > kMaxLinks) return {};
      std::deque<std::string> parts = Components(target);
      rest.insert(rest.begin(), parts.begin(), parts.end());
      if (target[0] == '/') dir = "/";
      continue;
    }
    if (!S_ISDIR(st.st_mode)) return {};
    dir = path;
  }
  return {};
}

}  // namespace

DescriptorName DescriptorOfPath(const std::string& host_path,
                                const struct stat* entry) {
  if (host_path.empty() || host_path[0] != '/') return {};
  // Only a number or a link can be the last component of a descriptor
  // name; anything else costs one look at the path, unless it was looked at
  // already.
  const std::size_t slash = host_path.rfind('/');
  if (DescriptorNumber(std::string_view(host_path).substr(slash + 1)) < 0) {
    struct stat st;
    if (entry == nullptr) {
      if (!Lstat(host_path, &st)) return {};
      entry = &st;
    }
    if (!S_ISLNK(entry->st_mode)) return {};
  }
  return Walk(host_path);
}

}  // namespace platform::posix
