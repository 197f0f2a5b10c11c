// A real file in the host's temporary folder, removed when the object goes:
// for tests and benchmarks of the POSIX block I/O.
#ifndef DROVALIN_TEST_SUPPORT_TEMP_FILE_H_
#define DROVALIN_TEST_SUPPORT_TEMP_FILE_H_

#include <cstddef>
#include <string>

namespace test_support {

// Disk space a file takes, reserved space beyond its end included; 0 when
// there is no such file.
std::size_t AllocatedBytes(const std::string& path);

class TempFile {
 public:
  explicit TempFile(const std::string& contents = "");
  ~TempFile();
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  const std::string& path() const { return path_; }
  int OpenForReading() const;
  int OpenForWriting() const;  // write-only, keeping the contents
  std::string Contents() const;
  // Disk space the file takes, reserved space beyond its end included.
  std::size_t AllocatedBytes() const {
    return test_support::AllocatedBytes(path_);
  }

 private:
  std::string path_;
};

}  // namespace test_support

#endif  // DROVALIN_TEST_SUPPORT_TEMP_FILE_H_
