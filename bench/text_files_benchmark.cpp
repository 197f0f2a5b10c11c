// The text-file services and the console stream on a machine in memory:
// reading lines (the end-of-file test, taking characters, gathering), writing
// lines (the byte step and write-out), and the console stream's byte step.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/byte_scan.h"
#include "memory_platform.h"
#include "textio/console/console.h"
#include "textio/console/console_stream.h"
#include "textio/files/text_files.h"

namespace bench {
namespace {

constexpr std::size_t kInputBytes = 1 << 20;

std::vector<std::string> Lines(std::size_t size_bytes) {
  std::vector<std::string> lines;
  const std::string text = ReportLines(size_bytes);
  std::size_t from = 0;
  while (from < text.size()) {
    const std::size_t end = text.find("\r\n", from);
    lines.push_back(text.substr(from, end - from));
    from = end + 2;
  }
  return lines;
}

// A line of the report as the body pass reads it: the end-of-file test, then
// the read statement.
void BM_ReadLine(benchmark::State& state) {
  MemoryPlatform host(ReportLines(kInputBytes));
  textio::Console console(host);
  console.StartUp();
  textio::TextFiles files(host, console);
  files.Open("IN.TXT", 1, textio::FileMode::kInput);
  std::string line;
  std::size_t bytes = 0;
  for (auto _ : state) {
    if (files.EndOfFile(1) != 0) {
      files.Close(1);
      files.Open("IN.TXT", 1, textio::FileMode::kInput);
    }
    files.SelectForReading(1);
    files.ReadLine(line);
    bytes += line.size() + 2;
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_ReadLine);

// Runs `line_statement` on the report's lines in turn, one per iteration.
template <typename Statement>
void OverLines(benchmark::State& state, Statement line_statement) {
  const std::vector<std::string> lines = Lines(kInputBytes);
  std::size_t i = 0;
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string& line = lines[i++ % lines.size()];
    line_statement(line);
    bytes += line.size() + 2;
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

// A write statement to a disk file: the byte step and, every 512 bytes, the
// write-out.
void BM_WriteLine(benchmark::State& state) {
  MemoryPlatform host;
  textio::Console console(host);
  console.StartUp();
  textio::TextFiles files(host, console);
  files.Open("OUT.TXT", 2, textio::FileMode::kOutput);
  OverLines(state, [&](const std::string& line) {
    files.SelectForWriting(2);
    files.WriteLine(line);
  });
}
BENCHMARK(BM_WriteLine);

// A console line on the redirected stream: the text, then its end of line.
void BM_ConsoleStreamLine(benchmark::State& state) {
  MemoryPlatform host;
  textio::ConsoleStream stream(host, 80);
  OverLines(state, [&](const std::string& line) {
    stream.Put(line);
    stream.Put("\r");
  });
}
BENCHMARK(BM_ConsoleStreamLine);

// The scan alone, over the lines of a 512-byte block.
void BM_FindLineEnds(benchmark::State& state) {
  const std::string block = ReportLines(kInputBytes).substr(0, 512);
  constexpr core::ByteSet kStops{'\r', '\0', 0x1A};
  for (auto _ : state) {
    std::size_t from = 0;
    while (from < block.size()) {
      from +=
          core::FindFirstOf(block.data() + from, block.size() - from, kStops) +
          1;
    }
    benchmark::DoNotOptimize(from);
  }
  state.SetBytesProcessed(
      static_cast<std::int64_t>(state.iterations() * block.size()));
}
BENCHMARK(BM_FindLineEnds);

}  // namespace
}  // namespace bench
