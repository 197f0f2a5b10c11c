#include "test_support/scratch_folder.h"

#include <filesystem>
#include <random>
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
    if (!it->is_symlink()) {
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add,
                      ignored);
    }
  }
  fs::remove_all(path_, ignored);
}

}  // namespace test_support
