#include "platform/posix/terminal_capabilities.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "platform/posix/host_call.h"
#include "platform/posix/host_open.h"

namespace platform::posix {

namespace {

// The two formats, by their magic numbers: numbers of 16 or of 32 bits.
constexpr int kLegacyMagic = 0432;
constexpr int kWideNumbersMagic = 01036;
constexpr std::size_t kHeaderBytes = 12;
// Entries are at most 32 KiB in the larger format.
constexpr std::size_t kMaxEntryBytes = 64 * 1024;

// Positions in the string section, fixed by the format's order of the
// standard capabilities.
constexpr int kChangeScrollRegion = 3;  // csr
constexpr int kCursorAddress = 10;      // cup
// ... and in the number section.
constexpr int kMaxColors = 13;  // colors

// What a terminal type without an entry is taken to show.
constexpr int kUsualColors = 8;

// The folders ncurses is built to search on Debian and on the other common
// systems.
constexpr const char* kSystemFolders[] = {"/etc/terminfo", "/lib/terminfo",
                                          "/usr/share/terminfo",
                                          "/usr/lib/terminfo"};

int Short(std::string_view bytes, std::size_t at) {
  const auto low = static_cast<unsigned char>(bytes[at]);
  const auto high = static_cast<unsigned char>(bytes[at + 1]);
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(low | high << 8));
}

int Int32(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 4; i-- > 0;) {
    value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  }
  return static_cast<std::int32_t>(value);
}

void AddSystemFolders(std::vector<std::string>& path) {
  for (const char* folder : kSystemFolders) path.emplace_back(folder);
}

bool IsSmallRegularFile(const struct stat& st) {
  return S_ISREG(st.st_mode) && st.st_size >= 0 &&
         static_cast<std::size_t>(st.st_size) <= kMaxEntryBytes;
}

// The whole file, when it is a regular file small enough to be an entry.
// Whatever else the environment names there — a FIFO, a device, a folder —
// is no entry: it is never opened, or, when it became one after the look,
// opened without waiting and closed unread, so that no name can make the
// program wait or change a device.
std::optional<std::string> ReadSmallFile(const std::string& path) {
  struct stat st;
  if (HostCall([&] { return ::stat(path.c_str(), &st); }) != 0 ||
      !IsSmallRegularFile(st)) {
    return std::nullopt;
  }
  const int fd = OpenHost(path.c_str(), O_RDONLY | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  std::optional<std::string> bytes;
  if (HostCall({.fd = fd}, [&] { return ::fstat(fd, &st); }) == 0 &&
      IsSmallRegularFile(st)) {
    bytes.emplace();
    char buffer[4096];
    for (;;) {
      const ssize_t n = HostCall({.fd = fd, .ready = Ready::kIn}, [&] {
        return ::read(fd, buffer, sizeof buffer);
      });
      if (n <= 0) break;
      bytes->append(buffer, static_cast<std::size_t>(n));
      if (bytes->size() > kMaxEntryBytes) break;
    }
    if (bytes->size() > kMaxEntryBytes) bytes.reset();
  }
  ::close(fd);
  return bytes;
}

}  // namespace

std::optional<TerminalCapabilities> ParseTerminfoEntry(
    std::string_view compiled) {
  if (compiled.size() < kHeaderBytes) return std::nullopt;
  const int magic = Short(compiled, 0);
  if (magic != kLegacyMagic && magic != kWideNumbersMagic) return std::nullopt;
  const int names_bytes = Short(compiled, 2);
  const int booleans = Short(compiled, 4);
  const int numbers = Short(compiled, 6);
  const int strings = Short(compiled, 8);
  const int table_bytes = Short(compiled, 10);
  if (names_bytes < 0 || booleans < 0 || numbers < 0 || strings < 0 ||
      table_bytes < 0) {
    return std::nullopt;
  }
  // Names and booleans, then the numbers from an even position.
  std::size_t at = kHeaderBytes + static_cast<std::size_t>(names_bytes) +
                   static_cast<std::size_t>(booleans);
  at += at % 2;
  const std::size_t number_bytes = magic == kLegacyMagic ? 2 : 4;
  const std::size_t first_number = at;
  at += static_cast<std::size_t>(numbers) * number_bytes;
  const std::size_t offsets = at;
  at += static_cast<std::size_t>(strings) * 2;
  if (at + static_cast<std::size_t>(table_bytes) > compiled.size()) {
    return std::nullopt;
  }
  // A capability is there when its offset points into the string table;
  // absent ones are -1, cancelled ones -2.
  auto present = [&](int index) {
    if (index >= strings) return false;
    const int offset =
        Short(compiled, offsets + static_cast<std::size_t>(index) * 2);
    return offset >= 0 && offset < table_bytes;
  };
  TerminalCapabilities caps;
  caps.cursor_address = present(kCursorAddress);
  caps.scroll_region = present(kChangeScrollRegion);
  if (kMaxColors < numbers) {
    const std::size_t place = first_number + kMaxColors * number_bytes;
    const int value =
        number_bytes == 2 ? Short(compiled, place) : Int32(compiled, place);
    if (value >= 0) caps.colors = value;
  }
  return caps;
}

std::vector<std::string> TerminfoSearchPath(const char* terminfo,
                                            const char* terminfo_dirs,
                                            const char* home) {
  std::vector<std::string> path;
  if (terminfo != nullptr && *terminfo != '\0') path.emplace_back(terminfo);
  if (home != nullptr && *home != '\0')
    path.push_back(std::string(home) + "/.terminfo");
  if (terminfo_dirs == nullptr) {
    AddSystemFolders(path);
    return path;
  }
  std::string_view rest = terminfo_dirs;
  for (;;) {
    const std::size_t colon = rest.find(':');
    const std::string_view folder = rest.substr(0, colon);
    if (folder.empty()) {
      AddSystemFolders(path);
    } else {
      path.emplace_back(folder);
    }
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return path;
}

std::optional<TerminalCapabilities> LookUpTerminfo(
    std::string_view name, const std::vector<std::string>& search_path) {
  // A type is a file name, never a path.
  if (name.empty() || name.find('/') != std::string_view::npos || name == "." ||
      name == "..") {
    return std::nullopt;
  }
  static constexpr char kHex[] = "0123456789abcdef";
  const auto first = static_cast<unsigned char>(name[0]);
  // Entries live under their first letter, or its code in hexadecimal.
  const std::string subfolders[] = {
      std::string(1, name[0]),
      std::string{kHex[first >> 4], kHex[first & 0xF]}};
  for (const std::string& folder : search_path) {
    for (const std::string& sub : subfolders) {
      const auto bytes =
          ReadSmallFile(folder + "/" + sub + "/" + std::string(name));
      if (!bytes) continue;
      if (auto caps = ParseTerminfoEntry(*bytes)) return caps;
    }
  }
  return std::nullopt;
}

bool TerminalCanShowScreen(const char* term,
                           const std::vector<std::string>& search_path) {
  if (term == nullptr || *term == '\0') return false;
  const std::string_view type = term;
  if (type == "dumb") return false;
  const auto caps = LookUpTerminfo(type, search_path);
  return !caps || (caps->cursor_address && caps->scroll_region);
}

bool TerminalCanShowScreen() {
  return TerminalCanShowScreen(
      std::getenv("TERM"),
      TerminfoSearchPath(std::getenv("TERMINFO"), std::getenv("TERMINFO_DIRS"),
                         std::getenv("HOME")));
}

int TerminalColors(const char* term,
                   const std::vector<std::string>& search_path) {
  if (term == nullptr || *term == '\0') return 0;
  const std::string_view type = term;
  if (type == "dumb") return 0;
  const auto caps = LookUpTerminfo(type, search_path);
  if (!caps) return kUsualColors;
  return std::max(caps->colors, 0);
}

TerminalView ViewOfTerminal(int fd) {
  TerminalView view;
  view.terminal = ::isatty(fd) != 0;
  if (!view.terminal) return view;
  winsize size{};
  if (HostCall({.fd = fd}, [&] { return ::ioctl(fd, TIOCGWINSZ, &size); }) ==
      0) {
    view.columns = size.ws_col;
  }
  view.colors = TerminalColors(
      std::getenv("TERM"),
      TerminfoSearchPath(std::getenv("TERMINFO"), std::getenv("TERMINFO_DIRS"),
                         std::getenv("HOME")));
  return view;
}

}  // namespace platform::posix
