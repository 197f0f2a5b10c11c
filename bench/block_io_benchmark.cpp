// 512-byte blocks to and from a real temporary file: through the disk reader
// and writer, and, for comparison, one host call per block.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/posix/block_io.h"
#include "platform/posix/disk_reader.h"
#include "platform/posix/disk_writer.h"
#include "test_support/temp_file.h"

namespace bench {
namespace {

using test_support::TempFile;

constexpr std::size_t kBlock = 512;
constexpr std::size_t kFileBytes = 16 << 20;  // written again from the start

int OpenEmpty(const TempFile& file) {
  return ::open(file.path().c_str(), O_WRONLY | O_TRUNC);
}

void FillFile(const TempFile& file) {
  const int fd = OpenEmpty(file);
  const std::vector<char> block(kBlock, 'x');
  std::size_t written = 0;
  for (std::size_t at = 0; at < kFileBytes; at += kBlock) {
    platform::posix::WriteBlock(fd, block.data(), kBlock, &written);
  }
  ::close(fd);
}

// The two ways of handing 512-byte blocks to the host, each over a file
// emptied when it is made and closed when it goes.
class HeldWrites {
 public:
  explicit HeldWrites(const TempFile& file)
      : fd_(OpenEmpty(file)), writer_(fd_) {}
  ~HeldWrites() {
    writer_.Finish();
    ::close(fd_);
  }
  void Write(const char* block, std::size_t* written) {
    writer_.Write(block, kBlock, written);
  }

 private:
  int fd_;
  platform::posix::DiskWriter writer_;
};

class HostWrites {
 public:
  explicit HostWrites(const TempFile& file) : fd_(OpenEmpty(file)) {}
  ~HostWrites() { ::close(fd_); }
  void Write(const char* block, std::size_t* written) {
    platform::posix::WriteBlock(fd_, block, kBlock, written);
  }

 private:
  int fd_;
};

// Blocks written one after another; every 16 MiB the file starts again.
template <typename Writes>
void BM_WriteBlocks(benchmark::State& state) {
  TempFile file;
  const std::vector<char> block(kBlock, 'x');
  std::unique_ptr<Writes> writes;
  std::size_t at = kFileBytes;
  for (auto _ : state) {
    if (at == kFileBytes) {
      state.PauseTiming();
      writes.reset();
      writes = std::make_unique<Writes>(file);
      at = 0;
      state.ResumeTiming();
    }
    std::size_t written = 0;
    writes->Write(block.data(), &written);
    at += kBlock;
  }
  writes.reset();
  state.SetBytesProcessed(
      static_cast<std::int64_t>(state.iterations() * kBlock));
}
BENCHMARK(BM_WriteBlocks<HeldWrites>)->Name("BM_DiskWriterBlocks");
BENCHMARK(BM_WriteBlocks<HostWrites>)->Name("BM_HostWriteBlocks");

// And the two ways of reading them, from the start of the file again at its
// end.
class AheadReads {
 public:
  explicit AheadReads(const TempFile& file)
      : fd_(file.OpenForReading()),
        reader_(std::make_unique<platform::posix::DiskReader>(fd_)) {}
  ~AheadReads() { ::close(fd_); }
  std::size_t Read(char* block) {
    std::size_t got = 0;
    reader_->Read(block, kBlock, &got);
    return got;
  }
  void Rewind() {
    ::lseek(fd_, 0, SEEK_SET);
    reader_ = std::make_unique<platform::posix::DiskReader>(fd_);
  }

 private:
  int fd_;
  std::unique_ptr<platform::posix::DiskReader> reader_;
};

class HostReads {
 public:
  explicit HostReads(const TempFile& file) : fd_(file.OpenForReading()) {}
  ~HostReads() { ::close(fd_); }
  std::size_t Read(char* block) {
    std::size_t got = 0;
    platform::posix::ReadBlock(fd_, block, kBlock, &got);
    return got;
  }
  void Rewind() { ::lseek(fd_, 0, SEEK_SET); }

 private:
  int fd_;
};

template <typename Reads>
void BM_ReadBlocks(benchmark::State& state) {
  TempFile file;
  FillFile(file);
  std::vector<char> block(kBlock);
  Reads reads(file);
  for (auto _ : state) {
    if (reads.Read(block.data()) == 0) {
      state.PauseTiming();
      reads.Rewind();
      state.ResumeTiming();
    }
  }
  state.SetBytesProcessed(
      static_cast<std::int64_t>(state.iterations() * kBlock));
}
BENCHMARK(BM_ReadBlocks<AheadReads>)->Name("BM_DiskReaderBlocks");
BENCHMARK(BM_ReadBlocks<HostReads>)->Name("BM_HostReadBlocks");

}  // namespace
}  // namespace bench
