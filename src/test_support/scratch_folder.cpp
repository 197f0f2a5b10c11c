/*
 * Gives a test a host folder of its own, fills it from a map of names to bytes and reads it back
 * as such a map. Names are joined to path_, which is set once in the constructor. The constructor
 * throws when it gets no folder, whereas the destructor ignores errors so that cleaning up never
 * ends a test run. Comparing two listings, taken before and after a run, shows what the run
 * changed.
 */
#include "test_support/scratch_folder.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace test_support {

namespace fs = std::filesystem;

// A name not taken yet: a folder is made only where none was, so two tests
// never share one.
ScratchFolder::ScratchFolder(const std::string& prefix) {
  std::random_device seed;
  std::mt19937_64 random(seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path path =
        fs::temp_directory_path() /
        (prefix + "-" + std::to_string(random() % 1000000000));
    std::error_code error;
    // False without an error means that a folder of this name already exists, so another number is
    // tried. A real error, such as a missing temporary folder, would only repeat and ends the loop
    // at once.
    if (fs::create_directory(path, error)) {
      path_ = path.string();
      return;
    }
    if (error) throw std::runtime_error("scratch folder: " + error.message());
  }
  throw std::runtime_error("scratch folder: every name taken");
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  // Read-only entries must not keep the folder alive; a link is not
  // followed, so nothing outside the folder changes.
  for (auto it = fs::recursive_directory_iterator(path_, ignored);
       it != fs::recursive_directory_iterator(); it.increment(ignored)) {
    // A folder gets its rights before increment() steps into it, so even one its owner could not
    // list is walked.
    if (!it->is_symlink()) {
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add,
                      ignored);
    }
  }
  fs::remove_all(path_, ignored);
}

void ScratchFolder::Add(const std::string& name,
                        const std::string& bytes) const {
  const fs::path p = fs::path(path_) / name;
  if (!name.empty() && name.back() == '/') {
    // "a/b/" makes both a and b, and `bytes` is not used.
    fs::create_directories(p);
    return;
  }
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

void ScratchFolder::Fill(const Listing& entries) const {
  for (const auto& [name, bytes] : entries) Add(name, bytes);
}

std::string ScratchFolder::Read(const std::string& name) const {
  // A file that cannot be opened reads as "", the same as an empty one; Exists() tells a missing
  // file apart.
  std::ifstream in(fs::path(path_) / name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool ScratchFolder::Exists(const std::string& name) const {
  // symlink_status looks at the link itself, so a link whose target is gone still exists.
  return fs::exists(fs::symlink_status(fs::path(path_) / name));
}

Listing ScratchFolder::Files() const {
  Listing files;
  for (const auto& e : fs::recursive_directory_iterator(path_)) {
    const std::string rel = e.path().lexically_relative(path_).string();
    // Links are tested first because is_directory() and is_regular_file() follow them and would
    // report the target.
    if (e.is_symlink()) {
      files[rel] = "<link to " + fs::read_symlink(e.path()).string() + ">";
    } else if (e.is_directory()) {
      files[rel + "/"] = "";
    } else if (e.is_regular_file()) {
      files[rel] = Read(rel);
    } else {
      files[rel] = kSpecialEntry;
    }
  }
  return files;
}

Listing ScratchFolder::FilesWithTimes() const {
  Listing files = Files();
  for (auto& [rel, bytes] : files) {
    const fs::path p = fs::path(path_) / rel;
    std::error_code error;
    const fs::file_status status = fs::symlink_status(p, error);
    if (error) continue;
    // The mode is appended in decimal: a file holding "x" with mode 0644 becomes "x/420", then "@"
    // and its time. An entry whose status cannot be read keeps its plain bytes.
    bytes += "/" + std::to_string(static_cast<int>(status.permissions()));
    if (fs::is_symlink(status)) continue;  // its target's time is not its own
    const fs::file_time_type time = fs::last_write_time(p, error);
    if (!error) bytes += "@" + std::to_string(time.time_since_epoch().count());
  }
  return files;
}

}  // namespace test_support
