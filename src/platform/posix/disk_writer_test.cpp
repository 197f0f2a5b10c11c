#include "platform/posix/disk_writer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/posix/block_io.h"
#include "platform/posix/process_signals.h"
#include "test_support/temp_file.h"

namespace platform::posix {
namespace {

using test_support::TempFile;

constexpr std::size_t kBlock = 512;
constexpr std::size_t kHeldBlocks = DiskWriter::kHeldBytes / kBlock;
constexpr std::size_t kReserveBlocks = DiskWriter::kMaxReserveBytes / kBlock;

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

// The ways a writer can take, whatever file system the temporary folder is
// on: reservations that hold (pretended: nothing is allocated, and no test
// fills the disk), reservations that promise nothing, and reservations the
// host refuses for want of room.
int PretendToReserve(int, off_t, off_t) { return 0; }
int RefuseForRoom(int, off_t, off_t) { return ENOSPC; }
constexpr DiskWriter::Policy kHolding{true, PretendToReserve};
constexpr DiskWriter::Policy kStraightThrough{false, PretendToReserve};
constexpr DiskWriter::Policy kRefused{true, RefuseForRoom};

struct Way {
  const char* name;
  DiskWriter::Policy policy;
  bool host = false;  // the policy of the temporary folder's file system
};
void PrintTo(const Way& way, std::ostream* out) { *out << way.name; }

// Every block test runs each way, and the host's own.
class DiskWriterWayTest : public testing::TestWithParam<Way> {
 protected:
  DiskWriter::Policy PolicyFor(int fd) const {
    return GetParam().host ? DiskWriter::HostPolicy(fd) : GetParam().policy;
  }
};

INSTANTIATE_TEST_SUITE_P(
    Ways, DiskWriterWayTest,
    testing::Values(Way{"Host", {}, true}, Way{"Holding", kHolding},
                    Way{"StraightThrough", kStraightThrough},
                    Way{"Refused", kRefused}),
    [](const auto& way) { return std::string(way.param.name); });

TEST_P(DiskWriterWayTest, TheFileHoldsEveryBlockInOrder) {
  for (const std::size_t count : {std::size_t{1}, kHeldBlocks - 1, kHeldBlocks,
                                  kHeldBlocks + 1, kReserveBlocks + 3}) {
    SCOPED_TRACE(std::to_string(count) + " blocks");
    TempFile file;
    const int fd = file.OpenForWriting();
    DiskWriter writer(fd, PolicyFor(fd));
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

TEST_P(DiskWriterWayTest, DeliverPutsEveryHeldByteInTheFile) {
  TempFile file;
  const int fd = file.OpenForWriting();
  DiskWriter writer(fd, PolicyFor(fd));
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
    DiskWriter::Policy policy = DiskWriter::HostPolicy(fd);
    policy.hold_from = 0;
    DiskWriter writer(fd, policy);
    WriteBlocks(3, [&](const char* d, std::size_t n, std::size_t* w) {
      return writer.Write(d, n, w);
    });
    if (DiskWriter::ReservationHolds(fd)) {
      EXPECT_GE(file.AllocatedBytes(),
                std::size_t{DiskWriter::kFirstReserveBytes});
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

// A short file is written block by block: nothing is held, so nothing is
// reserved and its close has nothing to give back.
TEST(DiskWriterTest, AShortFileGoesThroughAsItComes) {
  TempFile file;
  const int fd = file.OpenForWriting();
  DiskWriter writer(fd);
  const std::size_t short_blocks = DiskWriter::kFirstReserveBytes / kBlock;
  WriteBlocks(short_blocks, [&](const char* d, std::size_t n, std::size_t* w) {
    return writer.Write(d, n, w);
  });
  EXPECT_EQ(file.Contents(), Blocks(short_blocks));  // before the finish
  EXPECT_EQ(writer.Finish(), Condition::kOk);
  ::close(fd);
}

// While the program runs, the space reserved past what the host has is what
// the held buffer can still take, never more: all that a run killed
// outright can leave allocated beyond the end of its file.
TEST(DiskWriterTest, NoMoreIsReservedThanTheHeldBufferTakes) {
  for (const std::size_t count :
       {kHeldBlocks * 2 + 1, kHeldBlocks * 3 + kHeldBlocks / 2,
        kHeldBlocks * 20 + 7}) {
    SCOPED_TRACE(std::to_string(count) + " blocks");
    TempFile file;
    const int fd = file.OpenForWriting();
    if (!DiskWriter::ReservationHolds(fd)) {
      ::close(fd);
      GTEST_SKIP() << "reservations promise nothing on this file system";
    }
    DiskWriter writer(fd);
    WriteBlocks(count, [&](const char* d, std::size_t n, std::size_t* w) {
      return writer.Write(d, n, w);
    });
    struct stat st;
    ASSERT_EQ(::fstat(fd, &st), 0);
    const auto size = static_cast<std::size_t>(st.st_size);
    EXPECT_LT(size, count * kBlock);  // some blocks are held
    EXPECT_GT(file.AllocatedBytes(), size);
    constexpr std::size_t kFileSystemBlock = 4096;
    EXPECT_LE(file.AllocatedBytes(),
              size + DiskWriter::kHeldBytes + kFileSystemBlock);
    EXPECT_EQ(writer.Finish(), Condition::kOk);
    EXPECT_EQ(file.Contents(), Blocks(count));
    ::close(fd);
  }
}

// The most that any reservation asked for reached past the bytes the host
// had at that moment.
off_t g_most_reserved_past_the_host = 0;

int MeasureReservation(int fd, off_t offset, off_t size) {
  struct stat st;
  if (::fstat(fd, &st) == 0) {
    g_most_reserved_past_the_host =
        std::max(g_most_reserved_past_the_host, offset + size - st.st_size);
  }
  return 0;
}

// Also at the moment a reservation is made, before the held buffer it
// follows has gone to the host: a kill then leaves no more.
TEST(DiskWriterTest, AtEveryReservationNoMoreThanTheBufferLiesPastTheHost) {
  g_most_reserved_past_the_host = 0;
  TempFile file;
  const int fd = file.OpenForWriting();
  DiskWriter writer(fd, DiskWriter::Policy{true, MeasureReservation}, 0);
  WriteBlocks(kHeldBlocks * 5 + 3,
              [&](const char* d, std::size_t n, std::size_t* w) {
                return writer.Write(d, n, w);
              });
  EXPECT_EQ(writer.Finish(), Condition::kOk);
  EXPECT_GT(g_most_reserved_past_the_host, 0);
  EXPECT_LE(g_most_reserved_past_the_host,
            static_cast<off_t>(DiskWriter::kHeldBytes));
  EXPECT_EQ(file.Contents(), Blocks(kHeldBlocks * 5 + 3));
  ::close(fd);
}

TEST_P(DiskWriterWayTest, CutDropsTheOldContentsAtThePosition) {
  TempFile file(std::string(3000, 'o'));
  const int fd = file.OpenForWriting();
  DiskWriter writer(fd, PolicyFor(fd));
  EXPECT_EQ(writer.Cut(), Condition::kOk);
  EXPECT_EQ(file.Contents(), "");
  WriteBlocks(2, [&](const char* d, std::size_t n, std::size_t* w) {
    return writer.Write(d, n, w);
  });
  EXPECT_EQ(writer.Finish(), Condition::kOk);
  EXPECT_EQ(file.Contents(), Blocks(2));
  ::close(fd);
}

// A cut at the end of the file changes no byte; the file is still marked
// written by the end, whether bytes follow or not.
TEST_P(DiskWriterWayTest, ACutThatChangesNothingStillMarksTheFileWritten) {
  for (const std::size_t blocks : {std::size_t{0}, std::size_t{2}}) {
    SCOPED_TRACE(std::to_string(blocks) + " blocks after the cut");
    TempFile file;
    const timespec long_ago[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.path().c_str(), long_ago, 0), 0);
    const int fd = file.OpenForWriting();
    DiskWriter writer(fd, PolicyFor(fd), 0);
    EXPECT_EQ(writer.Cut(), Condition::kOk);
    WriteBlocks(blocks, [&](const char* d, std::size_t n, std::size_t* w) {
      return writer.Write(d, n, w);
    });
    EXPECT_EQ(writer.Finish(), Condition::kOk);
    EXPECT_EQ(file.Contents(), Blocks(blocks));
    struct stat st;
    ASSERT_EQ(::fstat(fd, &st), 0);
    EXPECT_GT(st.st_mtim.tv_sec, long_ago[1].tv_sec);
    ::close(fd);
  }
}

// Both ways of writing under the file-size limit `limit`: the block that
// passes it is the one after the last whole block, and comes up short at the
// limit. For a child process, which alone gets the limit.
bool SameAnswersUnderLimit(std::size_t limit, const TempFile& held_file,
                           const TempFile& plain_file,
                           const DiskWriter::Policy& policy) {
  ProcessSignals::Install();  // the limit is a full disk, not a signal
  const rlimit r{limit, limit};
  ::setrlimit(RLIMIT_FSIZE, &r);
  const std::size_t count = limit / kBlock + 3;
  const int plain_fd = plain_file.OpenForWriting();
  const auto expected =
      WriteBlocks(count, [&](const char* d, std::size_t n, std::size_t* w) {
        return WriteBlock(plain_fd, d, n, w);
      });
  const int fd = held_file.OpenForWriting();
  DiskWriter writer(fd, policy);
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
TEST_P(DiskWriterWayTest, AtTheFileSizeLimitTheSameBlockComesUpShort) {
  const std::vector<std::size_t> limits = {0, 4608, 5000,
                                           DiskWriter::kMaxReserveBytes + 700};
  for (const std::size_t limit : limits) {
    SCOPED_TRACE("limit " + std::to_string(limit));
    TempFile held_file;
    TempFile plain_file;
    const int fd = held_file.OpenForWriting();
    const DiskWriter::Policy policy = PolicyFor(fd);
    ::close(fd);
    EXPECT_EXIT(
        std::_Exit(SameAnswersUnderLimit(limit, held_file, plain_file, policy)
                       ? 0
                       : 1),
        testing::ExitedWithCode(0), "");
    EXPECT_EQ(held_file.Contents(), plain_file.Contents());
    EXPECT_EQ(held_file.Contents().size(), limit);
  }
}

// Which way a block takes: held ones reach the file at the next delivery,
// the others at once.
TEST(DiskWriterTest, OnlyHeldBlocksWaitForTheDelivery) {
  for (const Way& way :
       {Way{"holding", kHolding}, Way{"straight through", kStraightThrough},
        Way{"refused", kRefused}}) {
    SCOPED_TRACE(way.name);
    TempFile file;
    const int fd = file.OpenForWriting();
    DiskWriter writer(fd, way.policy);
    WriteBlocks(3, [&](const char* d, std::size_t n, std::size_t* w) {
      return writer.Write(d, n, w);
    });
    EXPECT_EQ(file.Contents(), way.policy.reservations_hold &&
                                       way.policy.reserve == PretendToReserve
                                   ? ""
                                   : Blocks(3));
    EXPECT_EQ(writer.Deliver(), Condition::kOk);
    EXPECT_EQ(file.Contents(), Blocks(3));
    ::close(fd);
  }
}

// Held blocks that the host takes only in part — here because the file-size
// limit comes down after they were held, as when a file system breaks its
// promise — are a full disk: after the delivery the writer's next write comes
// up short, or, when none comes, its finish answers that the disk is full.
// For a child process.
bool HeldBlocksCutShortAreAFullDisk(const TempFile& file, bool then_finish) {
  ProcessSignals::Install();
  const int fd = file.OpenForWriting();
  DiskWriter writer(fd, kHolding);
  const auto answers =
      WriteBlocks(3, [&](const char* d, std::size_t n, std::size_t* w) {
        return writer.Write(d, n, w);
      });
  if (answers != std::vector<Answer>(3, Answer{Condition::kOk, kBlock}) ||
      !file.Contents().empty()) {
    return false;
  }
  const rlimit r{1000, 1000};
  ::setrlimit(RLIMIT_FSIZE, &r);
  if (then_finish) return writer.Finish() == Condition::kDiskFull;
  if (writer.Deliver() != Condition::kOk) return false;
  Answer next{Condition::kOk, kBlock};
  const std::string block = Block(3);
  next.condition = writer.Write(block.data(), block.size(), &next.written);
  return next == Answer{Condition::kOk, 0};
}

TEST(DiskWriterTest, HeldBlocksCutShortAreAFullDisk) {
  for (const bool then_finish : {false, true}) {
    SCOPED_TRACE(then_finish ? "finish" : "next write");
    TempFile file;
    EXPECT_EXIT(
        std::_Exit(HeldBlocksCutShortAreAFullDisk(file, then_finish) ? 0 : 1),
        testing::ExitedWithCode(0), "");
    EXPECT_EQ(file.Contents(), Blocks(3).substr(0, 1000));
  }
}

}  // namespace
}  // namespace platform::posix
