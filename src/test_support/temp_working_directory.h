// A fresh host folder that is the working directory while a test runs.
#ifndef DROVALIN_TEST_SUPPORT_TEMP_WORKING_DIRECTORY_H_
#define DROVALIN_TEST_SUPPORT_TEMP_WORKING_DIRECTORY_H_

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "test_support/scratch_folder.h"

namespace test_support {

class TempWorkingDirectoryTest : public ::testing::Test {
 protected:
  // The working directory is `root()/work_folder`.
  explicit TempWorkingDirectoryTest(
      const std::string& work_folder = "Work Folder");
  ~TempWorkingDirectoryTest() override;

  const std::string& root() const { return root_.path(); }
  // Makes a file of one byte, and the folders above it.
  void Touch(const std::string& relative) const;
  // The host path of `relative` below the working directory.
  std::string Here(const std::string& relative) const;

 private:
  std::filesystem::path previous_;
  ScratchFolder root_;
};

}  // namespace test_support

#endif  // DROVALIN_TEST_SUPPORT_TEMP_WORKING_DIRECTORY_H_
