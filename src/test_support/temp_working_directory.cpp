/*
 * Moves the process into a new folder for the length of a test and back again afterwards, which
 * affects relative paths in the whole process.
 */
#include "test_support/temp_working_directory.h"

#include <fstream>

namespace test_support {

namespace fs = std::filesystem;

TempWorkingDirectoryTest::TempWorkingDirectoryTest(
    const std::string& work_folder)
    : previous_(fs::current_path()), root_("drovalin-host") {
  fs::create_directories(root() + "/" + work_folder);
  fs::current_path(root() + "/" + work_folder);
}

// Out of the folder before the folder goes.
TempWorkingDirectoryTest::~TempWorkingDirectoryTest() {
  fs::current_path(previous_);
}

void TempWorkingDirectoryTest::Touch(const std::string& relative) const {
  // The current directory is asked for at each call, so after a test changes directory, names are
  // taken from the new place.
  const fs::path p = fs::current_path() / relative;
  fs::create_directories(p.parent_path());
  std::ofstream(p) << "x";
}

std::string TempWorkingDirectoryTest::Here(const std::string& relative) const {
  return (fs::current_path() / relative).string();
}

}  // namespace test_support
