#include "test_support/temp_working_directory.h"

#include <stdlib.h>

#include <fstream>

namespace test_support {

namespace fs = std::filesystem;

TempWorkingDirectoryTest::TempWorkingDirectoryTest(
    const std::string& work_folder)
    : previous_(fs::current_path()) {
  std::string pattern =
      (fs::temp_directory_path() / "drovalin-host-XXXXXX").string();
  root_ = ::mkdtemp(pattern.data());
  fs::create_directories(root_ + "/" + work_folder);
  fs::current_path(root_ + "/" + work_folder);
}

TempWorkingDirectoryTest::~TempWorkingDirectoryTest() {
  fs::current_path(previous_);
  std::error_code ignored;
  fs::remove_all(root_, ignored);
}

void TempWorkingDirectoryTest::Touch(const std::string& relative) const {
  const fs::path p = fs::current_path() / relative;
  fs::create_directories(p.parent_path());
  std::ofstream(p) << "x";
}

std::string TempWorkingDirectoryTest::Here(const std::string& relative) const {
  return (fs::current_path() / relative).string();
}

}  // namespace test_support
