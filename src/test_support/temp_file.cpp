/*
 * Creates a uniquely named file, fills it and unlinks it in the destructor; each descriptor it
 * hands out is a new one that the caller must close.
 */
#include "test_support/temp_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace test_support {

TempFile::TempFile(const std::string& contents) {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "drovalin-file-XXXXXX")
          .string();
  // mkstemp creates the file and writes the chosen name over the X's in `pattern`, so path_ can
  // only be taken afterwards.
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) throw std::runtime_error("mkstemp");
  ::close(fd);
  path_ = pattern;
  std::ofstream(path_, std::ios::binary) << contents;
}

TempFile::~TempFile() { ::unlink(path_.c_str()); }

int TempFile::OpenForReading() const {
  return ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
}

int TempFile::OpenForWriting() const {
  return ::open(path_.c_str(), O_WRONLY | O_CLOEXEC);
}

std::string TempFile::Contents() const {
  std::ifstream in(path_, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::size_t AllocatedBytes(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return 0;
  // st_blocks counts units of 512 bytes whatever the file system's block size: 8 blocks are 4096
  // bytes.
  return static_cast<std::size_t>(st.st_blocks) * 512;
}

}  // namespace test_support
