/*
 * Turns the facts gathered about one run into sentences for the user. Each step appends to one
 * shared vector, in the order the user reads them: the command tail, the fitted names, the input,
 * the output. When the command holds no name, the work stops after the first step. The output step
 * depends on what is known of the input, since the reason an output stays empty is worked out from
 * the input's line counts.
 */
#include "check/warnings.h"

#include "check/foresight.h"
#include "check/printable.h"
#include "platform/host_platform.h"
#include "textio/names/device_table.h"

namespace check {

namespace {

using platform::EntryKind;

std::string Quoted(const std::string& text) {
  return "\"" + Printable(text) + "\"";
}

std::string Count(std::uint64_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

void CommandWarnings(const CommandNames& c, std::vector<std::string>& out) {
  // A cut tail that leaves no name gets this sentence and not the one about the usage text. The
  // check for ignored words runs either way.
  if (c.cut) {
    using platform::TailCut;
    std::string text;
    if (c.why == TailCut::kDoesNotFit) {
      text = "the command tail ends before " + Quoted(c.lost) +
             ", which did not fit in its 126 bytes";
    } else if (c.why == TailCut::kCutShort) {
      text = "the command tail ends after its 126 bytes, before " +
             Quoted(c.lost) + ", even inside a name";
    } else {
      // Any reason other than the three tested by name gets the wording about a blank, so a value
      // added to TailCut needs a branch of its own.
      text = "the command tail ends before " + Quoted(c.left_out) + ", which " +
             (c.why == TailCut::kCarriageReturn
                  ? "holds a carriage return, where a DOS command tail ends"
                  : "holds a blank beside other characters: each name must "
                    "be one whole argument");
      // Just the lengths are compared: 7 characters in left_out and 15 in lost add the clause, 7
      // in both do not.
      if (c.lost.size() > c.left_out.size()) {
        text += "; the words after it are left out too";
      }
    }
    // Names count from 1, so 0 stands for no missing name.
    if (c.missing_name != 0) {
      text += "; so name " + std::to_string(c.missing_name) + " is missing";
    }
    out.push_back(text);
  } else if (c.count == 0) {
    out.push_back(
        "drovalin gets no file name: it shows its two-line usage text and "
        "touches no file");
  }
  if (!c.ignored.empty()) {
    out.push_back("the words after the second name are ignored: " +
                  Quoted(c.ignored));
  }
}

void FittedWarnings(const NameOnHost& name, int n,
                    std::vector<std::string>& out) {
  // Warnings passes the second name even when the command holds one, so a name without a full name
  // is passed over.
  if (name.full_name.empty()) return;
  for (const textio::NameReport::Fitted& f : name.report.fitted) {
    out.push_back("name " + std::to_string(n) + " " + Quoted(name.given) +
                  " is fitted to a DOS name: " + Printable(f.given) +
                  " becomes " + Printable(f.fitted) +
                  ", another file than the one typed");
  }
}

// A single CR, paired or alone, makes this false, and so does an input without any LF.
// InputWarnings and OutputWarnings share the test, so that such a file is explained once.
bool LfOnly(const InputFacts& in) {
  return in.lf_alone > 0 && in.cr_lf == 0 && in.cr_alone == 0;
}

void InputWarnings(const RunFacts& f, std::vector<std::string>& out) {
  if (f.input_unknown) {
    const NameOnHost& in = f.name[1];
    const char* what = in.entry.kind == EntryKind::kDescriptor
                           ? "a descriptor this process holds"
                           : ReachWords(ReachOf(in));
    out.push_back("the input " + Subject(in, 1) + " is " + what +
                  ": the dry run does not read it, so that its data stay "
                  "for the run; what is shown and written, and any failure a "
                  "line causes, depends on them");
    return;
  }
  if (!f.input) return;
  const InputFacts& in = *f.input;
  if (LfOnly(in)) {
    out.push_back(
        std::string("LF-only line ends: drovalin ends a line only at a CR, so "
                    "the whole file is one line and nothing is written; "
                    "convert it first, e.g. ") +
        platform::HostWords().lf_only_advice);
  } else if (in.lf_alone > 0) {
    // With 5 CR LF pairs and 2 lone LFs an editor may show 7 line ends, but the input has 5.
    out.push_back((in.lf_alone == 1
                       ? std::string("1 LF without a CR before it stays part "
                                     "of its line")
                       : std::to_string(in.lf_alone) +
                             " LFs without a CR before them stay part of "
                             "their lines") +
                  ", so the output has fewer lines than the input's line ends "
                  "suggest");
  }
  // A mark in the last byte hides nothing and is not reported: with 100 bytes and the mark at 99,
  // 100 > 100 fails. At 97 the count is 100 - 97 - 1 = 2, and the test keeps that subtraction from
  // wrapping. The count is given only for complete facts.
  if (in.has_end_mark && in.size_bytes > in.end_mark_offset + 1) {
    out.push_back("a 1Ah at byte " + std::to_string(in.end_mark_offset) +
                  " (counted from 0), in line " +
                  std::to_string(in.end_mark_line) + ", ends the data: " +
                  (in.complete
                       ? "the " +
                             Count(in.size_bytes - in.end_mark_offset - 1,
                                   "byte", "bytes") +
                             " after it are never read"
                       : std::string("what follows it is never read")));
  }
}

// Why an output that was opened stays empty without a failure.
std::string WhyEmpty(const InputFacts& in) {
  // Must come before the heading test, which would also hold for an empty input, as 0 equals 0.
  if (in.lines == 0) {
    return in.size_bytes == 0 ? "the input is empty"
                              : "the input holds no line";
  }
  if (in.heading_lines == in.lines) {
    return in.lines == 1 ? "its one line is a heading line (it begins with a "
                           "space), which is shown, not written"
                         : "all " + std::to_string(in.lines) +
                               " lines of the input are heading lines (they "
                               "begin with a space), which are shown, not "
                               "written";
  }
  // Holds only when nothing failed and nothing was written, which OutputWarnings checks before it
  // calls.
  return "its only body line is the input's last line, which is read but "
         "never written";
}

// What the run's writes to an output the dry run does not open can meet.
std::string UnforeseenOutput(const NameOnHost& name) {
  const std::string subject = "the output " + Subject(name, 2);
  switch (ReachOf(name)) {
    case Reach::kPipe:
      return subject +
             " is a FIFO or socket: the run waits until a program reads it, "
             "and its writes fail once that program is gone";
    case Reach::kTerminal:
      return subject +
             " is the terminal: the dry run does not open it, and what "
             "writing to it meets (a closed terminal, a stopped job) only the "
             "run shows";
    // Every other reach is worded as a device, so the caller must first rule out outputs that can
    // be foreseen.
    default:
      return subject +
             " is a device: the dry run does not open it, and opening it or "
             "writing to it can fail, which only the run shows";
  }
}

void OutputWarnings(const RunFacts& f, std::vector<std::string>& out) {
  if (!f.Opened(2)) return;
  const NameOnHost& name = f.name[2];
  if (f.dry_run && !OutputForeseeable(name)) {
    out.push_back(UnforeseenOutput(name));
  }
  // The order matters: f.input is tested before LfOnly dereferences it.
  if (!f.trace->failures().empty() || f.input_unknown || !f.input ||
      f.output().lines_written > 0 || ReachOf(name) == Reach::kNullDevice ||
      LfOnly(*f.input)) {
    return;
  }
  out.push_back("the output file stays empty: " + WhyEmpty(*f.input));
}

}  // namespace

std::vector<std::string> Warnings(const RunFacts& facts) {
  std::vector<std::string> out;
  CommandWarnings(facts.command, out);
  if (facts.command.count < 1) return out;
  FittedWarnings(facts.name[1], 1, out);
  FittedWarnings(facts.name[2], 2, out);
  InputWarnings(facts, out);
  OutputWarnings(facts, out);
  return out;
}

}  // namespace check
