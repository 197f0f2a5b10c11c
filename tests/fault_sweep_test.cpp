// The fault sweep: a small run in which each host call the program makes
// fails once in turn, by an injector preloaded into the program. A call
// interrupted by a signal, or one that would block, must change nothing at
// all; any other failure may end the run early, but never leaves the output
// file with bytes the run would not have written, never touches the input,
// and never leaves a stray file or disk space reserved behind. A write of
// the output that fails once ends the run exactly as a failing block write
// would.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "drovalin_runner.h"

namespace e2e {
namespace {

constexpr std::size_t kBlock = 512;
const std::string kHeading = " REPORT\r\n HEAD 2\r\n";

// Heading lines, then body lines: the first of three characters, so that
// the empty line a failed opening of the input writes is the clean run's
// first; about 70 KB in all, so that the input takes two reads ahead and the
// output more than one delivery.
std::string Input() {
  std::string text = kHeading + "XYZ\r\n";
  for (int i = 0; i < 1200; ++i) {
    std::string line = "L" + std::to_string(100000 + i);
    line.append(static_cast<std::size_t>(10 * ((i * 7) % 9 + 1)), 'a' + i % 26);
    text += line + "\r\n";
  }
  return text;
}

struct Scenario {
  std::string name;
  std::string old_output;  // the output file before the run; "" for none
};

const std::vector<Scenario>& Scenarios() {
  static const std::vector<Scenario> scenarios = {
      {"NewOutput", ""},
      {"OldOutputLonger", std::string(120000, 'O')},
  };
  return scenarios;
}

struct Fault {
  const char* name;
  int error;
  bool harmless;  // the run must be byte for byte the clean one
};

void PrintTo(const Scenario& s, std::ostream* out) { *out << s.name; }
void PrintTo(const Fault& f, std::ostream* out) { *out << f.name; }

const Fault kFaults[] = {
    {"EINTR", EINTR, true},
    {"EAGAIN", EAGAIN, true},
    {"EIO", EIO, false},
    {"ENOSPC", ENOSPC, false},
};

struct Outcome {
  RunResult run;
  std::map<std::string, std::string> files;
  bool has_output = false;
  long allocated_bytes = 0;  // of the output file
  long block_size = 0;
};

// One call the injector saw: "write 4 512" is a write of 512 bytes to
// descriptor 4.
struct Call {
  std::string line;
  std::string name;
  int fd = -1;
  long size = -1;  // of a write
  bool Writes(int to) const { return name == "write" && fd == to; }
};

std::vector<Call> ReadCalls(const std::string& path) {
  std::ifstream in(path);
  std::vector<Call> calls;
  for (std::string line; std::getline(in, line);) {
    Call call;
    call.line = line;
    std::istringstream words(line);
    words >> call.name >> call.fd >> call.size;
    calls.push_back(call);
  }
  return calls;
}

// One run with the call `fault_at` failing with `error` (0: none). With
// `trace`, the injector lists the calls made into that file.
Outcome RunWithFault(const Scenario& scenario, long fault_at, int error,
                     const std::string& trace = "") {
  TempDir dir;
  dir.Write("in.txt", Input());
  if (!scenario.old_output.empty()) dir.Write("out.txt", scenario.old_output);
  RunOptions options;
  // The injector needs the dynamic loader: the program linked dynamically.
  options.binary = DROVALIN_DYNAMIC_BINARY;
  options.in_child = [&] {
    ::setenv("LD_PRELOAD", FAULT_SHIM, 1);
    ::setenv("FAULT_AT", std::to_string(fault_at).c_str(), 1);
    ::setenv("FAULT_ERRNO", std::to_string(error).c_str(), 1);
    if (!trace.empty()) ::setenv("FAULT_TRACE", trace.c_str(), 1);
    // Under the sanitizers the injector comes before their runtime.
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string more = std::string(asan ? asan : "") +
                             (asan && *asan ? ":" : "") +
                             "verify_asan_link_order=0";
    ::setenv("ASAN_OPTIONS", more.c_str(), 1);
  };
  Outcome outcome;
  outcome.run = RunDrovalin(dir.path(), {"in.txt", "out.txt"}, options);
  outcome.files = dir.Files();
  struct stat st;
  if (::stat((dir.path() + "/out.txt").c_str(), &st) == 0) {
    outcome.has_output = true;
    outcome.allocated_bytes = static_cast<long>(st.st_blocks) * 512;
    outcome.block_size = static_cast<long>(st.st_blksize);
  }
  return outcome;
}

bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// The text less its last line (CR LF ended, or unended).
std::string AllButLastLine(const std::string& text) {
  if (text.empty()) return text;
  const std::size_t end = text.rfind("\r\n", text.size() - 3);
  return end == std::string::npos || text.size() < 3 ? ""
                                                     : text.substr(0, end + 2);
}

class FaultSweepTest
    : public testing::TestWithParam<std::tuple<Scenario, Fault>> {};

TEST_P(FaultSweepTest, EveryCallFailingOnce) {
  const auto& [scenario, fault] = GetParam();
  TempDir traces;
  const std::string trace_path = traces.path() + "/trace";
  const Outcome clean = RunWithFault(scenario, 0, 0, trace_path);
  const std::vector<Call> calls = ReadCalls(trace_path);
  // The output's descriptor: the one the run writes besides the console.
  int out_fd = -1;
  for (const Call& c : calls) {
    if (c.name == "write" && c.fd != 1) out_fd = c.fd;
  }
  ASSERT_GE(out_fd, 0) << "the injector saw no write of the output";
  ASSERT_EQ(clean.run.status, 0);
  ASSERT_GT(calls.size(), 20u) << "the injector saw no calls";
  const std::string& clean_out = clean.files.at("out.txt");
  const std::string& clean_console = clean.run.out;
  ASSERT_GT(clean_out.size(), 64u * 1024);

  for (std::size_t i = 0; i < calls.size(); ++i) {
    SCOPED_TRACE("call " + std::to_string(i + 1) + ", " + calls[i].line +
                 ", fails with " + fault.name);
    const Outcome o =
        RunWithFault(scenario, static_cast<long>(i + 1), fault.error);
    ASSERT_EQ(o.run.signal, 0);
    EXPECT_EQ(o.run.status, 0);
    EXPECT_EQ(o.files.at("in.txt"), Input());
    for (const auto& [name, bytes] : o.files) {
      EXPECT_TRUE(name == "in.txt" || name == "out.txt") << "stray " << name;
    }
    if (o.has_output) {
      // Nothing reserved beyond the file's own last block.
      const long size = static_cast<long>(o.files.at("out.txt").size());
      const long blocks = (size + o.block_size - 1) / o.block_size;
      EXPECT_LE(o.allocated_bytes, blocks * o.block_size);
    }
    if (fault.harmless) {
      EXPECT_TRUE(o.has_output);
      if (o.has_output) {
        EXPECT_TRUE(o.files.at("out.txt") == clean_out);
      }
      EXPECT_TRUE(o.run.out == clean_console);
      continue;
    }
    const bool console_write = calls[i].Writes(1);
    if (console_write) {
      // A console write that fails loses its bytes and nothing else.
      EXPECT_TRUE(o.files.at("out.txt") == clean_out);
      std::size_t kept = 0;
      while (kept < o.run.out.size() && o.run.out[kept] == clean_console[kept])
        ++kept;
      EXPECT_LT(o.run.out.size(), clean_console.size());
      EXPECT_TRUE(clean_console.compare(
                      clean_console.size() - (o.run.out.size() - kept),
                      std::string::npos, o.run.out, kept) == 0)
          << "the console is the clean one less one piece";
      continue;
    }
    // Every line the console shows but the last is the clean run's: a
    // failing end-of-file test leads into the body, so the last may be the
    // input's last line, which the clean run drops.
    EXPECT_TRUE(StartsWith(clean_console, AllButLastLine(o.run.out)));
    if (!o.has_output) continue;
    // What the run wrote, over what is left of the old contents (a byte the
    // run never writes): a failed opening or cut leaves them.
    const std::string& file = o.files.at("out.txt");
    const std::string& old = scenario.old_output;
    std::size_t written = file.size();
    if (file.size() == old.size()) {
      while (written > 0 && file[written - 1] == old[written - 1]) --written;
    }
    const std::string out = file.substr(0, written);
    EXPECT_TRUE(StartsWith(clean_out, AllButLastLine(out)));
    // A run cut short by a write keeps whole 512-byte blocks; one cut short
    // by a read writes whole lines.
    EXPECT_TRUE(out.size() % kBlock == 0 || out.ends_with("\r\n"))
        << out.size();
    // The console is never behind the file: each line written was shown.
    const std::string shown = StartsWith(o.run.out, kHeading)
                                  ? o.run.out.substr(kHeading.size())
                                  : o.run.out;
    EXPECT_TRUE(StartsWith(shown, out) || StartsWith(out, shown))
        << "file " << out.size() << " bytes, console " << shown.size();
    EXPECT_GE(shown.size() + 128, out.size());
    if (calls[i].Writes(out_fd)) {
      // A write of the output that fails leaves what writing block by block
      // leaves when the block after the file's last fails: the console shows
      // the lines up to the one whose byte made that block go out, or every
      // line when that was the close's.
      EXPECT_EQ(out.size() % kBlock, 0u);
      const std::size_t trigger = out.size() + kBlock;
      const std::string expected =
          trigger < clean_out.size()
              ? kHeading +
                    clean_out.substr(0, clean_out.find('\n', trigger) + 1)
              : clean_console;
      EXPECT_EQ(o.run.out.size(), expected.size());
      EXPECT_TRUE(o.run.out == expected);
      // And the file keeps what the writes before the failing one
      // delivered, and at most what the failing one carried, offered again.
      std::size_t delivered = 0;
      for (std::size_t j = 0; j < i; ++j) {
        if (calls[j].Writes(out_fd)) {
          delivered += static_cast<std::size_t>(calls[j].size);
        }
      }
      EXPECT_GE(out.size(), delivered) << "bytes delivered before are lost";
      EXPECT_LE(out.size(), delivered + static_cast<std::size_t>(calls[i].size))
          << "more than the failing write carried";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    , FaultSweepTest,
    testing::Combine(testing::ValuesIn(Scenarios()),
                     testing::ValuesIn(kFaults)),
    [](const testing::TestParamInfo<FaultSweepTest::ParamType>& param) {
      return std::get<0>(param.param).name + std::get<1>(param.param).name;
    });

}  // namespace
}  // namespace e2e
