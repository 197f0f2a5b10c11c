/*
 * Turns the facts of a dry run into its text account, one "topic: text" line at a time. Account
 * makes a single AccountText and hands it by reference to NameLines, InputLines, OutcomeLines and
 * ClosingLines, so the order of those calls is the order of the lines. The facts and the overlay
 * are only read, through const references. ResultText works from the facts alone, without the
 * AccountText, so its closing words can be had without building an account.
 */
#include "check/account.h"

#include "check/foresight.h"
#include "check/printable.h"
#include "check/refusals.h"
#include "core/strings.h"
#include "textio/names/device_table.h"

namespace check {

namespace {

using platform::EntryKind;

// Takes the place of a count wherever run.input_unknown is set, because lines that were not read
// cannot be counted.
constexpr char kDependsOnData[] = "depends on the input's data";

std::string Quoted(const std::string& text) {
  return "\"" + Printable(text) + "\"";
}

// Only 1 takes the singular, so zero reads "0 lines". The caller gives both forms in full.
std::string Plural(std::uint64_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// The account's lines, each "topic: text".
class AccountText {
 public:
  // Each line ends in a line feed, the last one too, so a whole line can be searched for with a
  // line feed on both sides.
  void Line(const std::string& topic, const std::string& text) {
    out_ += topic + ": " + text + "\n";
  }
  std::string text() const { return out_; }

 private:
  std::string out_;
};

// WhatItIs calls this only after ruling out kFileName. A code with no case of its own reads as
// PIPE:, so a new device needs a case here.
const char* DeviceWords(int device_code) {
  switch (device_code) {
    case textio::kKeyboard:
      return "KYBD:, the keys of the terminal";
    case textio::kScreen:
      return "SCRN:, the screen";
    case textio::kConsoleDevice:
      return "CONS:, the terminal";
    case textio::kCom1:
      return "COM1:, the first serial port";
    case textio::kCom2:
      return "COM2:, the second serial port";
    case textio::kLpt1:
      return "LPT1:, the first printer";
    case textio::kLpt2:
      return "LPT2:, the second printer";
    case textio::kLpt3:
      return "LPT3:, the third printer";
    default:
      return "PIPE:";
  }
}

// The first answer that applies wins: a refusal, then a DOS device name, then what the host has
// under the name. The refusal must come first because a refused name can still carry a host name:
// "LPT1:X" is reported as refused with 64 and (/dev/lp0), not as a printer.
std::string WhatItIs(const RunFacts& run, int n) {
  const NameOnHost& name = run.name[n];
  const std::string host = Printable(name.entry.host_name);
  if (const TracedFailure* refused = run.Refusal(n)) {
    std::string text =
        "refused: " + std::to_string(refused->number) + " " + refused->message;
    // Some refusals come with no host name, as for "A+B.TXT"; the brackets are then left out too.
    if (!host.empty()) text += " (" + host + ")";
    const std::string why = WhyRefused(run, n, refused->number);
    return why.empty() ? text : text + ": " + why;
  }
  if (name.device_code != textio::kFileName) {
    return "device " + std::string(DeviceWords(name.device_code)) + " (" +
           host + "): not opened in a dry run";
  }
  switch (name.entry.kind) {
    case EntryKind::kFile:
      // Only name 2 is written to, so only there does an existing file lose its contents.
      return "existing file " + host +
             (n == 2 ? ": its contents would be replaced" : "");
    case EntryKind::kMissing:
      // Through a link that leads to no file yet, the file made is where it
      // leads.
      if (!name.entry.created_name.empty() &&
          name.entry.created_name != name.entry.host_name) {
        return "new file " + Printable(name.entry.created_name) +
               ", where the link " + host + " leads: it would be created";
      }
      // Reached when created_name is empty or the same as host_name, so there is no second name to
      // tell.
      return "new file " + host + ": it would be created";
    case EntryKind::kPipe:
      return "FIFO or socket " + host + ": not opened in a dry run";
    case EntryKind::kDevice:
      return "device " + host + ": not opened in a dry run";
    case EntryKind::kTerminal:
      return "terminal " + host + ": not opened in a dry run";
    case EntryKind::kNullDevice:
      return "null device " + host + ": not opened in a dry run";
    case EntryKind::kDescriptor:
      return DescriptorWords(name.entry.descriptor) +
             (n == 1 ? ": read from where it stands; the dry run reads "
                       "nothing from it"
                     : ": written where it writes, never cut");
    case EntryKind::kFolder:
      return "folder " + host;
  }
  // The switch has no default: a kind not listed above ends here, and its line stops after the
  // colon.
  return "";
}

// run.name is indexed from 1. With no names a single line stands for both; with one name, name 2
// still gets its own line.
void NameLines(AccountText& w, const RunFacts& run) {
  if (run.command.count < 1) {
    w.Line("names",
           "none: drovalin shows its two-line usage text and touches no file");
    return;
  }
  for (int n = 1; n <= 2; ++n) {
    const NameOnHost& name = run.name[n];
    const std::string topic = "name " + std::to_string(n);
    if (name.given.empty()) {
      // A name not given still goes through WhatItIs, which supplies the refusal, as in "none:
      // refused: 52 Bad file name or number: there is no second name".
      w.Line(topic, "none: " + WhatItIs(run, n));
      continue;
    }
    std::string text = Quoted(name.given);
    // The full name is empty for "KYBD:" or "A+B.TXT", for example, and the " = " part is then
    // dropped.
    if (!name.full_name.empty()) {
      text += " = " + Printable(DosSpelling(name.full_name));
    }
    w.Line(topic, text + ": " + WhatItIs(run, n));
  }
}

std::string LineEnds(const InputFacts& in) {
  // Each comparison adds 0 or 1, so this counts the different line ends present. With 0 CR LF, 3
  // CR and 2 LF it is 2, and the mixed text gives all three numbers, the zero included.
  const int kinds = (in.cr_lf > 0) + (in.cr_alone > 0) + (in.lf_alone > 0);
  if (kinds == 0) return "none (the file is one line)";
  if (kinds > 1) {
    return "mixed: " + std::to_string(in.cr_lf) + " CR LF, " +
           std::to_string(in.cr_alone) + " CR, " + std::to_string(in.lf_alone) +
           " LF alone";
  }
  // Exactly one of the three counts is above zero here, so two tests are enough.
  return in.cr_lf > 0 ? "CR LF" : in.cr_alone > 0 ? "CR" : "LF only";
}

// Adds nothing when run.input is not set, as for a FIFO whose data are left unread.
void InputLines(AccountText& w, const RunFacts& run) {
  if (!run.input) return;
  const InputFacts& in = *run.input;
  if (run.name[1].entry.kind == EntryKind::kNullDevice) {
    w.Line("input", "the null device: it gives no data");
  } else {
    w.Line("input", Plural(in.size_bytes, "byte", "bytes") +
                        ", line ends: " + LineEnds(in));
  }
  // A mark with data after it is a warning.
  if (in.has_end_mark && in.size_bytes == in.end_mark_offset + 1) {
    // Offsets count from 0: a mark at 28 is the last byte of a 29-byte file.
    w.Line("input", "1Ah at byte " + std::to_string(in.end_mark_offset) +
                        " (counted from 0), its last byte: the end mark of a "
                        "DOS text file, which ends the data");
  }
  // Lines are numbered from 1, so 0 means that there is no such line.
  if (in.long_line != 0) {
    w.Line("input", "line " + std::to_string(in.long_line) +
                        " is longer than " +
                        std::to_string(core::kMaxStringLength) +
                        " bytes: reading it fails, and the passes stop there");
  }
  // The test is on the line number and not on the length, because an empty body line has a length
  // of 0 and still counts.
  if (in.short_line != 0) {
    w.Line("input", "line " + std::to_string(in.short_line) +
                        ", a body line of " +
                        Plural(in.short_line_bytes, "byte", "bytes") +
                        ", is too short to trim: it is written whole, and "
                        "nothing after it is written");
  }
  // The body count is what the headings leave, 4 - 1 = 3, so heading_lines must not exceed lines.
  std::string lines = Plural(in.lines, "line", "lines") + ": " +
                      std::to_string(in.heading_lines) + " heading, " +
                      std::to_string(in.lines - in.heading_lines) + " body";
  // With headings only, no body line is held back and the remark would be untrue.
  if (in.lines > in.heading_lines) {
    lines += "; the last line is read but never written";
  }
  w.Line("input", lines);
}

std::string RoomWords(const OverlayFile& file) {
  const std::string bytes = Plural(file.room_bytes, "byte", "bytes");
  return file.room == Room::kSizeLimit
             ? "the file-size limit of this process (ulimit -f) is " + bytes
             : "its file system has about " + bytes + " free";
}

void OutcomeLines(AccountText& w, const RunFacts& run,
                  const OverlayPlatform& overlay) {
  const WrittenBytes& console = overlay.console();
  // Built before the branches because both ways out of this method end with it.
  const std::string console_line =
      "console: " + (run.input_unknown
                         ? std::string(kDependsOnData)
                         : Plural(console.lines, "line", "lines") + ", " +
                               Plural(console.bytes, "byte", "bytes"));
  if (run.command.count < 1) {
    w.Line("outcome", console_line);
    return;
  }
  w.Line("outcome",
         "heading lines shown: " +
             (run.input_unknown
                  ? std::string(kDependsOnData)
                  : std::to_string(run.record->heading_lines_shown())));
  const NameOnHost& out = run.name[2];
  // The overlay is asked by host name for a device and by full DOS name otherwise.
  const std::string& key =
      out.device_code != 0 ? out.entry.host_name : out.full_name;
  const OverlayFile* file =
      key.empty() || !run.Opened(2) ? nullptr : overlay.Written(key);
  // Covers an empty key, a name 2 that was not opened, and an overlay with no record under the
  // key.
  if (file == nullptr) {
    w.Line("outcome", "output file: not opened, nothing is written");
  } else if (run.input_unknown) {
    w.Line("outcome", "output file: " + std::string(kDependsOnData) + "; to " +
                          Subject(out, 2));
  } else {
    const OutputRecord& written = run.output();
    w.Line("outcome",
           "output file: " + Plural(written.lines_written, "line", "lines") +
               ", " + Plural(written.bytes_written, "byte", "bytes") + " to " +
               Subject(out, 2));
    // At a full disk the byte count includes the part of a line that still fitted.
    if (file->full) {
      w.Line("outcome", "output file: it is full at " +
                            Plural(written.bytes_written, "byte", "bytes") +
                            ": " + RoomWords(*file));
    }
    // The difference is unsigned, so lines_given must be at least lines_written.
    const std::uint64_t lost = written.lines_given - written.lines_written;
    if (lost > 0) {
      w.Line("outcome",
             "output file: " + Plural(lost, "line", "lines") +
                 " given to it never reach it: their bytes did not fit");
    }
  }
  w.Line("outcome", console_line);
}

void ClosingLines(AccountText& w, const RunFacts& run,
                  const std::vector<std::string>& warnings) {
  const auto& failures = run.trace->failures();
  for (const TracedFailure& f : failures) w.Line("failure", f.line);
  for (const std::string& warning : warnings) w.Line("warning", warning);
  const std::string result = ResultText(run, warnings.size());
  w.Line("result", result);
}

}  // namespace

// A foreseen failure outranks all that stays unknown. Otherwise the unread input and the
// unforeseeable output choose among four texts. The test of count comes first, so a run without
// names never asks about name 2. The number of warnings is added to whichever text was chosen.
std::string ResultText(const RunFacts& run, std::size_t warnings) {
  const std::size_t failures = run.trace->failures().size();
  const bool input = run.input_unknown;
  const bool output = run.command.count >= 1 && run.Opened(2) &&
                      !OutputForeseeable(run.name[2]);
  std::string result;
  if (failures > 0) {
    result = Plural(failures, "failure", "failures") + " would be trapped";
  } else if (input && output) {
    result =
        "no failure foreseen up to the input's data and what the output "
        "takes, which decide the rest";
  } else if (input) {
    result =
        "no failure foreseen up to the input's data, which decide the rest";
  } else if (output) {
    result =
        "no failure foreseen up to what the output takes: what a device, the "
        "terminal or a pipe does with its writes only the run shows";
  } else {
    result = "no failure would be trapped";
  }
  if (warnings > 0) result += "; " + Plural(warnings, "warning", "warnings");
  return result;
}

std::string Account(const RunFacts& facts, const OverlayPlatform& overlay,
                    const std::vector<std::string>& warnings) {
  AccountText w;
  std::string words = "drovalin";
  // `given` holds the words as typed and `text` the upper-cased tail: "in.txt out.txt" here,
  // "IN.TXT OUT.TXT" in the next line.
  if (!facts.command.given.empty()) {
    words += " " + Printable(facts.command.given);
  }
  w.Line("drovalin-check", "dry run of: " + words + " (nothing is changed)");
  w.Line("command tail", Quoted(facts.command.text));
  NameLines(w, facts);
  InputLines(w, facts);
  OutcomeLines(w, facts, overlay);
  ClosingLines(w, facts, warnings);
  return w.text();
}

}  // namespace check
