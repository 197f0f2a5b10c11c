/*
 * Builds the state a contract-test row asks for out of real Linux objects (files, links, FIFOs,
 * open descriptors, tmpfs mounts) and reads the result back from the host. The constructor moves
 * the whole process into an empty work folder and then starts the platform there, so one machine
 * at a time can own the working directory. Set-up methods record what must be undone in held_,
 * closed_ and mounts_, and the destructor works through those before the scratch folder is
 * removed. What the host refuses, such as a mount without root, comes back as a reason text
 * instead of a failure.
 */
#include "test_support/posix_machine.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

namespace test_support {

namespace fs = std::filesystem;

namespace {

// Has static storage, so the pointer handed to each platform stays valid; the count of 1 passed
// beside it must match its length.
const char* const kArguments[] = {"drovalin"};

#if defined(__SANITIZE_ADDRESS__)
// GCC announces AddressSanitizer with this macro, Clang through __has_feature. WithoutFreeHandles
// reads the result.
constexpr bool kSanitized = true;
#elif defined(__has_feature)
constexpr bool kSanitized = __has_feature(address_sanitizer);
#else
constexpr bool kSanitized = false;
#endif

// The Linux host's nodes of the reserved names, as the host mapping states
// them.
// The names of a descriptor of the program, as the program spells them.
std::vector<std::string> DescriptorNames(int fd) {
  static const char* const kStandard[] = {"C:\\DEV\\STDIN", "C:\\DEV\\STDOUT",
                                          "C:\\DEV\\STDERR"};
  std::vector<std::string> names = {
      "C:\\DEV\\FD\\" + std::to_string(fd),
      "C:\\PROC\\SELF\\FD\\" + std::to_string(fd)};
  // The number indexes kStandard: 1 yields C:\DEV\FD\1, C:\PROC\SELF\FD\1 and C:\DEV\STDOUT, while
  // 7 yields the first two forms only.
  if (fd <= 2) names.push_back(kStandard[fd]);
  return names;
}

// Gives nullptr for a name that is not reserved. The lookup is exact, so names must come in upper
// case and without a colon.
const char* NodeOf(const std::string& name) {
  static const std::map<std::string, const char*> nodes = {
      {"NUL", "/dev/null"},   {"CON", "/dev/tty"},    {"AUX", "/dev/ttyS0"},
      {"COM1", "/dev/ttyS0"}, {"COM2", "/dev/ttyS1"}, {"COM3", "/dev/ttyS2"},
      {"COM4", "/dev/ttyS3"}, {"PRN", "/dev/lp0"},    {"LPT1", "/dev/lp0"},
      {"LPT2", "/dev/lp1"},   {"LPT3", "/dev/lp2"}};
  auto it = nodes.find(name);
  return it == nodes.end() ? nullptr : it->second;
}

}  // namespace

PosixMachine::PosixMachine()
    : previous_(fs::current_path()), work_(fs::path(scratch_.path()) / "work") {
  // previous_ was taken in the initializer list, before this move, so the destructor can lead the
  // process back.
  fs::create_directory(work_);
  fs::current_path(work_);
  host_ = std::make_unique<platform::posix::PosixPlatform>(1, kArguments);
  host_->Start();
}

// The platform ends first, while its descriptors and folder still exist. The process leaves the
// work folder last; scratch_ is a member, so its removal of the tree follows this body.
PosixMachine::~PosixMachine() {
  host_->Terminate(0);
  host_.reset();
  for (const int fd : held_) ::close(fd);
  for (const auto& [handle, copy] : closed_) {
    ::dup2(copy, handle);
    ::close(copy);
  }
  // Newest first, so a mount made inside another goes before the one that carries it. MNT_DETACH
  // detaches even a busy mount; one left in place would keep its folder from being removed.
  for (auto it = mounts_.rbegin(); it != mounts_.rend(); ++it) {
    ::umount2(it->c_str(), MNT_DETACH);
  }
  fs::current_path(previous_);
}

std::string PosixMachine::SpellingOfCreated(const std::string& name) {
  std::string spelled = name;
  // Changes ASCII letters only: "Sub/In.Txt" becomes "sub/in.txt", and other bytes stay as they
  // are.
  for (char& c : spelled) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return spelled;
}

void PosixMachine::AddFolder(const std::string& relative) {
  fs::create_directories(work_ / relative);
}

void PosixMachine::AddFile(const std::string& relative,
                           const std::string& bytes) {
  fs::create_directories((work_ / relative).parent_path());
  // An existing file is truncated. The temporary stream closes at the end of the statement, so the
  // bytes can be read back as soon as this returns.
  std::ofstream(work_ / relative, std::ios::binary) << bytes;
}

void PosixMachine::MakeReadOnly(const std::string& relative) {
  // Replaces the whole mode with 0444 rather than clearing single bits.
  fs::permissions(work_ / relative, fs::perms::owner_read |
                                        fs::perms::group_read |
                                        fs::perms::others_read);
}

Unsupported PosixMachine::AddLink(const std::string& relative,
                                  const std::string& target) {
  // The target is stored as a full path. A relative one would be looked up from the link's own
  // folder, so "Sub/L" to "In.Txt" would lead to Sub/In.Txt.
  fs::create_symlink(work_ / target, work_ / relative);
  return std::nullopt;
}

Unsupported PosixMachine::AddHardLink(const std::string& relative,
                                      const std::string& target) {
  // Unlike a symbolic link, this needs a target that exists on the same file system; otherwise the
  // call throws.
  fs::create_hard_link(work_ / target, work_ / relative);
  return std::nullopt;
}

// A node that is there; the terminal only with a controlling terminal,
// which only an opening tells.
bool PosixMachine::HasDevice(const std::string& name) {
  const char* node = NodeOf(name);
  struct stat st;
  if (node == nullptr || ::stat(node, &st) != 0 || !S_ISCHR(st.st_mode)) {
    return false;
  }
  if (name != "CON") return true;
  // /dev/tty can exist in a process that has no controlling terminal, and opening it then fails.
  const int fd = ::open(node, O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

// Held open for reading and writing, it has a reader and a writer.
Unsupported PosixMachine::AddPipe(const std::string& relative) {
  const std::string path = (work_ / relative).string();
  if (::mkfifo(path.c_str(), 0644) != 0) {
    return std::string("mkfifo: ") + std::strerror(errno);
  }
  // On Linux, opening a FIFO with O_RDWR does not wait for a partner, as opening one end alone
  // would.
  const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return std::string("a FIFO: ") + std::strerror(errno);
  held_.push_back(fd);
  return std::nullopt;
}

// The file is beside the working folder, which it leaves as it was.
Unsupported PosixMachine::HeldDescriptor(const std::string& bytes,
                                         std::vector<std::string>* full_names) {
  const std::string path = scratch_.path() + "/held-descriptor.txt";
  std::ofstream(path, std::ios::binary) << bytes;
  // Without O_TRUNC the bytes just written stay, and the descriptor starts at offset 0.
  const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0)
    return std::string("held-descriptor.txt: ") + std::strerror(errno);
  held_.push_back(fd);
  *full_names = DescriptorNames(fd);
  return std::nullopt;
}

Unsupported PosixMachine::DescriptorNotOpen(
    std::vector<std::string>* full_names) {
  // F_GETFD fails on a number that is not open: with 100 and 101 taken, the names are those of
  // 102. Nothing reserves the number.
  int fd = 100;  // above what a test holds
  while (::fcntl(fd, F_GETFD) >= 0) ++fd;
  *full_names = DescriptorNames(fd);
  return std::nullopt;
}

Unsupported PosixMachine::RestartWithClosed(
    platform::Handle handle, std::vector<std::string>* full_names) {
  if (handle == platform::kStdOut) {
    return "standard output carries the test's own report";
  }
  host_->Terminate(0);
  host_.reset();
  // The copy gets number 3 or higher, so it cannot land on a standard handle that is already
  // closed.
  const int copy = ::fcntl(handle, F_DUPFD_CLOEXEC, 3);
  if (copy < 0) return std::string("a copy: ") + std::strerror(errno);
  closed_.emplace_back(handle, copy);
  ::close(handle);
  // Built only after the close, so the new platform finds the handle missing from its very start.
  host_ = std::make_unique<platform::posix::PosixPlatform>(1, kArguments);
  host_->Start();
  *full_names = DescriptorNames(handle);
  return std::nullopt;
}

Unsupported PosixMachine::Mount(const std::string& relative,
                                const std::string& options) {
  // Root alone may not be enough, as in a restricted container; the mount call below then reports
  // its own reason.
  if (::geteuid() != 0) return "mounting a small disk needs root";
  const std::string path = (work_ / relative).string();
  fs::create_directories(path);
  if (::mount("tmpfs", path.c_str(), "tmpfs", MS_NOSUID | MS_NODEV,
              options.c_str()) != 0) {
    return std::string("cannot mount a tmpfs here: ") + std::strerror(errno);
  }
  // Recorded only once mounted, so the destructor unmounts nothing that was never there.
  mounts_.push_back(path);
  return std::nullopt;
}

Unsupported PosixMachine::AddFillingFolder(const std::string& relative,
                                           std::size_t bytes,
                                           std::size_t* room) {
  // tmpfs rounds the size up to whole pages: 10000 bytes with 4096-byte pages gives 12288. The
  // room is therefore measured after mounting, not copied from `bytes`. A size of 0 would mean no
  // limit.
  if (Unsupported why =
          Mount(relative, "size=" + std::to_string(bytes) + ",mode=0755")) {
    return why;
  }
  struct statvfs s;
  if (::statvfs((work_ / relative).c_str(), &s) != 0) {
    return std::string("statvfs: ") + std::strerror(errno);
  }
  *room = static_cast<std::size_t>(s.f_bavail) * s.f_frsize;
  return std::nullopt;
}

// Its root folder takes the one inode there is.
Unsupported PosixMachine::AddFullFolder(const std::string& relative) {
  return Mount(relative, "size=64k,nr_inodes=1,mode=0755");
}

Unsupported PosixMachine::AddWriteProtectedFolder(const std::string& relative,
                                                  const std::string& file,
                                                  const std::string& bytes) {
  if (Unsupported why = Mount(relative, "size=64k,mode=0755")) return why;
  // The file has to go in while the disk is still writable. The remount then repeats MS_NOSUID and
  // MS_NODEV, because a remount sets the flags anew.
  AddFile(relative + "/" + file, bytes);
  if (::mount(nullptr, (work_ / relative).c_str(), nullptr,
              MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) != 0) {
    return std::string("cannot make the tmpfs read-only: ") +
           std::strerror(errno);
  }
  return std::nullopt;
}

// The program running this test: Linux refuses to write it while it runs.
Unsupported PosixMachine::FileInUse(std::string* full_name) {
  const int fd = ::open("/proc/self/exe", O_WRONLY | O_CLOEXEC);
  if (fd >= 0) {
    ::close(fd);
    return "this host lets a running program be written";
  }
  // Only ETXTBSY shows that the running program is what blocks the write; EACCES, for one, would
  // be a matter of permissions.
  if (errno != ETXTBSY) {
    return std::string("/proc/self/exe: ") + std::strerror(errno);
  }
  *full_name = "C:\\PROC\\SELF\\EXE";
  return std::nullopt;
}

// The handle limit is put at the lowest free number, so the next handle
// finds none; it is put back before anything else runs.
Unsupported PosixMachine::WithoutFreeHandles(
    const std::function<void()>& body) {
  if (kSanitized) {
    return "under the sanitizers, whose checks of a call need free handles "
           "of their own";
  }
  // open returns the lowest free number. If 0 to 6 are taken it gives 7, and a limit of 7 then
  // allows only numbers below 7, all in use. Descriptors already open keep working.
  const int lowest = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (lowest < 0) return std::string("/dev/null: ") + std::strerror(errno);
  ::close(lowest);
  rlimit before;
  if (::getrlimit(RLIMIT_NOFILE, &before) != 0) {
    return std::string("getrlimit: ") + std::strerror(errno);
  }
  rlimit none = before;
  // Only the soft limit drops; the hard limit stays, so raising it again needs no privilege.
  none.rlim_cur = static_cast<rlim_t>(lowest);
  if (::setrlimit(RLIMIT_NOFILE, &none) != 0) {
    return std::string("setrlimit: ") + std::strerror(errno);
  }
  // Restoring in a destructor also covers a `body` that throws.
  struct PutBack {
    rlimit limit;
    ~PutBack() { ::setrlimit(RLIMIT_NOFILE, &limit); }
  } put_back{before};
  body();
  return std::nullopt;
}

std::optional<std::string> PosixMachine::Contents(const std::string& relative) {
  std::error_code error;
  // Follows links, and gives nullopt for folders and FIFOs too, so reading never waits on a FIFO.
  // An empty file gives an empty string, not nullopt.
  if (!fs::is_regular_file(work_ / relative, error)) return std::nullopt;
  std::ifstream in(work_ / relative, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::vector<std::string> PosixMachine::Entries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(work_ / folder)) {
    names.push_back(entry.path().filename().string());
  }
  // The iterator's order is unspecified. Sorting goes by byte value, so "In.Txt" comes before
  // "a.txt". An empty `folder` lists the work folder itself.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace test_support
