/*
 * Checks the text-file services against a fake host that holds the files in memory and records
 * each call made to it. The tests open a file by its short name, act through the file number, and
 * then compare three things: the lines or error delivered, the contents the fake holds, and the
 * number and size of the host calls. By default input goes under number 1 and output under number
 * 2. ErrorOf gives the number of the error raised, or 0 when nothing was raised. Buffering and
 * truncation show only in the recorded calls and in contents looked at before the close, so the
 * order of steps within a test matters.
 */
#include "textio/files/text_files.h"

#include <gtest/gtest.h>

#include "test_support/text_files_fixture.h"

namespace textio {
namespace {

using platform::Condition;
using platform::fake::Op;
using test_support::ErrorOf;

// The full names that IN.TXT and OUT.TXT resolve to; files are opened by the short form, but the
// fake is filled and inspected by the full one.
constexpr char kIn[] = "C:\\WORK\\IN.TXT";
constexpr char kOut[] = "C:\\WORK\\OUT.TXT";

class ReadingTest : public test_support::TextFilesBothWaysTest {};
class WritingTest : public test_support::TextFilesBothWaysTest {};
class OpeningTest : public test_support::TextFilesTest {};
INSTANTIATE_BOTH_WAYS(ReadingTest);
INSTANTIATE_BOTH_WAYS(WritingTest);

// The lines successive reads deliver while the end-of-file test gives 0.
TEST_P(ReadingTest, LinesOfADiskFile) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  };
  // A CR ends a line and takes an LF right after it along. A CR right after an LF is ordinary
  // text, so "AB\n\r\rCD" keeps its first CR and ends at the second. 00h is dropped and 1Ah ends
  // the data. Strings holding 00h need an explicit length, and "AB\x1a" is split from "CD" because
  // the hex escape would otherwise swallow the letters.
  const std::vector<Case> cases = {
      {"", {}},
      {"\x1a", {}},
      {"AB", {"AB"}},
      {"AB\r\n", {"AB"}},
      {"AB\r\nCD", {"AB", "CD"}},
      {"AB\rCD\r\n", {"AB", "CD"}},
      {"AB\nCD\r\n", {"AB\nCD"}},
      {"AB\n\rCD\r\n", {"AB\n\rCD"}},
      {"AB\n\r\rCD", {"AB\n\r", "CD"}},
      {"AB\r\r\nCD", {"AB", "", "CD"}},
      {std::string("A\0B\r\n", 5), {"AB"}},
      {"AB\x1a"
       "CD\r\n",
       {"AB"}},
      {"AB\r\n\x1a\r\n", {"AB"}},
      {"\r\n", {""}},
      {"\n", {"\n"}},
      {"\n\r\n", {"\n\r\n"}},
      {"AB\r\n\n", {"AB", "\n"}},
      // A dropped 00h is still the character taken before the CR.
      {std::string("A\n\0\rB", 5), {"A\n", "B"}},
  };
  // Each case opens under number 1 again, so the close at the end is needed: without it the next
  // opening would fail with kFileAlreadyOpen.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    fake_.AddFile(kIn, c.bytes);
    OpenInput("IN.TXT");
    EXPECT_EQ(ReadAll(), c.lines);
    files_.Close(1);
  }
}

TEST_P(ReadingTest, ReadingPastTheEndFailsAndKeepsTheVariable) {
  fake_.AddFile(kIn, "AB");
  OpenInput("IN.TXT");
  EXPECT_EQ(ReadLine(), "AB");
  EXPECT_EQ(files_.EndOfFile(1), -1);
  // The selection stays outside ErrorOf because it must succeed even at the end of the data; only
  // the read may fail. The line is gathered apart from the variable, which therefore still holds
  // its old value.
  std::string line = "kept";
  files_.SelectForReading(1);
  EXPECT_EQ(ErrorOf([&] { files_.ReadLine(line); }), core::kInputPastEndOfFile);
  EXPECT_EQ(line, "kept");
}

TEST_P(ReadingTest, EmptyFileFailsARead) {
  fake_.AddFile(kIn, "");
  OpenInput("IN.TXT");
  EXPECT_EQ(ErrorOf([&] { ReadLine(); }), core::kInputPastEndOfFile);
}

TEST_P(ReadingTest, BytesAfterTheFirst1AhAreNeverRead) {
  // The 2,001 bytes would fill four blocks, yet two end tests may cost one read between them: the
  // 1Ah is in the first block, and the second test has to be answered without asking the host
  // again.
  fake_.AddFile(kIn, "\x1a" + std::string(2000, 'x'));
  OpenInput("IN.TXT");
  EXPECT_EQ(files_.EndOfFile(1), -1);
  EXPECT_EQ(files_.EndOfFile(1), -1);
  EXPECT_EQ(fake_.CallsOf(Op::kRead).size(), 1u);
}

TEST_P(ReadingTest, ReadsInBlocksAndTheEndTestCostsNoExtraPass) {
  // With the CR LF the file has 1,036 bytes: reads of 512, 512 and 12 bytes, then an empty one
  // that shows the end. Each read still asks for a whole block, and a repeated end test adds none.
  const std::string line(kBlockSize * 2 + 10, 'x');
  fake_.AddFile(kIn, line + "\r\n");
  OpenInput("IN.TXT");
  EXPECT_EQ(ReadAll(), std::vector<std::string>{line});
  const auto reads = fake_.CallsOf(Op::kRead);
  ASSERT_EQ(reads.size(), 4u);  // three blocks with data, one empty
  for (const auto& r : reads) EXPECT_EQ(r.size, kBlockSize);
  EXPECT_EQ(files_.EndOfFile(1), -1);
  EXPECT_EQ(fake_.CallsOf(Op::kRead).size(), 4u);
}

TEST_P(ReadingTest, LongestLineAndOneByteMore) {
  // The longer line has 32,768 bytes, one over the limit. That is 128 full pieces of 255 and a
  // rest of 128 bytes, so it is gathered to its end and refused only by the length check before
  // the assignment.
  const std::string longest(32767, 'L');
  fake_.AddFile(kIn, longest + "\r\n" + longest + "M\r\nNEXT\r\n");
  OpenInput("IN.TXT");
  EXPECT_EQ(ReadLine(), longest);
  std::string line = "kept";
  files_.SelectForReading(1);
  EXPECT_EQ(ErrorOf([&] { files_.ReadLine(line); }), core::kOutOfStringSpace);
  EXPECT_EQ(line, "kept");
  // The failed line was taken whole, its line end too.
  EXPECT_EQ(ReadLine(), "NEXT");
}

TEST_P(ReadingTest, AnOverlongLineFailsAtTheJoinOfItsPieces) {
  // Lines are joined in pieces of 255: the 129th piece passes 32,767 bytes
  // and fails as soon as it is complete.
  constexpr std::size_t kFailsAt = 129 * 255;
  // 128 pieces make 32,640 bytes, still within the limit; 129 make 32,895. The failure comes
  // before REST is taken, so the next read starts there instead of at a new line.
  fake_.AddFile(kIn, std::string(kFailsAt, 'L') + "REST\r\n");
  OpenInput("IN.TXT");
  EXPECT_EQ(ErrorOf([&] { ReadLine(); }), core::kOutOfStringSpace);
  EXPECT_EQ(ReadLine(), "REST");
}

TEST_P(ReadingTest, CharacterDeviceDeliversByteByByteAnd1AhIsOrdinary) {
  // A character device gets a one-byte buffer at opening, hence reads of size 1, and is put into
  // raw mode once, not once a read.
  fake_.AddCharacterDevice("C:\\WORK\\TTY", "AB\x1a\r\nC");
  OpenInput("TTY");
  EXPECT_EQ(ReadAll(), (std::vector<std::string>{"AB\x1a", "C"}));
  for (const auto& r : fake_.CallsOf(Op::kRead)) EXPECT_EQ(r.size, 1u);
  EXPECT_EQ(fake_.CallsOf(Op::kRawMode).size(), 1u);
}

TEST_P(ReadingTest, EndOfFileTestOnBadNumbers) {
  fake_.AddFile(kOut, "");
  OpenOutput("OUT.TXT");
  // Number 1 is not open and 256 is out of range; both count as no record. Number 2 exists but is
  // open for output, which is a different error.
  EXPECT_EQ(ErrorOf([&] { files_.EndOfFile(1); }), core::kBadFileNameOrNumber);
  EXPECT_EQ(ErrorOf([&] { files_.EndOfFile(256); }),
            core::kBadFileNameOrNumber);
  EXPECT_EQ(ErrorOf([&] { files_.EndOfFile(2); }), core::kBadFileMode);
}

TEST_F(OpeningTest, Refusals) {
  fake_.AddFile(kIn, "x");
  fake_.AddFile("C:\\WORK\\RO.TXT", "old", /*read_only=*/true);
  fake_.AddDirectory("C:\\WORK\\DIR");
  struct Case {
    std::string name;
    FileMode mode;
    int number;
    int error;
  };
  // The checks run in a fixed order: empty name, wildcard, file number, and only then the host.
  // IN.TXT exists, so numbers 0 and 256 are the sole reason for its two refusals.
  const std::vector<Case> cases = {
      {"", FileMode::kInput, 1, core::kBadFileNameOrNumber},
      {"", FileMode::kOutput, 2, core::kBadFileNameOrNumber},
      {"MISSING.TXT", FileMode::kInput, 1, core::kFileNotFound},
      {"NODIR\\X.TXT", FileMode::kInput, 1, core::kPathNotFound},
      {"NODIR\\X.TXT", FileMode::kOutput, 2, core::kPathNotFound},
      {"RO.TXT", FileMode::kOutput, 2, core::kPathFileAccessError},
      {"DIR", FileMode::kOutput, 2, core::kPathFileAccessError},
      {"DIR", FileMode::kInput, 1, core::kPathFileAccessError},
      {"IN.TXT", FileMode::kInput, 0, core::kBadFileNameOrNumber},
      {"IN.TXT", FileMode::kInput, 256, core::kBadFileNameOrNumber},
      {"E:X.TXT", FileMode::kInput, 1, core::kDeviceUnavailable},
      {"X*.TXT", FileMode::kInput, 1, core::kBadFileName},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ErrorOf([&] { files_.Open(c.name, c.number, c.mode); }), c.error);
    EXPECT_FALSE(files_.IsOpen(c.number));
  }
  // A refused opening must leave no trace: the read-only file keeps its contents, no file is
  // created, and no handle stays open.
  EXPECT_EQ(fake_.Contents("C:\\WORK\\RO.TXT"), "old");
  EXPECT_FALSE(fake_.Exists("C:\\WORK\\NODIR\\X.TXT"));
  EXPECT_EQ(fake_.open_handles(), 0);
}

TEST_F(OpeningTest, NumberInUseAndTheSameFileTwice) {
  fake_.AddFile(kIn, "keep\r\n");
  OpenInput("IN.TXT");
  // It is the number that is refused here, not the file: the same file opens for reading under
  // number 3 below.
  EXPECT_EQ(ErrorOf([&] { OpenInput("IN.TXT", 1); }), core::kFileAlreadyOpen);
  // Another spelling of the same name, even when open for reading.
  EXPECT_EQ(ErrorOf([&] { OpenOutput("in.txt"); }), core::kFileAlreadyOpen);
  EXPECT_EQ(ErrorOf([&] { OpenOutput("C:\\WORK\\..\\WORK\\IN.TXT"); }),
            core::kFileAlreadyOpen);
  EXPECT_FALSE(files_.IsOpen(2));
  // Reading the same file twice is allowed, each with its own position.
  OpenInput("IN.TXT", 3);
  // Number 3 reads first, and number 1 still gets the first line, so the two positions are
  // independent.
  EXPECT_EQ(ReadLine(3), "keep");
  EXPECT_EQ(ReadLine(1), "keep");
  files_.CloseAll();
  // The refused output openings failed before a handle for writing was opened, so nothing was cut.
  EXPECT_EQ(fake_.Contents(kIn), "keep\r\n");
}

TEST_F(OpeningTest, CreatesAMissingOutputFileOnce) {
  // A missing file is tried, created, closed and then opened again for writing, which leaves just
  // the second opening's handle.
  OpenOutput("NEW.TXT");
  EXPECT_TRUE(fake_.Exists("C:\\WORK\\NEW.TXT"));
  EXPECT_EQ(fake_.CallsOf(Op::kCreate).size(), 1u);
  EXPECT_EQ(fake_.open_handles(), 1);  // the creating handle was closed
}

// The second opening, after the creation of a missing file, refused: the new
// file stays, empty, and the number stays free.
TEST_F(OpeningTest, RefusedOpeningAfterTheCreation) {
  struct Case {
    std::string name;
    Condition condition;
    int error;
  };
  // Not found means "create it" on the first opening only. When the file has just been created,
  // the same answer is raised as kTooManyFiles.
  const std::vector<Case> cases = {
      {"A.TXT", Condition::kFileNotFound, core::kTooManyFiles},
      {"B.TXT", Condition::kAccessDenied, core::kPathFileAccessError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The count starts afresh with this call in each case: opening 1 finds no file, opening 2
    // follows the creation and is the one refused.
    fake_.FailCall(Op::kOpen, 2, c.condition);
    EXPECT_EQ(ErrorOf([&] { OpenOutput(c.name); }), c.error);
    EXPECT_FALSE(files_.IsOpen(2));
    EXPECT_TRUE(fake_.Exists("C:\\WORK\\" + c.name));
    EXPECT_EQ(fake_.Contents("C:\\WORK\\" + c.name), "");
    EXPECT_EQ(fake_.open_handles(), 0);
  }
}

TEST_F(OpeningTest, RefusedRawModeFreesTheNumber) {
  fake_.AddCharacterDevice("C:\\WORK\\TTY", "");
  // Raw mode is set after the handle is open but before the record is listed, so the failing step
  // has to close the handle itself.
  fake_.FailCall(Op::kRawMode, 1, Condition::kHardwareFailure);
  EXPECT_EQ(ErrorOf([&] { OpenInput("TTY"); }), core::kDeviceIoError);
  EXPECT_FALSE(files_.IsOpen(1));
  EXPECT_EQ(fake_.open_handles(), 0);
}

TEST_P(WritingTest, LineBytesGoOutUnchangedWithCrLf) {
  OpenOutput("OUT.TXT");
  WriteLine("ABC");
  WriteLine("");
  WriteLine(std::string("\x1a\r\n\0x", 5));
  files_.Close(2);
  // 5 bytes for ABC, 2 for the empty line and 7 for the last make 14. On a disk file 1Ah, CR LF
  // and 00h inside the text are ordinary bytes.
  EXPECT_EQ(fake_.Contents(kOut),
            std::string("ABC\r\n\r\n\x1a\r\n\0x\r\n", 14));
}

// The file's bytes reach the host in writes of exactly 512 bytes, each made
// when a further byte arrives while 512 are waiting, and the rest at closing.
TEST_P(WritingTest, WriteOutsInBlocksAfterOneCut) {
  struct Case {
    std::size_t total;
    std::vector<std::size_t> writes_before_close;
    std::vector<std::size_t> writes_at_close;
  };
  // The total counts the CR LF. The write of size 0 is the cut of the old contents, made just
  // before the first block goes out. With 512 bytes nothing is written until the close; with 513
  // the extra byte forces out the cut and one block, leaving 1 byte for the close.
  const std::vector<Case> cases = {
      {kBlockSize - 1, {}, {0, kBlockSize - 1}},
      {kBlockSize, {}, {0, kBlockSize}},
      {kBlockSize + 1, {0, kBlockSize}, {1}},
      {3 * kBlockSize, {0, kBlockSize, kBlockSize}, {kBlockSize}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.total);
    fake_.AddFile(kOut, "old contents");
    OpenOutput("OUT.TXT");
    // The fake's record of calls runs on through all cases, so the writes of earlier ones are
    // skipped by count.
    const std::size_t before = fake_.CallsOf(Op::kWrite).size();
    WriteLine(std::string(c.total - 2, 'x'));
    std::vector<std::size_t> sizes;
    for (const auto& w : fake_.CallsOf(Op::kWrite)) sizes.push_back(w.size);
    sizes.erase(sizes.begin(),
                sizes.begin() + static_cast<std::ptrdiff_t>(before));
    EXPECT_EQ(sizes, c.writes_before_close);
    if (c.writes_before_close.empty()) {
      EXPECT_EQ(fake_.Contents(kOut), "old contents");
    }
    files_.Close(2);
    sizes.clear();
    for (const auto& w : fake_.CallsOf(Op::kWrite)) sizes.push_back(w.size);
    sizes.erase(sizes.begin(),
                sizes.begin() + static_cast<std::ptrdiff_t>(
                                    before + c.writes_before_close.size()));
    EXPECT_EQ(sizes, c.writes_at_close);
    EXPECT_EQ(fake_.Contents(kOut), std::string(c.total - 2, 'x') + "\r\n");
  }
}

TEST_P(WritingTest, ClosingWithNothingWrittenEmptiesTheFile) {
  fake_.AddFile(kOut, "old contents");
  OpenOutput("OUT.TXT");
  // The close makes the pending cut even though no byte is waiting.
  files_.Close(2);
  EXPECT_EQ(fake_.Contents(kOut), "");
}

TEST_P(WritingTest, FullDiskClosesTheFileKeepsWhatWasWrittenOut) {
  // Room for 612 bytes: the first block fits whole, and of the second only 100 bytes do. A full
  // disk drops the file altogether, so a later selection finds no such number and a later close
  // does nothing.
  fake_.SetDiskFree(kBlockSize + 100);
  OpenOutput("OUT.TXT");
  const std::string line(kBlockSize - 2, 'a');
  WriteLine(line);  // fills one block
  WriteLine(line);  // writes out the first block, fills the second
  EXPECT_EQ(ErrorOf([&] { WriteLine(line); }), core::kDiskFull);
  EXPECT_FALSE(files_.IsOpen(2));
  EXPECT_EQ(fake_.open_handles(), 0);
  EXPECT_EQ(fake_.Contents(kOut).size(), kBlockSize + 100);
  EXPECT_EQ(ErrorOf([&] { WriteLine("later"); }), core::kBadFileNameOrNumber);
  EXPECT_EQ(ErrorOf([&] { files_.Close(2); }), 0);
}

TEST_P(WritingTest, FullDiskAtClosingStillFreesTheNumber) {
  fake_.SetDiskFree(3);
  OpenOutput("OUT.TXT");
  WriteLine("ABCDEF");
  // The 8 bytes wait in the block until the close, where 3 of them fit. The close keeps the
  // failure, frees the handle and number, and raises it last.
  EXPECT_EQ(ErrorOf([&] { files_.Close(2); }), core::kDiskFull);
  EXPECT_FALSE(files_.IsOpen(2));
  EXPECT_EQ(fake_.Contents(kOut), "ABC");
}

TEST_P(WritingTest, RefusedWriteOutLosesTheBlockButKeepsTheFile) {
  OpenOutput("OUT.TXT");
  // Write 1 is the cut, write 2 the full block that the line "b" pushes out. Unlike a full disk,
  // this refusal leaves the file open; the block and "b" are lost, and writing goes on with an
  // empty block.
  fake_.FailCall(Op::kWrite, 2, Condition::kAccessDenied);  // after the cut
  WriteLine(std::string(kBlockSize - 2, 'a'));
  EXPECT_EQ(ErrorOf([&] { WriteLine("b"); }), core::kPathFileAccessError);
  EXPECT_TRUE(files_.IsOpen(2));
  WriteLine("c");
  files_.Close(2);
  EXPECT_EQ(fake_.Contents(kOut), "c\r\n");
}

TEST_P(WritingTest, SelectionRefusals) {
  fake_.AddFile(kIn, "x");
  OpenInput("IN.TXT");
  OpenOutput("OUT.TXT");
  EXPECT_EQ(ErrorOf([&] { files_.SelectForWriting(1); }), core::kBadFileMode);
  // Selecting an output file for reading gives kInputPastEndOfFile, not kBadFileMode: the two
  // directions fail with different errors.
  EXPECT_EQ(ErrorOf([&] { files_.SelectForReading(2); }),
            core::kInputPastEndOfFile);
  EXPECT_EQ(ErrorOf([&] { files_.SelectForWriting(3); }),
            core::kBadFileNameOrNumber);
  EXPECT_EQ(ErrorOf([&] { files_.SelectForWriting(0); }),
            core::kBadFileNameOrNumber);
  // Closing what is not open does nothing, twice over.
  EXPECT_EQ(ErrorOf([&] {
              files_.Close(7);
              files_.Close(2);
              files_.Close(2);
            }),
            0);
}

TEST_P(WritingTest, WriteWithNoFileSelectedGoesToTheConsole) {
  OpenOutput("OUT.TXT");
  WriteLine("to file");
  // Each write clears the selection, so this line goes to the console although number 2 is still
  // open.
  files_.WriteLine("to console");
  files_.SelectForWriting(2);
  files_.DropCurrentFile();  // as after a failure
  files_.WriteLine("console again");
  files_.Close(2);
  EXPECT_EQ(fake_.Contents(kOut), "to file\r\n");
  EXPECT_EQ(fake_.Stdout(), "to console\r\nconsole again\r\n");
}

TEST_P(WritingTest, CharacterDeviceGetsEachStatementAndDrops1Ah) {
  fake_.AddCharacterDevice("C:\\WORK\\NUL", "");
  OpenOutput("NUL");
  // The literal is split because "\x1aB" would be read as a single hex escape.
  WriteLine(
      "A\x1a"
      "B");
  EXPECT_EQ(fake_.Contents("C:\\WORK\\NUL"), "AB\r\n");
  ASSERT_EQ(fake_.CallsOf(Op::kWrite).size(), 1u);  // the statement whole
  // Only disk files are written out at closing; the device already has its bytes, so the contents
  // must not change.
  files_.Close(2);
  EXPECT_EQ(fake_.Contents("C:\\WORK\\NUL"), "AB\r\n");
}

}  // namespace
}  // namespace textio
