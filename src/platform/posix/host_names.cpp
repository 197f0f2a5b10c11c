/*
 * Turns a DOS-style full name into a host path by walking the host's folders one component at a
 * time. The constructor reads the working directory once and derives the anchors from it, deepest
 * folder first. Walk starts at the first anchor the name begins with, or else at the root, finds
 * each folder through MatchEntry and leaves the final component to Last. Resolve and ResolveNew
 * share that walk and differ in whether a missing last entry is an error or gets a new lower-case
 * name.
 */
#include "platform/posix/host_names.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <vector>

#include "platform/full_name_parts.h"
#include "platform/posix/dos_device_nodes.h"
#include "platform/posix/host_call.h"

namespace platform::posix {

namespace {

constexpr char kHostDrive = 'C';

// Uses lstat, so a symbolic link counts as an entry even when it points at nothing.
bool EntryExists(const std::string& path, SeenEntry* entry) {
  SeenEntry look;
  SeenEntry& e = entry != nullptr ? *entry : look;
  e.seen = HostCall([&] { return ::lstat(path.c_str(), &e.st); }) == 0;
  return e.seen;
}

// Follows links, unlike EntryExists: a link to a folder can be walked through as a folder.
bool IsDirectory(const std::string& path) {
  struct stat st;
  return HostCall([&] { return ::stat(path.c_str(), &st); }) == 0 &&
         S_ISDIR(st.st_mode);
}

std::string Join(const std::string& dir, const std::string& entry) {
  return dir == "/" ? "/" + entry : dir + "/" + entry;
}

// The entry of `dir` that `component` names, or "" when there is none;
// *entry tells what is there when it was looked at by its name.
std::string MatchEntry(const std::string& dir, const std::string& component,
                       SeenEntry* entry = nullptr) {
  const std::string lower = AsciiLower(component);
  if (EntryExists(Join(dir, lower), entry)) return lower;
  const std::string upper = AsciiUpper(component);
  if (EntryExists(Join(dir, upper), entry)) return upper;
  std::string best;
  if (DIR* d = HostCall([&] { return ::opendir(dir.c_str()); })) {
    while (const dirent* e = HostCall([&] { return ::readdir(d); })) {
      const std::string name = e->d_name;
      // readdir gives no fixed order, so the smallest name is kept: of "Readme" and "ReadMe",
      // README finds "ReadMe", as 'M' sorts before 'm'.
      if (AsciiUpper(name) == upper && (best.empty() || name < best)) {
        best = name;
      }
    }
    ::closedir(d);
  }
  // A match from the scan leaves entry->seen false, since both looks by name failed; the caller
  // must then ask the host itself.
  return best;
}

// The host path of the last component of a name, in the host folder `dir`.
// An empty one (the name ends with a separator) names the folder itself.
Condition Last(const std::string& dir, const std::string& component,
               bool for_new, std::string* host_path, SeenEntry* seen) {
  if (component.empty()) {
    *host_path = dir;
    return Condition::kOk;
  }
  // Tested before the folder's entries, so a reserved name hides a host file spelled the same.
  if (const char* node = ReservedNameNode(component)) {
    *host_path = node;
    return EntryExists(node, seen) ? Condition::kOk : Condition::kUnknownUnit;
  }
  std::string entry = MatchEntry(dir, component, seen);
  if (entry.empty()) {
    if (!for_new) return Condition::kFileNotFound;
    entry = AsciiLower(component);
  }
  *host_path = Join(dir, entry);
  return Condition::kOk;
}

}  // namespace

bool FolderOfExists(const std::string& host_path) {
  const std::size_t slash = host_path.rfind('/');
  if (slash == std::string::npos) return true;
  return IsDirectory(slash == 0 ? "/" : host_path.substr(0, slash));
}

std::string AsciiLower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

std::string AsciiUpper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

HostNames::HostNames() {
  std::vector<char> buffer(PATH_MAX + 1);
  if (HostCall([&] { return ::getcwd(buffer.data(), buffer.size()); }) ==
      nullptr) {
    return;
  }
  host_cwd_ = buffer.data();
  have_cwd_ = true;
  // The working directory first, then each folder above it.
  std::string path;
  CurrentDirectory(&path);
  std::string host = host_cwd_;
  while (!path.empty()) {
    anchors_.push_back(
        Anchor{std::string{kHostDrive, ':', '\\'} + path + '\\', host});
    const std::size_t cut = path.rfind('\\');
    path.erase(cut == std::string::npos ? 0 : cut);
    host.erase(host.rfind('/'));
  }
}

bool HostNames::CurrentDirectory(std::string* path) const {
  if (!have_cwd_) return false;
  std::string out;
  for (std::size_t i = 1; i < host_cwd_.size(); ++i) {
    out += host_cwd_[i] == '/' ? '\\' : host_cwd_[i];
  }
  *path = AsciiUpper(out);
  return true;
}

Condition HostNames::Resolve(const std::string& full_name,
                             std::string* host_path, std::size_t* missing_end,
                             SeenEntry* entry) const {
  return Walk(full_name, false, host_path, missing_end, entry);
}

Condition HostNames::ResolveNew(const std::string& full_name,
                                std::string* host_path,
                                SeenEntry* entry) const {
  return Walk(full_name, true, host_path, nullptr, entry);
}

Condition HostNames::Walk(const std::string& full_name, bool for_new,
                          std::string* host_path, std::size_t* missing_end,
                          SeenEntry* last) const {
  if (full_name.size() < 3 || full_name[1] != ':' ||
      !IsSeparator(full_name[2])) {
    return Condition::kPathNotFound;
  }
  if (full_name[0] != kHostDrive) return Condition::kUnknownUnit;
  std::string dir = "/";
  std::size_t pos = 3;
  for (const Anchor& anchor : anchors_) {
    if (BeginsWith(full_name, anchor.dos_prefix)) {
      dir = anchor.host_path;
      pos = anchor.dos_prefix.size();
      break;
    }
  }
  // The folders, then the last component.
  for (;;) {
    const auto [text, end] = ComponentAt(full_name, pos);
    const std::string component(text);
    if (end == full_name.size())
      return Last(dir, component, for_new, host_path, last);
    // An empty component before the last, as a doubled separator leaves, counts as a missing
    // folder.
    const std::string entry =
        component.empty() ? "" : MatchEntry(dir, component);
    if (entry.empty() || !IsDirectory(Join(dir, entry))) {
      if (missing_end != nullptr) *missing_end = end;
      return Condition::kPathNotFound;
    }
    dir = Join(dir, entry);
    // Steps over the separator: in C:\SUB\A.TXT, SUB ends at 6 and the next component starts at 7.
    pos = end + 1;
  }
}

}  // namespace platform::posix
