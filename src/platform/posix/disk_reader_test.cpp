#include "platform/posix/disk_reader.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/posix/block_io.h"
#include "platform/posix/process_signals.h"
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

std::atomic<int> g_deliveries{0};
void CountDelivery() { ++g_deliveries; }

// A pipe is read ahead too: a read takes what its writer has written so far
// and gives a block of it as one host read of that size would, without
// waiting for more. Only when the pipe holds nothing does the program
// deliver what it holds (its writer may be waiting for it) and wait. In a
// child, which the registered holder does not outlive.
TEST(DiskReaderTest, APipeIsReadAheadAndWaitsOnlyWhenItHoldsNothing) {
  int log[2];
  ASSERT_EQ(::pipe(log), 0);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::close(log[0]);
    std::string shown;
    ProcessSignals::Register(Holder::kConsole, {.deliver = CountDelivery});
    int pipe_fds[2];
    if (::pipe(pipe_fds) != 0 || ::write(pipe_fds[1], "ABCDEF", 6) != 6)
      ::_exit(2);
    DiskReader reader(pipe_fds[0], /*waits=*/true);
    auto read = [&] {
      char block[4];
      std::size_t got = 0;
      reader.Read(block, sizeof block, &got);
      shown +=
          std::string(block, got) + "/" + std::to_string(g_deliveries) + " ";
    };
    read();
    read();
    // Empty now: the writer answers only what was delivered (or gives up).
    std::thread writer([&] {
      const auto give_up =
          std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (g_deliveries == 0 && std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      if (::write(pipe_fds[1], "GHIJKL", 6) != 6) ::_exit(3);
      ::close(pipe_fds[1]);
    });
    const char* held = nullptr;
    std::size_t got = 0;
    reader.ReadInPlace(&held, &got);
    shown += std::string(held, got) + "/" + std::to_string(g_deliveries) + " ";
    writer.join();
    char block[4];
    reader.Read(block, sizeof block, &got);
    shown += got == 0 ? "end" : "more";
    if (::write(log[1], shown.data(), shown.size()) < 0) ::_exit(4);
    ::_exit(0);
  }
  ::close(log[1]);
  std::string shown;
  char buffer[256];
  for (ssize_t n; (n = ::read(log[0], buffer, sizeof buffer)) > 0;)
    shown.append(buffer, static_cast<std::size_t>(n));
  ::close(log[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  // What each read gave / the deliveries made so far.
  EXPECT_EQ(shown, "ABCD/0 EF/0 GHIJKL/1 end");
}

// A pipe's writer may run up to the read-ahead before it waits: the pipe is
// widened at the first read, never narrowed, and a read takes all that is
// there, up to the read-ahead.
TEST(DiskReaderTest, APipeIsWidenedToTheReadAheadAndReadWhole) {
  constexpr int kLarger = 2 * static_cast<int>(DiskReader::kPipeAheadBytes);
  {
    int probe[2];
    ASSERT_EQ(::pipe(probe), 0);
    const bool allowed =
        ::fcntl(probe[0], F_SETPIPE_SZ,
                static_cast<int>(DiskReader::kPipeAheadBytes)) >= 0;
    ::close(probe[0]);
    ::close(probe[1]);
    if (!allowed) GTEST_SKIP() << "this user may not widen a pipe";
  }
  for (const int before : {0, kLarger}) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    if (before != 0 && ::fcntl(fds[0], F_SETPIPE_SZ, before) < 0) {
      ::close(fds[0]);
      ::close(fds[1]);
      continue;  // this user may not have a pipe so large
    }
    ASSERT_EQ(::write(fds[1], "A", 1), 1);
    DiskReader reader(fds[0], /*waits=*/true);
    char block[1];
    std::size_t got = 0;
    ASSERT_EQ(reader.Read(block, 1, &got), Condition::kOk);
    const int after = ::fcntl(fds[0], F_GETPIPE_SZ);
    if (before == 0) {
      EXPECT_EQ(after, static_cast<int>(DiskReader::kPipeAheadBytes));
      // Once wide, the writer gets that far without a wait.
      const std::string more = Pattern(DiskReader::kPipeAheadBytes);
      ::fcntl(fds[1], F_SETFL, O_NONBLOCK);
      EXPECT_EQ(::write(fds[1], more.data(), more.size()),
                static_cast<ssize_t>(more.size()));
      const char* held = nullptr;
      ASSERT_EQ(reader.ReadInPlace(&held, &got), Condition::kOk);
      EXPECT_EQ(got, more.size());
      EXPECT_EQ(std::string(held, got), more);
    } else {
      EXPECT_EQ(after, kLarger);
    }
    ::close(fds[0]);
    ::close(fds[1]);
  }
}

}  // namespace
}  // namespace platform::posix
