#include "platform/posix/disk_writer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/posix/block_io.h"
#include "test_support/temp_file.h"

namespace platform::posix {
namespace {

using test_support::TempFile;

constexpr std::size_t kBlock = 512;
constexpr std::size_t kHeldBlocks = DiskWriter::kHeldBytes / kBlock;
constexpr std::size_t kReserveBlocks = DiskWriter::kReserveBytes / kBlock;

std::string Block(std::size_t index) {
  return std::string(kBlock, static_cast<char>('a' + index % 26));
}

// The answer to one block's write.
struct Answer {
  Condition condition;
  std::size_t written;
  bool operator==(const Answer&) const = default;
};

using WriteFn =
    std::function<Condition(const char*, std::size_t, std::size_t*)>;

// Writes up to `count` blocks; stops after the first that is not written whole.
std::vector<Answer> WriteBlocks(std::size_t count, const WriteFn& write) {
  std::vector<Answer> answers;
  for (std::size_t i = 0; i < count; ++i) {
    const std::string block = Block(i);
    Answer a{Condition::kOk, 0};
    a.condition = write(block.data(), block.size(), &a.written);
    answers.push_back(a);
    if (a.condition != Condition::kOk || a.written < block.size()) break;
  }
  return answers;
}

std::string Blocks(std::size_t count) {
  std::string bytes;
  for (std::size_t i = 0; i < count; ++i) bytes += Block(i);
  return bytes;
}

TEST(DiskWriterTest, TheFileHoldsEveryBlockInOrder) {
  for (const std::size_t count : {std::size_t{1}, kHeldBlocks - 1, kHeldBlocks,
                                  kHeldBlocks + 1, kReserveBlocks + 3}) {
    SCOPED_TRACE(std::to_string(count) + " blocks");
    TempFile file;
    const int fd = file.OpenForWriting();
    DiskWriter writer(fd);
    const auto answers =
        WriteBlocks(count, [&](const char* d, std::size_t n, std::size_t* w) {
          return writer.Write(d, n, w);
        });
    EXPECT_EQ(answers,
              std::vector<Answer>(count, Answer{Condition::kOk, kBlock}));
    EXPECT_EQ(writer.Finish(), Condition::kOk);
    EXPECT_EQ(file.Contents(), Blocks(count));
    ::close(fd);
  }
}

TEST(DiskWriterTest, DeliverPutsEveryHeldByteInTheFile) {
  TempFile file;
  const int fd = file.OpenForWriting();
  DiskWriter writer(fd);
  WriteBlocks(3, [&](const char* d, std::size_t n, std::size_t* w) {
    return writer.Write(d, n, w);
  });
  EXPECT_EQ(writer.Deliver(), Condition::kOk);
  EXPECT_EQ(file.Contents(), Blocks(3));
  DiskWriter::DeliverAll();
  EXPECT_EQ(file.Contents(), Blocks(3));
  ::close(fd);
}

// The space reserved for blocks still to come is not kept once the file is
// finished, nor after a fatal signal's delivery.
TEST(DiskWriterTest, ReservedSpaceIsGivenBack) {
  for (const bool from_signal : {false, true}) {
    SCOPED_TRACE(from_signal ? "fatal signal" : "finish");
    TempFile file;
    const int fd = file.OpenForWriting();
    DiskWriter writer(fd);
    WriteBlocks(3, [&](const char* d, std::size_t n, std::size_t* w) {
      return writer.Write(d, n, w);
    });
    if (DiskWriter::ReservationHolds(fd)) {
      EXPECT_GE(file.AllocatedBytes(), std::size_t{DiskWriter::kReserveBytes});
    }
    if (from_signal) {
      DiskWriter::DeliverAllFromSignal();
    } else {
      EXPECT_EQ(writer.Finish(), Condition::kOk);
    }
    EXPECT_EQ(file.Contents(), Blocks(3));
    EXPECT_LT(file.AllocatedBytes(), std::size_t{64 * 1024});
    ::close(fd);
  }
}

TEST(DiskWriterTest, CutDropsTheOldContentsAtThePosition) {
  TempFile file(std::string(3000, 'o'));
  const int fd = file.OpenForWriting();
  DiskWriter writer(fd);
  EXPECT_EQ(writer.Cut(), Condition::kOk);
  EXPECT_EQ(file.Contents(), "");
  WriteBlocks(2, [&](const char* d, std::size_t n, std::size_t* w) {
    return writer.Write(d, n, w);
  });
  EXPECT_EQ(writer.Finish(), Condition::kOk);
  EXPECT_EQ(file.Contents(), Blocks(2));
  ::close(fd);
}

// Both ways of writing under the file-size limit `limit`: the block that
// passes it is the one after the last whole block, and comes up short at the
// limit. For a child process, which alone gets the limit.
bool SameAnswersUnderLimit(std::size_t limit, const TempFile& held_file,
                           const TempFile& plain_file) {
  std::signal(SIGXFSZ, SIG_IGN);
  const rlimit r{limit, limit};
  ::setrlimit(RLIMIT_FSIZE, &r);
  const std::size_t count = limit / kBlock + 3;
  const int plain_fd = plain_file.OpenForWriting();
  const auto expected =
      WriteBlocks(count, [&](const char* d, std::size_t n, std::size_t* w) {
        return WriteBlock(plain_fd, d, n, w);
      });
  const int fd = held_file.OpenForWriting();
  DiskWriter writer(fd);
  const auto answers =
      WriteBlocks(count, [&](const char* d, std::size_t n, std::size_t* w) {
        return writer.Write(d, n, w);
      });
  writer.Finish();
  return answers == expected && answers.size() == limit / kBlock + 1 &&
         answers.back().written == limit % kBlock;
}

// Under the host's file-size limit the block that passes it comes up short
// at the same byte as with one host call per block, and every block before
// it is in the file.
TEST(DiskWriterTest, AtTheFileSizeLimitTheSameBlockComesUpShort) {
  const std::vector<std::size_t> limits = {0, 4608, 5000,
                                           DiskWriter::kReserveBytes + 700};
  for (const std::size_t limit : limits) {
    SCOPED_TRACE("limit " + std::to_string(limit));
    TempFile held_file;
    TempFile plain_file;
    EXPECT_EXIT(
        std::_Exit(SameAnswersUnderLimit(limit, held_file, plain_file) ? 0 : 1),
        testing::ExitedWithCode(0), "");
    EXPECT_EQ(held_file.Contents(), plain_file.Contents());
    EXPECT_EQ(held_file.Contents().size(), limit);
  }
}

}  // namespace
}  // namespace platform::posix
