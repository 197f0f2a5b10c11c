// 512-byte blocks to and from a real temporary file: through the disk reader
// and writer, and, for comparison, one host call per block.
#include <fcntl.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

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

void BM_DiskWriterBlocks(benchmark::State& state) {
  TempFile file;
  const std::vector<char> block(kBlock, 'x');
  int fd = OpenEmpty(file);
  auto writer = std::make_unique<platform::posix::DiskWriter>(fd);
  std::size_t at = 0;
  for (auto _ : state) {
    if (at == kFileBytes) {
      state.PauseTiming();
      writer.reset();
      ::close(fd);
      fd = OpenEmpty(file);
      writer = std::make_unique<platform::posix::DiskWriter>(fd);
      at = 0;
      state.ResumeTiming();
    }
    std::size_t written = 0;
    writer->Write(block.data(), kBlock, &written);
    at += kBlock;
  }
  writer.reset();
  ::close(fd);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBlock));
}
BENCHMARK(BM_DiskWriterBlocks);

void BM_HostWriteBlocks(benchmark::State& state) {
  TempFile file;
  const std::vector<char> block(kBlock, 'x');
  int fd = OpenEmpty(file);
  std::size_t at = 0;
  for (auto _ : state) {
    if (at == kFileBytes) {
      state.PauseTiming();
      ::close(fd);
      fd = OpenEmpty(file);
      at = 0;
      state.ResumeTiming();
    }
    std::size_t written = 0;
    platform::posix::WriteBlock(fd, block.data(), kBlock, &written);
    at += kBlock;
  }
  ::close(fd);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBlock));
}
BENCHMARK(BM_HostWriteBlocks);

void BM_DiskReaderBlocks(benchmark::State& state) {
  TempFile file;
  FillFile(file);
  std::vector<char> block(kBlock);
  int fd = file.OpenForReading();
  auto reader = std::make_unique<platform::posix::DiskReader>(fd);
  for (auto _ : state) {
    std::size_t got = 0;
    reader->Read(block.data(), kBlock, &got);
    if (got == 0) {
      state.PauseTiming();
      ::close(fd);
      fd = file.OpenForReading();
      reader = std::make_unique<platform::posix::DiskReader>(fd);
      state.ResumeTiming();
    }
  }
  ::close(fd);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBlock));
}
BENCHMARK(BM_DiskReaderBlocks);

void BM_HostReadBlocks(benchmark::State& state) {
  TempFile file;
  FillFile(file);
  std::vector<char> block(kBlock);
  const int fd = file.OpenForReading();
  for (auto _ : state) {
    std::size_t got = 0;
    platform::posix::ReadBlock(fd, block.data(), kBlock, &got);
    if (got == 0) ::lseek(fd, 0, SEEK_SET);
  }
  ::close(fd);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBlock));
}
BENCHMARK(BM_HostReadBlocks);

}  // namespace
}  // namespace bench
