// A fresh host folder for a test, removed with everything in it when the
// object goes: read-only files and folders included.
#ifndef DROVALIN_TEST_SUPPORT_SCRATCH_FOLDER_H_
#define DROVALIN_TEST_SUPPORT_SCRATCH_FOLDER_H_

#include <string>

namespace test_support {

class ScratchFolder {
 public:
  // The folder is made in the temporary folder, its name beginning with
  // `prefix`.
  explicit ScratchFolder(const std::string& prefix);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace test_support

#endif  // DROVALIN_TEST_SUPPORT_SCRATCH_FOLDER_H_
