#include "platform/posix/disk_reader.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/posix/block_io.h"
#include "test_support/temp_file.h"

namespace platform::posix {
namespace {

using test_support::TempFile;

constexpr std::size_t kAhead = DiskReader::kAheadBytes;

std::string Pattern(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i)
    bytes[i] = static_cast<char>('A' + i % 23);
  return bytes;
}

// What successive reads of `request` bytes deliver, until one delivers none.
template <typename ReadFn>
std::vector<std::string> Blocks(std::size_t request, ReadFn read) {
  std::vector<std::string> blocks;
  std::string block(request, '\0');
  for (;;) {
    std::size_t got = 0;
    EXPECT_EQ(read(block.data(), request, &got), Condition::kOk);
    if (got == 0) return blocks;
    blocks.push_back(block.substr(0, got));
  }
}

// Each read gives what one host read of the same size gives at the same
// place: the read-ahead shows only in the number of host calls.
TEST(DiskReaderTest, EveryReadGivesWhatOneHostReadWould) {
  const std::vector<std::size_t> sizes = {
      0, 1, 511, 512, 513, kAhead - 1, kAhead, kAhead + 1, 2 * kAhead + 700};
  for (const std::size_t size : sizes) {
    for (const std::size_t request : {std::size_t{512}, std::size_t{100}}) {
      SCOPED_TRACE("file of " + std::to_string(size) + " bytes, reads of " +
                   std::to_string(request));
      TempFile file(Pattern(size));
      const int host_fd = file.OpenForReading();
      const int fd = file.OpenForReading();
      DiskReader reader(fd);
      const auto expected =
          Blocks(request, [&](char* d, std::size_t n, std::size_t* got) {
            return ReadBlock(host_fd, d, n, got);
          });
      const auto blocks =
          Blocks(request, [&](char* d, std::size_t n, std::size_t* got) {
            return reader.Read(d, n, got);
          });
      EXPECT_EQ(blocks, expected);
      ::close(fd);
      ::close(host_fd);
    }
  }
}

// The end of the file is not remembered: a read there asks the host again.
TEST(DiskReaderTest, BytesAddedAfterTheEndAreRead) {
  TempFile file("AB");
  const int fd = file.OpenForReading();
  DiskReader reader(fd);
  char block[512];
  std::size_t got = 0;
  ASSERT_EQ(reader.Read(block, sizeof block, &got), Condition::kOk);
  EXPECT_EQ(std::string(block, got), "AB");
  ASSERT_EQ(reader.Read(block, sizeof block, &got), Condition::kOk);
  EXPECT_EQ(got, 0u);
  const int writer = file.OpenForWriting();
  ::lseek(writer, 0, SEEK_END);
  ASSERT_EQ(::write(writer, "CD", 2), 2);
  ::close(writer);
  ASSERT_EQ(reader.Read(block, sizeof block, &got), Condition::kOk);
  EXPECT_EQ(std::string(block, got), "CD");
  ::close(fd);
}

TEST(DiskReaderTest, ARefusedReadIsAnsweredAsTheHostAnswers) {
  const std::string folder = std::filesystem::temp_directory_path().string();
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(fd, 0);
  char block[512];
  std::size_t host_got = 0;
  const Condition host = ReadBlock(fd, block, sizeof block, &host_got);
  ASSERT_NE(host, Condition::kOk);
  DiskReader reader(fd);
  std::size_t got = 1;
  EXPECT_EQ(reader.Read(block, sizeof block, &got), host);
  EXPECT_EQ(got, 0u);
  ::close(fd);
}

}  // namespace
}  // namespace platform::posix
