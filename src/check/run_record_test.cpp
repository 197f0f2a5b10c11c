#include "check/run_record.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "driver/program.h"
#include "filter/report_filter.h"
#include "platform/fake/fake_platform.h"

namespace check {
namespace {

using platform::Condition;
using platform::fake::FakePlatform;
using platform::fake::Op;

constexpr char kIn[] = "C:\\WORK\\IN.TXT";
constexpr char kOut[] = "C:\\WORK\\OUT.TXT";

// A report whose body lines all differ and vary in length, so that no line
// can be found whole in the output unless it was written whole.
std::string Report() {
  std::string report = " HEADING\r\n SECOND\r\n";
  for (int i = 0; i < 300; ++i) {
    report += "L" + std::to_string(10000 + i) +
              std::string(static_cast<std::size_t>(i * 7 % 23), 'a' + i % 26) +
              "xyz\r\n";
  }
  return report + "LAST LINE\r\n";
}

class Lines : public LineSink {
 public:
  void Line(const InputLine& line) override { lines.push_back(line); }
  void Note(const std::string&) override {}
  std::vector<InputLine> lines;
};

struct Planned {
  std::string name;
  std::function<void(FakePlatform&)> plan;
};

// The record says a line reached the output exactly when the output holds
// it whole, and counts the bytes the output holds, whatever fault the host
// meets on the way: a disk that fills at any byte, a write refused, a write
// that comes up short.
TEST(RunRecordTest, WhatItSaysWasWrittenIsWhatTheOutputHolds) {
  std::vector<Planned> plans = {{"no fault", [](FakePlatform&) {}}};
  for (const std::size_t free : {0, 1, 511, 512, 513, 700, 1500, 4000}) {
    plans.push_back({"disk full after " + std::to_string(free),
                     [free](FakePlatform& f) { f.SetDiskFree(free); }});
  }
  for (const int nth : {1, 2, 3, 5}) {
    plans.push_back(
        {"write " + std::to_string(nth) + " refused", [nth](FakePlatform& f) {
           f.FailCall(Op::kWrite, nth, Condition::kWriteFault);
         }});
    plans.push_back({"write " + std::to_string(nth) + " short",
                     [nth](FakePlatform& f) { f.ShortenWrite(nth, 100); }});
  }
  for (const Planned& planned : plans) {
    SCOPED_TRACE(planned.name);
    FakePlatform fake;
    fake.SetCommandTail("in.txt out.txt");
    fake.AddFile(kIn, Report());
    planned.plan(fake);
    Trace trace([](int) { return std::string(); }, nullptr);
    Lines lines;
    RunRecord record(trace, &lines);
    {
      driver::Program program(fake);
      program.SetRunObserver(&record);
      program.Run();
    }
    record.Finish();
    const std::string output = fake.Contents(kOut);
    EXPECT_EQ(record.output().bytes_written, output.size());
    std::uint64_t written = 0;
    for (const InputLine& line : lines.lines) {
      if (!line.given) continue;
      const std::string text = line.head.substr(0, line.head.size() - 2);
      const std::string shown =
          (line.trimmed ? text.substr(0, text.size() - 3) : text) + "\r\n";
      const std::size_t at = output.find(shown);
      const bool whole =
          at != std::string::npos && (at == 0 || output[at - 1] == '\n');
      EXPECT_EQ(line.written, whole) << "line " << line.number;
      written += line.written;
    }
    EXPECT_EQ(record.output().lines_written, written);
    if (planned.name == "no fault") {
      EXPECT_EQ(written, 300u);
    }
    if (planned.name == "disk full after 1500") {
      EXPECT_GT(written, 0u);
      EXPECT_LT(written, 299u);
    }
  }
}

// What the run read of its input counts its lines as the reader takes
// them: a line too long for a string whose read took it whole is one line,
// and the next read takes the next.
TEST(RunRecordTest, TheInputsLinesAreTheReadersAlsoAfterAFailedRead) {
  FakePlatform fake;
  fake.SetCommandTail("in.txt out.txt");
  fake.AddFile(kIn, " H\r\n" + std::string(32768, 'L') + "\r\nAB\r\nCD\r\n");
  Trace trace([](int) { return std::string(); }, nullptr);
  RunRecord record(trace, nullptr);
  {
    driver::Program program(fake);
    program.SetRunObserver(&record);
    program.Run();
  }
  record.Finish();
  const InputFacts facts = record.input().Facts();
  EXPECT_EQ(facts.lines, 3u);
  EXPECT_EQ(facts.long_line, 2u);
  EXPECT_EQ(facts.cr_lf, 3u);
}

}  // namespace
}  // namespace check
