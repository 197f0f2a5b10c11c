// drovalin-check run as built, beside drovalin: the dry run's account and
// exit status for each way a run goes wrong without a word, with the folder
// unchanged to the byte and the modification time; --run against drovalin
// for the same words, byte for byte, with the trace and the warnings.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "test_support/companion_runs.h"

namespace check_test {
namespace {

using namespace test_support;

using Files = std::map<std::string, std::string>;

// 28 bytes: a heading of 4 with its CR LF and three body lines of 8. A body line loses its last
// three characters when written, and the last line is read but not written, so the output is "ABC"
// and "GHI", each with CR LF: 2 lines, 10 bytes. Many expected texts below rest on these numbers.
const std::string kReport = " H\r\nABCDEF\r\nGHIJKL\r\nMNOPQR\r\n";

// A name that ends in "/" stands for an empty folder, and its bytes are given as "". The map hands
// the names over in sorted order, whatever order a row lists them in.
void Populate(const Folder& folder, const Files& files) {
  for (const auto& [name, bytes] : files) folder.Add(name, bytes);
}

// Binary mode keeps the bytes of the sample as they are on disk. If the file cannot be opened the
// result is empty, and the row that uses it then fails, because an empty input brings a warning
// where the row expects none.
std::string Sample() {
  std::ifstream in(std::string(DROVALIN_SOURCE_DIR) + "/examples/report.txt",
                   std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// `lines` counts the body lines only; the heading comes on top. Starting at 100000 keeps the
// number at six digits up to 900000 lines, so every body line has 19 characters. The "xyz" is what
// the trimming takes away, which leaves 16 characters and a CR LF, 18 bytes a line in the output.
std::string BigReport(int lines) {
  std::string report = " HEADING\r\n";
  for (int i = 0; i < lines; ++i) {
    report += "BODY LINE " + std::to_string(100000 + i) + "xyz\r\n";
  }
  return report;
}

// A first name that fills the tail up to a few bytes before its limit.
std::string LongInputName() {
  // 58 times "./" makes 116 characters and "in.txt" brings it to 122. Of the tail's 126 bytes at
  // most 3 are left after a space, too few for "output.txt". The "./" parts change nothing about
  // which file is meant, so name 1 is still found.
  std::string name;
  while (name.size() < 116) name += "./";
  return name + "in.txt";
}

// A name that fits the tail, but whose full name, with the scratch folder
// before it, passes 129 characters.
std::string TooLongName() {
  // 55 times "a/" and an "x" make 111 characters, which fit the tail after "in.txt ". To pass 129,
  // the folder's DOS spelling with its closing backslash must have at least 19 characters, so the
  // row that uses this name needs a scratch folder whose path is not too short.
  std::string name;
  while (name.size() < 110) name += "a/";
  return name + "x";
}

// One dry run in a folder of its own. A row lists only the lines it is about: other lines of the
// account are not compared, so a new line in the account does not break the table, and a line that
// must be absent has to be tested elsewhere.
struct DryCase {
  std::string name;
  Files before;
  std::vector<std::string> args;
  // {DOS} and {HOST} stand for the scratch folder in its two spellings, which are known only once
  // the folder exists. {TOOLONG} and {TOOLONGLENGTH} are filled in by the loop below.
  std::vector<std::string> lines;  // each a whole line of the account
  // A failure outranks a warning: the row whose second name does not fit the tail has both and
  // expects 1.
  int status;
  // Runs after the files are laid and before the folder is recorded, so the links and modes it
  // makes belong to the state that must stay unchanged.
  std::function<void(const Folder&)> setup = nullptr;  // links, modes
};

// One row per way a run goes wrong: the key words of the line that says so,
// and the exit status (1 a failure, 2 a warning).
TEST(CheckEndToEndTest, DryRunSaysWhatWentWrongAndChangesNothing) {
  const std::vector<DryCase> cases = {
      {"main road",
       {{"in.txt", kReport}},
       {"in.txt", "out.txt"},
       {"command tail: \"IN.TXT OUT.TXT\"",
        "name 1: \"IN.TXT\" = {DOS}\\IN.TXT: existing file {HOST}/in.txt",
        "name 2: \"OUT.TXT\" = {DOS}\\OUT.TXT: new file {HOST}/out.txt: it "
        "would be created",
        "input: 28 bytes, line ends: CR LF",
        "input: 4 lines: 1 heading, 3 body; the last line is read but never "
        "written",
        "outcome: heading lines shown: 1",
        "outcome: output file: 2 lines, 10 bytes to {DOS}\\OUT.TXT "
        "({HOST}/out.txt)",
        "outcome: console: 3 lines, 14 bytes",
        "result: no failure would be trapped"},
       0},
      {"an existing output is replaced",
       {{"in.txt", kReport}, {"OUT.TXT", "old"}},
       {"in.txt", "out.txt"},
       {"name 2: \"OUT.TXT\" = {DOS}\\OUT.TXT: existing file {HOST}/OUT.TXT: "
        "its contents would be replaced",
        "outcome: output file: 2 lines, 10 bytes to {DOS}\\OUT.TXT "
        "({HOST}/OUT.TXT)"},
       0},
      {"a 1Ah as the last byte, a DOS end mark",
       {{"in.txt", kReport + "\x1A"}},
       {"in.txt", "out.txt"},
       {"input: 1Ah at byte 28 (counted from 0), its last byte: the end mark "
        "of a DOS text file, which ends the data",
        "result: no failure would be trapped"},
       0},
      {"the null device as output",
       {{"in.txt", kReport}},
       {"in.txt", "nul"},
       {"name 2: \"NUL\" = {DOS}\\NUL: null device /dev/null: not opened in a "
        "dry run",
        "outcome: output file: 2 lines, 10 bytes to {DOS}\\NUL (/dev/null)"},
       0},

      // Refusals of a name, each with its cause; the first failure is the
      // cause, those it brings about follow from it.
      {"a name past 8 characters whose ninth begins the extension",
       {{"in.txt", kReport}},
       {"in.txt", "monthly-report.txt"},
       {"name 2: \"MONTHLY-REPORT.TXT\": refused: 64 Bad file name: a DOS "
        "name has at most 8 characters before its dot: in "
        "\"MONTHLY-REPORT.TXT\" the ninth character began the extension, so "
        "the '.' is a second dot",
        "outcome: output file: not opened, nothing is written",
        "failure: MONTHLY-REPORT.TXT: 64 Bad file name at main sequence "
        "0001:0008 (the cause)",
        "failure: 5 Illegal function call at BodyPass 0004:0002 (follows "
        "from the 64 at 0001:0008)",
        "failure: MONTHLY-REPORT.TXT: 52 Bad file name or number at BodyPass "
        "0004:0004 (follows from the 64 at 0001:0008)",
        "result: 3 failures would be trapped"},
       1},
      {"a second dot",
       {{"in.txt", kReport}},
       {"in.txt", "out.2024.txt"},
       {"name 2: \"OUT.2024.TXT\": refused: 64 Bad file name: a DOS name has "
        "one dot, and \"OUT.2024.TXT\" has a second"},
       1},
      {"a forbidden character",
       {{"in.txt", kReport}},
       {"in.txt", "a+b.txt"},
       {"name 2: \"A+B.TXT\": refused: 64 Bad file name: the character '+' "
        "is not allowed in a DOS name (none of \" + , : ; < = > [ ] | nor a "
        "control byte is)"},
       1},
      {"a leading dot",
       {{"in.txt", kReport}},
       {"in.txt", ".out"},
       {"name 2: \".OUT\": refused: 64 Bad file name: a part of a DOS name "
        "cannot begin with a dot (only \".\" and \"..\" do): \".OUT\""},
       1},
      {"\"..\" above the root",
       {{"in.txt", kReport}},
       {"in.txt", "/../out.txt"},
       {"name 2: \"/../OUT.TXT\": refused: 64 Bad file name: \"..\" would "
        "climb above the root folder"},
       1},
      {"a full name past 129 characters",
       {{"in.txt", kReport}},
       {"in.txt", TooLongName()},
       {"name 2: \"{TOOLONG}\": refused: 64 Bad file name: the full name, "
        "working folder included, would be {TOOLONGLENGTH} characters, and "
        "DOS allows 129"},
       1},
      {"a wildcard",
       {{"in.txt", kReport}},
       {"in.txt", "out?.txt"},
       {"name 2: \"OUT?.TXT\" = {DOS}\\OUT?.TXT: refused: 64 Bad file name "
        "({HOST}/out?.txt): '*' and '?' are wildcards: no file is opened by "
        "such a name"},
       1},
      {"a printer's option text",
       {{"in.txt", kReport}},
       {"in.txt", "lpt1:x"},
       {"name 2: \"LPT1:X\": refused: 64 Bad file name (/dev/lp0): LPT1: "
        "takes nothing after its colon but BIN, not \"X\""},
       1},
      {"a missing input: one blank console line",
       {},
       {"in.txt", "out.txt"},
       {"name 1: \"IN.TXT\" = {DOS}\\IN.TXT: refused: 53 File not found "
        "({HOST}/in.txt): there is no such file in {HOST} (in any letter "
        "case)",
        "outcome: output file: 1 line, 2 bytes to {DOS}\\OUT.TXT "
        "({HOST}/out.txt)",
        "outcome: console: 1 line, 2 bytes",
        "failure: {DOS}\\IN.TXT ({HOST}/in.txt): 53 File not found at main "
        "sequence 0001:0007 (the cause)",
        "failure: {DOS}\\IN.TXT ({HOST}/in.txt): 52 Bad file name or number "
        "at HeaderPass 0003:0001 (follows from the 53 at 0001:0007)",
        "result: 6 failures would be trapped"},
       1},
      {"a missing folder, which is named",
       {{"in.txt", kReport}},
       {"in.txt", "nodir/deeper/out.txt"},
       {"name 2: \"NODIR/DEEPER/OUT.TXT\" = {DOS}\\NODIR\\DEEPER\\OUT.TXT: "
        "refused: 76 Path not found: there is no folder {DOS}\\NODIR"},
       1},
      {"a folder as the output",
       {{"in.txt", kReport}, {"dir/", ""}},
       {"in.txt", "dir"},
       {"name 2: \"DIR\" = {DOS}\\DIR: refused: 75 Path/File access error "
        "({HOST}/dir): it is a folder, not a file"},
       1},
      {"a read-only output, also for the superuser",
       {{"in.txt", kReport}, {"out.txt", "old"}},
       {"in.txt", "out.txt"},
       {"name 2: \"OUT.TXT\" = {DOS}\\OUT.TXT: refused: 75 Path/File access "
        "error ({HOST}/out.txt): it is read-only (it has no write permission "
        "bit), and drovalin never writes over a read-only file, also as root"},
       1,
       [](const Folder& f) { ::chmod((f.path() + "/out.txt").c_str(), 0444); }},
      {"the same file twice",
       {{"in.txt", kReport}},
       {"in.txt", "IN.TXT"},
       {"name 2: \"IN.TXT\" = {DOS}\\IN.TXT: refused: 55 File already open "
        "({HOST}/in.txt): it is the input file"},
       1},
      {"the input under another name",
       {{"in.txt", kReport}},
       {"in.txt", "link.txt"},
       {"name 2: \"LINK.TXT\" = {DOS}\\LINK.TXT: refused: 55 File already "
        "open ({HOST}/link.txt): it is the input file under another name (a "
        "link, or another spelling)"},
       1,
       [](const Folder& f) {
         // A hard link is a second name for the same file and has no target to read, so comparing
         // names cannot find the clash. The row holds only if the files themselves are compared.
         std::filesystem::create_hard_link(f.path() + "/in.txt",
                                           f.path() + "/link.txt");
       }},
      // A link is named with where it leads, and the file a run makes
      // through it is the one named as created.
      {"a link into a folder that is not there",
       {{"in.txt", kReport}},
       {"in.txt", "dangle.txt"},
       {"name 2: \"DANGLE.TXT\" = {DOS}\\DANGLE.TXT: refused: 53 File not "
        "found ({HOST}/dangle.txt): it is a link to \"nowhere/x.txt\", and "
        "nothing is there to open or make"},
       1,
       [](const Folder& f) {
         // The target is relative, so it is looked up from the scratch folder, which has no
         // "nowhere". Nothing can be made through such a link, and the refusal is 53, not the 76
         // of the loop below.
         std::filesystem::create_symlink("nowhere/x.txt",
                                         f.path() + "/dangle.txt");
       }},
      {"a link that loops",
       {{"in.txt", kReport}},
       {"loop", "out.txt"},
       {"name 1: \"LOOP\" = {DOS}\\LOOP: refused: 76 Path not found "
        "({HOST}/loop): it is a link to \"loop\", which leads nowhere: into a "
        "folder that is not there, or round a loop of links"},
       1,
       [](const Folder& f) {
         // The link points to itself, so following it never reaches a file. It is given as the
         // input, while the other link rows test the output.
         std::filesystem::create_symlink("loop", f.path() + "/loop");
       }},
      {"a link to a file not there yet",
       {{"in.txt", kReport}},
       {"in.txt", "dangl2.txt"},
       {"name 2: \"DANGL2.TXT\" = {DOS}\\DANGL2.TXT: new file "
        "{HOST}/newfile.txt, where the link {HOST}/dangl2.txt leads: it would "
        "be created"},
       0,
       [](const Folder& f) {
         // Unlike the link into "nowhere", this one leads into a folder that exists, so a run can
         // create the target. The account must name newfile.txt as the new file, not the link.
         std::filesystem::create_symlink("newfile.txt",
                                         f.path() + "/dangl2.txt");
       }},
      {"a drive that is not there",
       {{"in.txt", kReport}},
       {"in.txt", "d:out.txt"},
       {"name 2: \"D:OUT.TXT\": refused: 68 Device unavailable: there is no "
        "drive D: here: only C:, the root folder, is"},
       1},
      {"CON with no terminal",
       {{"in.txt", kReport}},
       {"in.txt", "con"},
       {"name 2: \"CON\" = {DOS}\\CON: refused: 68 Device unavailable "
        "(/dev/tty): it is the terminal, and this process has none (as under "
        "cron, or after setsid)"},
       1},
      {"a device name with no controlling terminal",
       {{"in.txt", kReport}},
       {"kybd:", "out.txt"},
       {"name 1: \"KYBD:\": refused: 68 Device unavailable (/dev/tty): it is "
        "the terminal, and this process has none (as under cron, or after "
        "setsid)"},
       1},
      {"PIPE:",
       {{"in.txt", kReport}},
       {"in.txt", "pipe:"},
       {"name 2: \"PIPE:\": refused: 68 Device unavailable: PIPE: has no "
        "counterpart on this machine: every use of it fails"},
       1},
      {"one name",
       {{"in.txt", kReport}},
       {"in.txt"},
       {"name 2: none: refused: 52 Bad file name or number: there is no "
        "second name",
        "failure: file 2 (no name): 52 Bad file name or number at main "
        "sequence 0001:0008 (the cause)"},
       1},

      // What the input's lines do.
      {"a short body line stops the writing",
       {{"in.txt", "ABCDEF\r\nAB\r\nGHIJKL\r\nMNOPQR\r\n"}},
       {"in.txt", "out.txt"},
       {"input: line 2, a body line of 2 bytes, is too short to trim: it is "
        "written whole, and nothing after it is written",
        "outcome: output file: 2 lines, 9 bytes to {DOS}\\OUT.TXT "
        "({HOST}/out.txt)",
        "failure: 5 Illegal function call at BodyPass 0004:0002 (the cause)",
        "result: 1 failure would be trapped"},
       1},
      {"an empty body line stops the writing",
       {{"in.txt", " H\r\nABCDEF\r\n\r\nGHIJKL\r\nMNOPQR\r\n"}},
       {"in.txt", "out.txt"},
       {"input: line 3, a body line of 0 bytes, is too short to trim: it is "
        "written whole, and nothing after it is written",
        "outcome: output file: 2 lines, 7 bytes to {DOS}\\OUT.TXT "
        "({HOST}/out.txt)"},
       1},
      {"a line longer than a string",
       {{"in.txt", "ABCDEF\r\n" + std::string(40000, 'L') + "\r\nEND\r\n"}},
       {"in.txt", "out.txt"},
       {"input: line 2 is longer than 32767 bytes: reading it fails, and the "
        "passes stop there",
        "failure: {DOS}\\IN.TXT ({HOST}/in.txt): 14 Out of string space at "
        "BodyPass 0004:0005 (the cause)"},
       1},

      // Warnings: no failure, but an output that is not what the report
      // suggests, or words and names that do not reach the program.
      {"LF-only line ends: one line, an empty output",
       {{"in.txt", "HEADING\nABCDEF\nGHIJKL\n"}},
       {"in.txt", "out.txt"},
       {"input: 22 bytes, line ends: LF only",
        "input: 1 line: 0 heading, 1 body; the last line is read but never "
        "written",
        "outcome: output file: 0 lines, 0 bytes to {DOS}\\OUT.TXT "
        "({HOST}/out.txt)",
        "warning: LF-only line ends: drovalin ends a line only at a CR, so "
        "the whole file is one line and nothing is written; convert it "
        "first, e.g. with unix2dos, or sed 's/$/\\r/' old > new",
        "result: no failure would be trapped; 1 warning"},
       2},
      {"LFs alone among CR LFs",
       {{"in.txt", " H\r\nAB\nCDEF\r\nGHIJKL\r\nMNO\r\n"}},
       {"in.txt", "out.txt"},
       {"warning: 1 LF without a CR before it stays part of its line, so the "
        "output has fewer lines than the input's line ends suggest"},
       2},
      {"LFs beside lone CRs: no LF-only file",
       {{"in.txt", "HEAD\nAB\rCD\nEF\rGH\r"}},
       {"in.txt", "out.txt"},
       {"input: 17 bytes, line ends: mixed: 0 CR LF, 3 CR, 2 LF alone",
        "warning: 2 LFs without a CR before them stay part of their lines, so "
        "the output has fewer lines than the input's line ends suggest"},
       2},
      {"a heading-only report to the null device: nothing to warn of",
       {{"in.txt", " H1\r\n H2\r\n"}},
       {"in.txt", "nul"},
       {"result: no failure would be trapped"},
       0},
      {"a last heading line too long to read is not shown",
       {{"in.txt", " H1\r\n " + std::string(40000, 'L') + "\r\n"}},
       {"in.txt", "out.txt"},
       {"outcome: heading lines shown: 1"},
       1},
      {"data after a 1Ah",
       {{"in.txt", " H\r\nABCDEF\r\nGH\x1AIJKL\r\nMNOPQR\r\n"}},
       {"in.txt", "out.txt"},
       {"input: 3 lines: 1 heading, 2 body; the last line is read but never "
        "written",
        "outcome: output file: 1 line, 5 bytes to {DOS}\\OUT.TXT "
        "({HOST}/out.txt)",
        "warning: a 1Ah at byte 14 (counted from 0), in line 3, ends the "
        "data: the 14 bytes after it are never read"},
       2},
      {"a heading-only report",
       {{"in.txt", " H1\r\n H2\r\n"}},
       {"in.txt", "out.txt"},
       {"warning: the output file stays empty: all 2 lines of the input are "
        "heading lines (they begin with a space), which are shown, not "
        "written"},
       2},
      {"one body line only",
       {{"in.txt", " H\r\nABCDEF\r\n"}},
       {"in.txt", "out.txt"},
       {"warning: the output file stays empty: its only body line is the "
        "input's last line, which is read but never written"},
       2},
      {"an empty input",
       {{"in.txt", ""}},
       {"in.txt", "out.txt"},
       {"warning: the output file stays empty: the input is empty"},
       2},
      {"words past the second",
       {{"in.txt", kReport}},
       {"in.txt", "out.txt", "third"},
       {"warning: the words after the second name are ignored: \"THIRD\""},
       2},
      {"a name that does not fit in the 126-byte tail",
       {{"in.txt", kReport}},
       {LongInputName(), "output.txt"},
       {"name 2: none: refused: 52 Bad file name or number: there is no "
        "second name",
        "outcome: output file: not opened, nothing is written",
        "warning: the command tail ends before \"output.txt\", which did not "
        "fit in its 126 bytes; so name 2 is missing"},
       1},
      {"no names",
       {{"in.txt", kReport}},
       {},
       {"names: none: drovalin shows its two-line usage text and touches no "
        "file",
        "outcome: console: 2 lines, 79 bytes",
        "warning: drovalin gets no file name: it shows its two-line usage "
        "text and touches no file",
        "result: no failure would be trapped; 1 warning"},
       2},
      {"a name fitted to another file",
       {{"in.txt", kReport}},
       {"in.txt", "o.txtt"},
       {"name 2: \"O.TXTT\" = {DOS}\\O.TXT: new file {HOST}/o.txt: it would "
        "be created",
        "warning: name 2 \"O.TXTT\" is fitted to a DOS name: O.TXTT becomes "
        "O.TXT, another file than the one typed"},
       2},
      {"a folder fitted to another folder",
       {{"in.txt", kReport}, {"longfolder/", ""}},
       {"in.txt", "longfolder/out.txt"},
       {"name 2: \"LONGFOLDER/OUT.TXT\" = {DOS}\\LONGFOLD.ER\\OUT.TXT: "
        "refused: 76 Path not found: there is no folder {DOS}\\LONGFOLD.ER",
        "warning: name 2 \"LONGFOLDER/OUT.TXT\" is fitted to a DOS name: "
        "LONGFOLDER becomes LONGFOLD.ER, another file than the one typed"},
       1},
      {"a device as the output can fail",
       {{"in.txt", kReport}},
       {"in.txt", "/dev/full"},
       {"name 2: \"/DEV/FULL\" = C:\\DEV\\FULL: device /dev/full: not opened "
        "in a dry run",
        "warning: the output C:\\DEV\\FULL (/dev/full) is a device: the dry "
        "run does not open it, and opening it or writing to it can fail, "
        "which only the run shows",
        "result: no failure foreseen up to what the output takes: what a "
        "device, the terminal or a pipe does with its writes only the run "
        "shows; 1 warning"},
       2},
  };
  for (const DryCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each row keeps one row's files and links from being found by the next.
    Folder folder;
    Populate(folder, c.before);
    if (c.setup) c.setup(folder);
    // Taken after the setup and with the modification times, so that a file rewritten with the
    // same bytes would show as well.
    const Files before = folder.FilesWithTimes();
    const Ran ran = RunIn(folder.path(), CheckBinary(), c.args);
    EXPECT_FALSE(ran.timed_out);
    EXPECT_EQ(ran.status, c.status);
    // A dry run reports its failures and warnings in the account on standard output. Only --run
    // uses standard error for them.
    EXPECT_EQ(ran.err, "");
    // The full name whose length the refusal quotes: the folder in its DOS spelling, a backslash,
    // and the 111 characters of the name.
    const std::string too_long = Expand("{DOS}\\", folder) + TooLongName();
    // A copy, because the placeholders are replaced in it and the table is const.
    for (std::string line : c.lines) {
      line = Expand(line, folder);
      for (const auto& [key, value] :
           {std::pair<std::string, std::string>{"{TOOLONG}", TooLongName()},
            {"{TOOLONGLENGTH}", std::to_string(too_long.size())}}) {
        // Only the first occurrence is replaced, which is enough as no row uses a placeholder
        // twice in one line. The closing brace is part of the key, so "{TOOLONG}" does not match
        // the start of "{TOOLONGLENGTH}".
        if (const auto at = line.find(key); at != std::string::npos) {
          std::string upper = value;
          // The command tail is upper-cased, so the account quotes the name in capitals. The
          // digits of the length pass through unchanged.
          for (char& ch : upper) ch = static_cast<char>(std::toupper(ch));
          line.replace(at, key.size(), upper);
        }
      }
      // The line feeds on both sides demand a whole line, so a text with more words after it does
      // not pass. The account's first line has none before it and could not be found this way; no
      // row lists it.
      EXPECT_NE(ran.out.find("\n" + line + "\n"), std::string::npos)
          << "no line: " << line << "\nin:\n"
          << ran.out;
    }
    EXPECT_EQ(folder.FilesWithTimes(), before);
  }
}

// A FIFO is never opened, so nothing waits for its other end, and never
// read: the bytes a program has put in it are still there for the run. Its
// lines are not counted, and no "no failure" is said for them.
TEST(CheckEndToEndTest, DryRunLeavesAFifoAsItIsAndSaysWhatDependsOnIt) {
  Folder folder;
  const std::string fifo = folder.path() + "/p";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  // The output FIFO has no reader. Opening it for writing in the usual blocking way would wait for
  // one, and the time limit would then show it.
  ASSERT_EQ(::mkfifo((folder.path() + "/q").c_str(), 0644), 0);
  // The reader has to be opened first: a non-blocking open for writing fails while nobody has the
  // FIFO open for reading, whereas a non-blocking open for reading succeeds at once. Both ends
  // stay open during the dry run, because a FIFO drops its bytes when the last end is closed.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  ASSERT_GE(writer, 0);
  // The 28 bytes are far below what a FIFO holds, so the write is complete and does not wait.
  ASSERT_EQ(::write(writer, kReport.data(), kReport.size()),
            static_cast<ssize_t>(kReport.size()));
  // Recorded after the write, since writing to a FIFO changes its modification time.
  const Files before = folder.FilesWithTimes();

  const Ran ran = RunIn(folder.path(), CheckBinary(), {"p", "q"});
  EXPECT_FALSE(ran.timed_out);
  // Two warnings, one for each FIFO, and no failure.
  EXPECT_EQ(ran.status, 2);
  for (const char* line :
       {"name 1: \"P\" = {DOS}\\P: FIFO or socket {HOST}/p: not opened in a "
        "dry run",
        "outcome: heading lines shown: depends on the input's data",
        "outcome: output file: depends on the input's data; to {DOS}\\Q "
        "({HOST}/q)",
        "warning: the input {DOS}\\P ({HOST}/p) is a FIFO or socket: the dry "
        "run does not read it, so that its data stay for the run; what is "
        "shown and written, and any failure a line causes, depends on them",
        "warning: the output {DOS}\\Q ({HOST}/q) is a FIFO or socket: the run "
        "waits until a program reads it, and its writes fail once that "
        "program is gone",
        "result: no failure foreseen up to the input's data and what the "
        "output takes, which decide the rest; 2 warnings"}) {
    EXPECT_NE(ran.out.find("\n" + Expand(line, folder) + "\n"),
              std::string::npos)
        << line << "\nin:\n"
        << ran.out;
  }
  // No line about size, line ends or line count may appear. The warning about the input does not
  // match, as no colon follows the word there.
  EXPECT_EQ(ran.out.find("input: "), std::string::npos) << ran.out;
  // The result for an unread input says "no failure foreseen up to", which is a weaker claim than
  // the one excluded here.
  EXPECT_EQ(ran.out.find("no failure would be trapped"), std::string::npos);
  // One byte more than was written, so that surplus bytes would show in the count. If the dry run
  // had taken the data, this non-blocking read would fail instead of returning 28.
  std::string left(kReport.size() + 1, '\0');
  EXPECT_EQ(::read(reader, left.data(), left.size()),
            static_cast<ssize_t>(kReport.size()));
  // Drops the spare byte before the comparison.
  left.resize(kReport.size());
  EXPECT_EQ(left, kReport);
  ::close(writer);
  ::close(reader);
  // Holds after the test's own read too, because reading does not change a modification time.
  EXPECT_EQ(folder.FilesWithTimes(), before);
}

// On a terminal that is its controlling terminal, the dry run opens no
// device, reads no key, and leaves the terminal as it was: the terminal gets
// the account and nothing else, no escape sequence, no cursor query.
TEST(CheckEndToEndTest, DryRunLeavesTheTerminalAlone) {
  Folder folder;
  folder.Add("in.txt", kReport);
  // One record serves all the runs below, which share the folder because none of them may change
  // it.
  const Files before = folder.FilesWithTimes();
  // What the terminal would give, and what writing to it meets, cannot be
  // foreseen: the dry run reads no key, counts no failure that depends on
  // the keys, and warns of both.
  const std::vector<std::vector<std::string>> cases = {
      {"in.txt", "con"},  {"in.txt", "scrn:"}, {"in.txt", "cons:"},
      {"kybd:", "scrn:"}, {"con", "cons:"},
  };
  for (const std::vector<std::string>& args : cases) {
    SCOPED_TRACE(args.front() + " " + args.back());
    const RanOnTerminal r = RunOnTerminal(folder.path(), CheckBinary(), args);
    EXPECT_FALSE(r.ran.timed_out);
    // The terminal as input or output brings a warning and no failure, hence 2.
    EXPECT_EQ(r.ran.status, 2) << r.ran.out;
    // The colon matters: the result line contains the words "no failure foreseen", which must not
    // match.
    EXPECT_EQ(r.ran.out.find("failure:"), std::string::npos) << r.ran.out;
    EXPECT_NE(r.ran.out.find(" is the terminal: the dry run does not open "
                             "it"),
              std::string::npos)
        << r.ran.out;
    EXPECT_FALSE(r.terminal_changed);
    // Drawing on a screen would need escape sequences, so not even one escape character may
    // appear.
    EXPECT_EQ(r.ran.out.find('\x1B'), std::string::npos) << r.ran.out;
    // rfind from position 0 tests how the text begins: nothing was sent to the terminal before the
    // account.
    EXPECT_EQ(r.ran.out.rfind("drovalin-check: dry run of: drovalin ", 0), 0u)
        << r.ran.out;
  }
  // The loop checks only what all the pairs have in common; this run checks the exact words for
  // CON. The line ends in CR LF because the terminal turns each line feed of the program into
  // both.
  const RanOnTerminal r =
      RunOnTerminal(folder.path(), CheckBinary(), {"in.txt", "con"});
  EXPECT_NE(r.ran.out.find("name 2: \"CON\" = " + Expand("{DOS}", folder) +
                           "\\CON: terminal /dev/tty: not opened in a dry "
                           "run\r\n"),
            std::string::npos)
      << r.ran.out;
  // The input is a disk file here, so the counts are known although the output is a terminal. Only
  // what becomes of the writes stays open.
  EXPECT_NE(r.ran.out.find("outcome: output file: 2 lines, 10 bytes to "),
            std::string::npos);
  EXPECT_EQ(folder.FilesWithTimes(), before);
}

// One input for both programs. The expected console text and files are not listed, because
// drovalin itself supplies them; only standard error, where --run adds its own lines, needs a text
// of its own.
struct RunCase {
  std::string name;
  Files before;
  std::vector<std::string> args;
  // With "*" only the exact words go unchecked. The number of lines, the exit status and the
  // agreement with the dry run are still tested.
  std::string err;  // expected standard error; "*" for any
};

// The inputs of the filter's own end-to-end tables, run by both programs in
// folders set up alike; the dry run in the same folder foresees the run's
// failures, its warnings (in the same words), its console bytes and what it
// writes to a disk file.
TEST(CheckEndToEndTest, RunIsDrovalinByteForBytePlusTheTrace) {
  // The old OUT.TXT of 3000 bytes is much longer than the 10 bytes that replace it, so a file that
  // was not cut would show. The line of 32770 characters is just past the limit of 32767. In the
  // row with two causes, each later failure names the cause of its own file: 53 for the input, 64
  // for the output.
  const std::vector<RunCase> cases = {
      {"no names",
       {{"in.txt", kReport}},
       {},
       "drovalin-check: warning: drovalin gets no file name: it shows its "
       "two-line usage text and touches no file\n"},
      {"main road", {{"in.txt", kReport}}, {"in.txt", "out.txt"}, ""},
      {"names in any case", {{"In.Txt", kReport}}, {"IN.TXT", "Out.Txt"}, ""},
      {"an existing output in another case",
       {{"in.txt", kReport}, {"OUT.TXT", std::string(3000, 'o')}},
       {"in.txt", "out.txt"},
       ""},
      {"folders and dots",
       {{"sub/in.txt", kReport}, {"out/", ""}},
       {"./sub/../sub/in.txt", "out\\x.txt"},
       ""},
      {"missing input",
       {},
       {"in.txt", "out.txt"},
       "drovalin-check: {DOS}\\IN.TXT ({HOST}/in.txt): 53 File not found at "
       "main sequence 0001:0007 (the cause)\n"
       "drovalin-check: {DOS}\\IN.TXT ({HOST}/in.txt): 52 Bad file name or "
       "number at HeaderPass 0003:0001 (follows from the 53 at 0001:0007)\n"
       "drovalin-check: {DOS}\\IN.TXT ({HOST}/in.txt): 52 Bad file name or "
       "number at HeaderPass 0003:0002 (follows from the 53 at 0001:0007)\n"
       "drovalin-check: {DOS}\\IN.TXT ({HOST}/in.txt): 52 Bad file name or "
       "number at BodyPass 0004:0001 (follows from the 53 at 0001:0007)\n"
       "drovalin-check: 5 Illegal function call at BodyPass 0004:0002 "
       "(follows from the 53 at 0001:0007)\n"
       "drovalin-check: {DOS}\\IN.TXT ({HOST}/in.txt): 52 Bad file name or "
       "number at BodyPass 0004:0005 (follows from the 53 at 0001:0007)\n"},
      {"one name",
       {{"in.txt", "HEADER1\r\nL2\r\n"}},
       {"in.txt"},
       "drovalin-check: file 2 (no name): 52 Bad file name or number at main "
       "sequence 0001:0008 (the cause)\n"
       "drovalin-check: file 2 (no name): 52 Bad file name or number at "
       "BodyPass 0004:0004 (follows from the 52 at 0001:0008)\n"},
      {"same file twice", {{"in.txt", kReport}}, {"in.txt", "IN.TXT"}, "*"},
      {"missing input and a refused output: two causes",
       {},
       {"in.txt", "a+b"},
       "drovalin-check: {DOS}\\IN.TXT ({HOST}/in.txt): 53 File not found at "
       "main sequence 0001:0007 (the cause)\n"
       "drovalin-check: A+B: 64 Bad file name at main sequence 0001:0008 "
       "(another cause)\n"
       "drovalin-check: {DOS}\\IN.TXT ({HOST}/in.txt): 52 Bad file name or "
       "number at HeaderPass 0003:0001 (follows from the 53 at 0001:0007)\n"
       "drovalin-check: {DOS}\\IN.TXT ({HOST}/in.txt): 52 Bad file name or "
       "number at HeaderPass 0003:0002 (follows from the 53 at 0001:0007)\n"
       "drovalin-check: {DOS}\\IN.TXT ({HOST}/in.txt): 52 Bad file name or "
       "number at BodyPass 0004:0001 (follows from the 53 at 0001:0007)\n"
       "drovalin-check: 5 Illegal function call at BodyPass 0004:0002 "
       "(follows from the 53 at 0001:0007)\n"
       "drovalin-check: A+B: 52 Bad file name or number at BodyPass "
       "0004:0004 (follows from the 64 at 0001:0008)\n"
       "drovalin-check: {DOS}\\IN.TXT ({HOST}/in.txt): 52 Bad file name or "
       "number at BodyPass 0004:0005 (follows from the 53 at 0001:0007)\n"},
      {"missing folder for the output, in one spelling",
       {{"in.txt", kReport}},
       {"in.txt", "nodir/out.txt"},
       "drovalin-check: {DOS}\\NODIR\\OUT.TXT: 76 Path not found at main "
       "sequence 0001:0008 (the cause)\n"
       "drovalin-check: 5 Illegal function call at BodyPass 0004:0002 "
       "(follows from the 76 at 0001:0008)\n"
       "drovalin-check: {DOS}\\NODIR\\OUT.TXT: 52 Bad file name or number at "
       "BodyPass 0004:0004 (follows from the 76 at 0001:0008)\n"},
      {"a folder as the input", {{"dir/", ""}}, {"dir", "out.txt"}, "*"},
      {"three names",
       {{"in.txt", kReport}},
       {"in.txt", "out.txt", "third"},
       "drovalin-check: warning: the words after the second name are "
       "ignored: \"THIRD\"\n"},
      {"8.3 name", {{"in.txt", kReport}}, {"in.txt", "a+b.txt"}, "*"},
      {"a fitted name",
       {{"in.txt", kReport}},
       {"in.txt", "abcdefghijkl"},
       "drovalin-check: warning: name 2 \"ABCDEFGHIJKL\" is fitted to a DOS "
       "name: ABCDEFGHIJKL becomes ABCDEFGH.IJK, another file than the one "
       "typed\n"},
      {"NUL", {{"in.txt", kReport}}, {"in.txt", "nul"}, ""},
      {"NUL as input",
       {},
       {"nul", "out.txt"},
       "drovalin-check: warning: the output file stays empty: the input is "
       "empty\n"},
      {"CON with no terminal", {{"in.txt", kReport}}, {"in.txt", "con"}, "*"},
      {"PIPE:", {{"in.txt", kReport}}, {"in.txt", "pipe:"}, "*"},
      {"a drive that is not there",
       {{"in.txt", kReport}},
       {"in.txt", "d:\\out.txt"},
       "*"},
      {"short and empty body lines",
       {{"in.txt", "ABCDEF\r\nAB\r\n\r\nGHIJKL\r\n"}},
       {"in.txt", "out.txt"},
       "drovalin-check: 5 Illegal function call at BodyPass 0004:0002 (the "
       "cause)\n"},
      {"lines longer than a string",
       {{"in.txt", "ABCDEF\r\n" + std::string(32770, 'L') + "\r\nEND\r\n"}},
       {"in.txt", "out.txt"},
       "drovalin-check: {DOS}\\IN.TXT ({HOST}/in.txt): 14 Out of string space "
       "at BodyPass 0004:0005 (the cause)\n"},
      {"LF-only line ends",
       {{"in.txt", "HEADING\nABCDEF\nGHIJKL\n"}},
       {"in.txt", "out.txt"},
       "drovalin-check: warning: LF-only line ends: drovalin ends a line only "
       "at a CR, so the whole file is one line and nothing is written; "
       "convert it first, e.g. with unix2dos, or sed 's/$/\\r/' old > new\n"},
      {"data after a 1Ah, which the run never reads",
       {{"in.txt", " H\r\nABCDEF\r\nGH\x1AIJKL\r\nMNOPQR\r\n"}},
       {"in.txt", "out.txt"},
       "drovalin-check: warning: a 1Ah at byte 14 (counted from 0), in line "
       "3, ends the data: the 14 bytes after it are never read\n"},
      {"a heading-only report",
       {{"in.txt", " H1\r\n H2\r\n"}},
       {"in.txt", "out.txt"},
       "*"},
      {"a big report",
       {{"in.txt", BigReport(20000)}},
       {"in.txt", "out.txt"},
       ""},
      {"the sample report",
       {{"report.txt", Sample()}},
       {"report.txt", "out.txt"},
       ""},
  };
  for (const RunCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each program gets its own folder with the same files, so that neither finds the other's
    // output.
    Folder plain;
    Folder checked;
    Populate(plain, c.before);
    Populate(checked, c.before);
    const Ran expected = RunIn(plain.path(), DrovalinBinary(), c.args);
    // The dry run must come before --run in this folder: afterwards out.txt would exist and be
    // foreseen as replaced, not created. It also means that anything the dry run changed would
    // show in the comparison with the plain folder.
    const Ran dry = RunIn(checked.path(), CheckBinary(), c.args);
    std::vector<std::string> args{"--run"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Ran ran = RunIn(checked.path(), CheckBinary(), args);
    // drovalin ends with 0 and an empty standard error in every row, also where the trace lists
    // failures. The status and the words that --run adds are therefore its own.
    EXPECT_EQ(expected.status, 0);
    EXPECT_EQ(expected.err, "");
    EXPECT_EQ(ran.out, expected.out);
    EXPECT_EQ(checked.Files(), plain.Files());
    if (c.err != "*") {
      // Expanded with the folder in which --run ran, since the full names in the trace depend on
      // it.
      EXPECT_EQ(ran.err, Expand(c.err, checked));
    }
    // Every line on standard error is the trace's or a warning.
    std::vector<std::string> failures;
    std::vector<std::string> warnings;
    // LinesAfter gives the rest of each line that has the prefix. What then begins with "warning:
    // " is a warning, and the rest are failures.
    for (const std::string& line : LinesAfter(ran.err, "drovalin-check: ")) {
      (line.rfind("warning: ", 0) == 0 ? warnings : failures).push_back(line);
    }
    // A line without the prefix is in neither list but still counts as a line feed, so the sums
    // would differ.
    EXPECT_EQ(failures.size() + warnings.size(),
              static_cast<std::size_t>(
                  std::count(ran.err.begin(), ran.err.end(), '\n')));
    // The same rule as for the dry run: a failure gives 1 even beside warnings, warnings alone
    // give 2.
    EXPECT_EQ(ran.status, !failures.empty()   ? 1
                          : !warnings.empty() ? 2
                                              : 0)
        << ran.err;
    EXPECT_EQ(dry.status, ran.status) << dry.out;
    // Compares the words and also the order, so the dry run must meet the failures in the same
    // sequence as the run.
    EXPECT_EQ(LinesAfter(dry.out, "failure: "), failures);
    // The account has the prefix "warning: " too, and LinesAfter removes it there, so it has to go
    // here before the two can be equal.
    for (std::string& w : warnings) w.erase(0, std::string("warning: ").size());
    EXPECT_EQ(LinesAfter(dry.out, "warning: "), warnings);
    // What the run wrote to a disk file, against what the dry run said.
    std::vector<std::string> written;
    // The plain folder will do, as it was found equal to the checked one above. Folders, whose
    // names end in "/", are skipped.
    for (const auto& [entry, bytes] : plain.Files()) {
      const auto was = c.before.find(entry);
      if (entry.back() == '/') continue;
      // A file counts as written if it is new or its bytes differ. One replaced by the same bytes
      // would go unseen, but no row does that.
      if (was == c.before.end() || was->second != bytes) {
        // Without the plural "s" the text matches "1 byte" as well as "10 bytes".
        written.push_back(std::to_string(bytes.size()) + " byte");
      }
    }
    const std::vector<std::string> output =
        LinesAfter(dry.out, "outcome: output file: ");
    // The account gives the host name in brackets. It begins with this folder only if the output
    // is a disk file in it; for NUL it is (/dev/null), and an output that was not opened has none.
    if (!output.empty() &&
        output[0].find("(" + checked.path() + "/") != std::string::npos) {
      ASSERT_EQ(written.size(), 1u) << output[0];
      // The comma before the number keeps "10 byte" from matching inside "110 bytes". A
      // heading-only report creates an empty file, which is matched as "0 byte".
      EXPECT_NE(output[0].find(", " + written[0]), std::string::npos)
          << output[0];
    } else {
      // A refused output or a device must leave no new or changed file behind.
      EXPECT_TRUE(written.empty()) << dry.out;
    }
    const std::vector<std::string> console =
        LinesAfter(dry.out, "outcome: console: ");
    // Exactly one console line is expected in every row, also without names, where the usage text
    // is what gets counted.
    ASSERT_EQ(console.size(), 1u) << dry.out;
    // Measured against what drovalin itself printed, so the foreseen count is tied to real output
    // and not to a number in the table.
    EXPECT_NE(
        console[0].find(", " + std::to_string(expected.out.size()) + " byte"),
        std::string::npos)
        << console[0];
  }
}

// The file-size limit (ulimit -f) is read ahead: the dry run foresees the
// full disk the run meets, at the same statement, and the bytes that fit.
TEST(CheckEndToEndTest, TheFileSizeLimitIsForeseenAndTraced) {
  constexpr long kLimit = 5000;
  Folder plain;
  Folder checked;
  // The report is 10 + 2000 * 21 = 42010 bytes, itself larger than the limit. That does no harm,
  // because the limit is on writing and the programs only read it.
  for (const Folder* f : {&plain, &checked}) f->Add("in.txt", BigReport(2000));
  // Runs before --run, so that it meets the folder without out.txt.
  const Ran dry =
      RunIn(checked.path(), CheckBinary(), {"in.txt", "out.txt"}, kLimit);
  const Ran expected =
      RunIn(plain.path(), DrovalinBinary(), {"in.txt", "out.txt"}, kLimit);
  const Ran ran = RunIn(checked.path(), CheckBinary(),
                        {"--run", "in.txt", "out.txt"}, kLimit);
  EXPECT_EQ(ran.out, expected.out);
  EXPECT_EQ(checked.Files(), plain.Files());
  // The file ends exactly at the limit, in the middle of a line: the part that fitted is kept.
  EXPECT_EQ(checked.Read("out.txt").size(), static_cast<std::size_t>(kLimit));
  // Used twice: after "drovalin-check: " in the trace and after "failure: " in the account, which
  // ties the two to the same words.
  const std::string failure =
      "{DOS}\\OUT.TXT ({HOST}/out.txt): 61 Disk full at BodyPass 0004:0004 "
      "(the cause)";
  // The whole of standard error is compared, so the full disk must be traced once and not again
  // for each line after it.
  EXPECT_EQ(ran.err, Expand("drovalin-check: " + failure + "\n", checked));
  EXPECT_EQ(ran.status, 1);

  EXPECT_EQ(dry.status, 1);
  // Each written line takes 18 bytes: 277 of them make 4986, and the 14 bytes left up to 5000 take
  // only part of the next. A line counts as written only when all of it fitted, hence 277 lines
  // beside 5000 bytes.
  for (const std::string& line : std::vector<std::string>{
           "outcome: output file: 277 lines, 5000 bytes to {DOS}\\OUT.TXT "
           "({HOST}/out.txt)",
           "outcome: output file: it is full at 5000 bytes: the file-size "
           "limit "
           "of this process (ulimit -f) is 5000 bytes",
           "failure: " + failure}) {
    EXPECT_NE(dry.out.find("\n" + Expand(line, checked) + "\n"),
              std::string::npos)
        << line << "\nin:\n"
        << dry.out;
  }
}

// On a terminal the console is the screen: --run draws it as drovalin does,
// and the trace follows once the terminal is put back.
TEST(CheckEndToEndTest, RunOnTheScreenIsDrovalinThenTheTrace) {
  Folder plain;
  Folder checked;
  for (const Folder* f : {&plain, &checked}) f->Add("in.txt", kReport);
  // Both rounds use the same two folders. The first leaves out.txt in each; the second is refused
  // its output and adds nothing, so the folders stay comparable.
  for (const std::string& out :
       {std::string("out.txt"), std::string("monthly-report.txt")}) {
    SCOPED_TRACE(out);
    const RanOnTerminal expected =
        RunOnTerminal(plain.path(), DrovalinBinary(), {"in.txt", out});
    const RanOnTerminal ran =
        RunOnTerminal(checked.path(), CheckBinary(), {"--run", "in.txt", out});
    // Makes sure that drovalin really drew a screen. Without an escape sequence the comparison
    // below would say nothing about drawing.
    EXPECT_NE(expected.ran.out.find('\x1B'), std::string::npos);
    // Must be an ASSERT: once the beginning is equal, the text is at least as long as drovalin's,
    // and the substr below cannot start past its end, which would throw.
    ASSERT_EQ(ran.ran.out.substr(0, expected.ran.out.size()), expected.ran.out);
    // On a terminal standard output and standard error arrive as one text, so the trace is
    // whatever follows drovalin's part. Its lines end in CR LF there. The second name is refused
    // because its ninth character begins the extension and its own dot is then a second one.
    const std::string trace =
        out == "out.txt"
            ? ""
            : "drovalin-check: MONTHLY-REPORT.TXT: 64 Bad file name at main "
              "sequence 0001:0008 (the cause)\r\n"
              "drovalin-check: 5 Illegal function call at BodyPass "
              "0004:0002 (follows from the 64 at 0001:0008)\r\n"
              "drovalin-check: MONTHLY-REPORT.TXT: 52 Bad file name or number "
              "at BodyPass 0004:0004 (follows from the 64 at 0001:0008)\r\n";
    EXPECT_EQ(ran.ran.out.substr(expected.ran.out.size()), trace);
    EXPECT_EQ(ran.ran.status, trace.empty() ? 0 : 1);
    EXPECT_EQ(checked.Files(), plain.Files());
  }
}

TEST(CheckEndToEndTest, OwnOptions) {
  Folder folder;
  folder.Add("in.txt", kReport);
  struct Case {
    std::vector<std::string> args;
    int status;
    // Only the beginning is compared. An empty text matches anything, so a row with "" leaves that
    // stream unchecked.
    std::string out_begins;
    std::string err_begins;
  };
  // The first "--" ends drovalin-check's own options, and what follows goes to drovalin. So "--
  // --help" is a dry run of drovalin's help, and a second "--" is taken by drovalin and does not
  // reach the command tail. "-h" beside another word is a file name, which is missing here, hence
  // status 1. Status 3 is for an unknown option and stays apart from 1 for failures and 2 for
  // warnings.
  const std::vector<Case> cases = {
      {{"--help"}, 0, "Usage: drovalin-check", ""},
      {{"-h"}, 0, "Usage: drovalin-check", ""},
      {{"--version"}, 0, "drovalin-check ", ""},
      {{"-V"}, 0, "drovalin-check ", ""},
      {{"--run", "--help", "in.txt", "out.txt"}, 0, "Usage:", ""},
      {{"--bogus", "in.txt", "out.txt"},
       3,
       "",
       "drovalin-check: unknown option --bogus"},
      {{"-x", "in.txt", "out.txt"}, 3, "", "drovalin-check: unknown option -x"},
      {{"--", "--help"},
       0,
       "drovalin-check: dry run of: drovalin --help (nothing is changed)\n"
       "outcome: drovalin prints its help text and ends; it opens no file\n",
       ""},
      {{"--", "-h", "out.txt"},
       1,
       "drovalin-check: dry run of: drovalin -h out.txt (nothing is changed)\n"
       "command tail: \"-H OUT.TXT\"\n",
       ""},
      {{"--", "--", "in.txt", "out.txt"},
       0,
       "drovalin-check: dry run of: drovalin -- in.txt out.txt (nothing is "
       "changed)\ncommand tail: \"IN.TXT OUT.TXT\"\n",
       ""},
      {{"--run", "--", "--help"}, 0, "Usage: drovalin infile outfile", ""},
      {{"--run", "--", "--version"}, 0, "drovalin 1.", ""},
  };
  for (const Case& c : cases) {
    // These rows have no name, so the arguments themselves identify the one that failed.
    SCOPED_TRACE(testing::PrintToString(c.args));
    const Ran ran = RunIn(folder.path(), CheckBinary(), c.args);
    EXPECT_EQ(ran.status, c.status);
    EXPECT_EQ(ran.out.rfind(c.out_begins, 0), 0u) << ran.out;
    EXPECT_EQ(ran.err.rfind(c.err_begins, 0), 0u) << ran.err;
  }
  // Checked once, after all the rows, since they share the folder. Three rows pass --run, but they
  // ask for help or the version, so not even those may leave an out.txt.
  EXPECT_EQ(folder.Files(), (Files{{"in.txt", kReport}}));
}

}  // namespace
}  // namespace check_test
