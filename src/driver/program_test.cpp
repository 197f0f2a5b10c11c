#include "driver/program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/fake/fake_platform.h"

namespace driver {
namespace {

using platform::Condition;
using platform::fake::Op;

constexpr char kIn[] = "C:\\WORK\\IN.TXT";
constexpr char kOut[] = "C:\\WORK\\OUT.TXT";
const std::string kUsage =
    "You forgot to specify the files to use\r\n"
    "The format is DROVALIN infile outfile\r\n";

struct Outcome {
  std::string console;
  std::optional<std::string> output;  // absent: no output file
  std::string input_after;
  int status;
};

Outcome RunOn(platform::fake::FakePlatform& fake) {
  Program program(fake);
  const int status = program.Run();
  EXPECT_TRUE(fake.terminated());
  EXPECT_EQ(fake.open_handles(), 0);
  std::optional<std::string> output;
  if (fake.Exists(kOut)) output = fake.Contents(kOut);
  return Outcome{fake.Stdout(), output, fake.Contents(kIn), status};
}

TEST(ProgramTest, Runs) {
  struct Case {
    std::string name;
    std::string tail;
    std::optional<std::string> input;  // absent: no input file
    std::string console;
    std::optional<std::string> output;
    std::optional<std::string> old_output = {};  // the output file before
    bool old_output_read_only = false;
    int failing_read = 0;  // the nth read of the host fails (0: none)
  };
  const std::vector<Case> cases = {
      {"no tail", "", "AB\r\n", kUsage, std::nullopt},
      {"blanks only", " \t  \t", "AB\r\n", kUsage, std::nullopt},
      {"heading and body", "in.txt out.txt",
       " H\r\nABCDEF\r\nGHIJKL\r\nMNOPQR\r\n", " H\r\nABC\r\nGHI\r\n",
       "ABC\r\nGHI\r\n"},
      {"extra blanks and a third name", "  in.txt\t\t out.txt  third",
       " H\r\nABCDEF\r\nGHIJKL\r\n", " H\r\nABC\r\n", "ABC\r\n"},
      {"empty input", "in.txt out.txt", "", "", ""},
      {"heading only", "in.txt out.txt", " A\r\n B\r\n", " A\r\n B\r\n", ""},
      {"first body line is the last", "in.txt out.txt", " H\r\nABCDEF\r\n",
       " H\r\n", ""},
      {"three characters", "in.txt out.txt", "XYZ\r\nNEXT\r\n", "\r\n", "\r\n"},
      {"short line stops the pass", "in.txt out.txt",
       "ABCDEF\r\nAB\r\nGHIJKL\r\nMNOPQR\r\n", "ABC\r\nAB\r\n",
       "ABC\r\nAB\r\n"},
      {"tab is not a heading", "in.txt out.txt", "\tABCD\r\nEFGHIJ\r\nX\r\n",
       "\tA\r\nEFG\r\n", "\tA\r\nEFG\r\n"},
      {"empty line ends the heading", "in.txt out.txt",
       " H\r\n\r\nABCDEF\r\nGHIJKL\r\n", " H\r\n\r\n", "\r\n"},
      {"last line without line end", "in.txt out.txt", "ABCDEF\r\nGHIJKL",
       "ABC\r\n", "ABC\r\n"},
      {"last line ended by 1Ah", "in.txt out.txt", "ABCDEF\r\nGHIJKL\x1a",
       "ABC\r\n", "ABC\r\n"},
      {"missing input", "in.txt out.txt", std::nullopt, "\r\n", "\r\n"},
      {"one name", "in.txt", "HEADER1\r\nL2\r\nL3\r\n", "HEAD\r\n",
       std::nullopt},
      {"same file twice", "in.txt IN.TXT", "ABCDEF\r\nGHIJKL\r\n", "ABC\r\n",
       std::nullopt},
      {"an existing output is replaced", "in.txt out.txt", " H\r\n", " H\r\n",
       "", std::string(5000, 'o')},
      // Refused: the heading pass reads one line and leaves; the body pass
      // trims and shows it, and the write fails.
      {"a read-only output is left as it was", "in.txt out.txt",
       "ABCDEF\r\nGHIJKL\r\nMNOPQR\r\n", "ABC\r\n", "old", "old", true},
      // A failing end-of-file test at the head of a loop leads into its
      // body: the heading pass's read runs, then the pass leaves, and the
      // body pass shows and writes the line in hand, untrimmed...
      {"failing loop head of the heading pass", "in.txt out.txt",
       " H\r\nABCDEF\r\nGHIJKL\r\n", " H\r\n", " H\r\n", std::nullopt, false,
       1},
      // ... and the body pass trims the line in hand.
      {"failing loop head of the body pass", "in.txt out.txt",
       "ABCDEF\r\nGHIJKL\r\n", "ABC\r\nGHI\r\n", "ABC\r\nGHI\r\n", std::nullopt,
       false, 2},
  };
  // Over a machine that copies the bytes of disk files, and over one that
  // hands them over in its own memory, as the Linux host does.
  for (const bool in_place : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name + (in_place ? ", read and written in place" : ""));
      platform::fake::FakePlatform fake;
      fake.OfferInPlace(in_place);
      fake.SetCommandTail(c.tail);
      if (c.input) fake.AddFile(kIn, *c.input);
      if (c.old_output)
        fake.AddFile(kOut, *c.old_output, c.old_output_read_only);
      if (c.failing_read != 0) {
        fake.FailCall(Op::kRead, c.failing_read, Condition::kHardwareFailure);
      }
      const Outcome run = RunOn(fake);
      EXPECT_EQ(run.console, c.console);
      EXPECT_EQ(run.output, c.output);
      EXPECT_EQ(run.input_after, c.input.value_or(""));
      EXPECT_EQ(run.status, 0);
    }
  }
}

// The names are "A,B" and "C": a file name cannot hold a comma, so the
// input is refused (neither A nor B is read) and C gets the one empty line.
TEST(ProgramTest, CommaBelongsToTheName) {
  platform::fake::FakePlatform fake;
  fake.SetCommandTail("a,b c");
  fake.AddFile("C:\\WORK\\A", "ABCDEF\r\nX\r\n");
  fake.AddFile("C:\\WORK\\B", "ABCDEF\r\nX\r\n");
  RunOn(fake);
  EXPECT_EQ(fake.Contents("C:\\WORK\\C"), "\r\n");
  EXPECT_EQ(fake.Contents("C:\\WORK\\B"), "ABCDEF\r\nX\r\n");
  EXPECT_TRUE(fake.CallsOf(Op::kRead).empty());
}

TEST(ProgramTest, FullDiskMidRunEndsTheBodyAfterOneMoreRead) {
  platform::fake::FakePlatform fake;
  fake.SetCommandTail("in.txt out.txt");
  std::string input;
  for (int i = 0; i < 200; ++i)
    input += "LINE" + std::to_string(1000 + i) + "...\r\n";
  fake.AddFile(kIn, input);
  fake.SetDiskFree(700);
  const Outcome run = RunOn(fake);
  // 10 bytes a written line: the write-out of the second block, at the
  // 1025th byte, in the 103rd line, comes up short; that line was shown,
  // nothing after it.
  std::string shown;
  for (int i = 0; i < 103; ++i)
    shown += "LINE" + std::to_string(1000 + i) + "\r\n";
  EXPECT_EQ(run.console, shown);
  EXPECT_EQ(run.output, shown.substr(0, 700));
}

TEST(ProgramTest, UnhandledFailureReport) {
  for (const bool at_console : {false, true}) {
    SCOPED_TRACE(at_console);
    platform::fake::FakePlatform fake;
    fake.SetCommandTail("in.txt out.txt");
    fake.SetStdinConsole(at_console);
    fake.SetStdoutConsole(at_console);
    fake.AddFile(kIn, " H\r\nABCDEF\r\nGHIJKL\r\n");
    // The second read is the one of the heading pass's second line.
    fake.OnCall(Op::kRead, 1,
                [] { throw core::InternalFailure{"String space corrupt"}; });
    const Outcome run = RunOn(fake);
    std::string expected =
        "\r\nString space corrupt in line 0 of module DROVALIN at address "
        "0003:0001\r\n";
    if (at_console) expected += "\r\nHit any key to return to system\r\n";
    EXPECT_EQ(run.console, expected);
    EXPECT_EQ(fake.key_waits(), at_console ? 1 : 0);
    EXPECT_EQ(run.output, "");  // closed at the end
    EXPECT_EQ(run.status, 0);
  }
}

// The trap as the program wires it: a failure leaves no file selected.
TEST(ProgramTest, FailureLeavesNoFileSelected) {
  platform::fake::FakePlatform fake;
  textio::Console console(fake);
  textio::TextFiles files(fake, console);
  core::ErrorTrap trap([&] { files.DropCurrentFile(); });
  console.StartUp();
  trap.Install([] {});
  fake.AddFile(kOut, "");
  files.Open("OUT.TXT", 2, textio::FileMode::kOutput);
  trap.Do(core::Where{&kMainSequence, 4}, [&] {
    files.SelectForWriting(2);
    throw core::RuntimeError(core::kDeviceIoError);
  });
  files.WriteLine("shown");
  files.Close(2);
  EXPECT_EQ(fake.Stdout(), "shown\r\n");
  EXPECT_EQ(fake.Contents(kOut), "");
}

// The failures of a run with a missing input, as an observer of the program
// sees them: each with its statement's address.
TEST(ProgramTest, ObserverSeesTheRunsTrappedFailures) {
  class Recorder : public core::FailureObserver {
   public:
    void OnTrapped(const core::TrappedFailure& f) override {
      seen.push_back(std::to_string(f.number) + " " + std::string(f.message) +
                     " at " + f.where.procedure->name + " " +
                     core::AddressOf(f.where));
    }
    std::vector<std::string> seen;
  };
  platform::fake::FakePlatform fake;
  fake.SetCommandTail("in.txt out.txt");
  Recorder recorder;
  Program program(fake);
  program.SetObserver(&recorder);
  EXPECT_EQ(program.Run(), 0);
  EXPECT_EQ(recorder.seen,
            (std::vector<std::string>{
                "53 File not found at main sequence 0001:0007",
                "52 Bad file name or number at HeaderPass 0003:0001",
                "52 Bad file name or number at HeaderPass 0003:0002",
                "52 Bad file name or number at BodyPass 0004:0001",
                "5 Illegal function call at BodyPass 0004:0002",
                "52 Bad file name or number at BodyPass 0004:0005",
            }));
  EXPECT_EQ(fake.Stdout(), "\r\n");
}

// Everything a run tells its observer, as a log of one line an event.
class RunLog : public core::RunObserver {
 public:
  void OnStatement(core::Where w, std::uint64_t input_offset) override {
    Add(std::string(w.procedure->name) + " " + std::to_string(w.statement) +
        (input_offset > 0 ? " @" + std::to_string(input_offset) : ""));
  }
  void OnTrapped(const core::TrappedFailure& f) override {
    Add("  failure " + std::to_string(f.number));
  }
  void OnBytesRead(int n, std::uint64_t offset, std::string_view b) override {
    Add("  file " + std::to_string(n) + " got " + std::to_string(b.size()) +
        " at " + std::to_string(offset));
  }
  void OnEndOfData(int n, std::uint64_t offset, bool mark) override {
    Add("  file " + std::to_string(n) + " ends at " + std::to_string(offset) +
        (mark ? " at a 1Ah" : ""));
  }
  void OnLineTaken(const core::LineTaken& t) override {
    static constexpr const char* kEnds[] = {"none", "CR", "CR LF"};
    Add("  file " + std::to_string(t.file_number) + " line " +
        std::to_string(t.begin) + "-" + std::to_string(t.end) + " \"" +
        std::string(t.text) + "\" " + kEnds[static_cast<int>(t.line_end)] +
        (t.complete ? "" : " failed"));
  }
  void OnLineGiven(int n, std::uint64_t begin, std::uint64_t end) override {
    Add("  file " + std::to_string(n) + " given " + std::to_string(begin) +
        "-" + std::to_string(end));
  }
  void OnWriteOut(const core::WriteOut& w) override {
    Add("  file " + std::to_string(w.file_number) + " out " +
        std::to_string(w.offset) + "+" + std::to_string(w.asked) + " took " +
        std::to_string(w.taken) + (w.refused ? " refused" : ""));
  }
  std::vector<std::string> lines;

 private:
  void Add(std::string line) { lines.push_back(std::move(line)); }
};

// The observer hears each statement as it begins, with where the input's
// reader stands (shown after @ once it has moved), and, from the code that
// does it, each block read, each line taken with where it lies and how it
// ended, each line given to the output, and each write-out with what the
// host took: here a disk that is full after 520 bytes.
TEST(ProgramTest, RunObserverHearsTheRunFromTheCodeThatMakesIt) {
  platform::fake::FakePlatform fake;
  fake.SetCommandTail("in.txt out.txt");
  const std::string body(300, 'B');
  fake.AddFile(kIn, " H\r\n" + body + "xyz\r\n" + body + "xyz\rLAST\x1A");
  fake.SetDiskFree(520);
  RunLog log;
  Program program(fake);
  program.SetRunObserver(&log);
  EXPECT_EQ(program.Run(), 0);
  ASSERT_GE(log.lines.size(), 4u);
  EXPECT_EQ(
      std::vector<std::string>(log.lines.begin(), log.lines.begin() + 4),
      (std::vector<std::string>{"main sequence 1", "main sequence 2",
                                "SplitCommandTail 4", "SplitCommandTail 7"}));
  log.lines.erase(
      log.lines.begin(),
      std::find(log.lines.begin(), log.lines.end(), "main sequence 7"));
  EXPECT_EQ(log.lines, (std::vector<std::string>{
                           "main sequence 7",
                           "main sequence 8",
                           "main sequence 9",
                           "HeaderPass 1",
                           "  file 1 got 512 at 0",
                           "HeaderPass 2",
                           "  file 1 line 0-4 \" H\" CR LF",
                           "HeaderPass 4 @4",
                           "HeaderPass 5 @4",
                           "HeaderPass 1 @4",
                           "HeaderPass 2 @4",
                           "  file 1 line 4-309 \"" + body + "xyz\" CR LF",
                           "HeaderPass 4 @309",
                           "main sequence 10 @309",
                           "BodyPass 1 @309",
                           "BodyPass 2 @309",
                           "BodyPass 3 @309",
                           "BodyPass 4 @309",
                           "  file 2 given 0-302",
                           "BodyPass 5 @309",
                           "  file 1 got 106 at 512",
                           "  file 1 line 309-613 \"" + body + "xyz\" CR",
                           "BodyPass 1 @613",
                           "BodyPass 2 @613",
                           "BodyPass 3 @613",
                           "BodyPass 4 @613",
                           "  file 2 out 0+512 took 512",
                           "  file 2 given 302-604",
                           "BodyPass 5 @613",
                           "  file 1 ends at 617 at a 1Ah",
                           "  file 1 line 613-617 \"LAST\" none",
                           "BodyPass 1 @617",
                           "main sequence 11 @617",
                           "main sequence 12",
                           "  file 2 out 512+92 took 8",
                           "  failure 61",
                           "main sequence 13",
                       }));
}

}  // namespace
}  // namespace driver
