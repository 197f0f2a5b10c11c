#include "check/account.h"

#include "core/runtime_error.h"
#include "driver/program.h"
#include "platform/posix/descriptor_names.h"
#include "textio/names/device_table.h"

namespace check {

namespace {

// The main sequence's statements that open files 1 and 2, and its first
// pass.
constexpr int kOpenStatement[3] = {0, 7, 8};
constexpr int kFirstPass = 9;

int MainSequence() { return driver::kMainSequence.number; }

std::string Quoted(const std::string& text) {
  return "\"" + Printable(text) + "\"";
}

std::string Plural(std::uint64_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

class Writer {
 public:
  void Line(const std::string& topic, const std::string& text) {
    out_ += topic + ": " + text + "\n";
  }
  std::string text() const { return out_; }

 private:
  std::string out_;
};

void CommandLines(Writer& w, const CommandNames& c) {
  w.Line("command tail", Quoted(c.text));
  if (!c.cut) return;
  using platform::posix::LeftOut;
  std::string text;
  if (c.why == LeftOut::kDoesNotFit) {
    text = "cut at 126 bytes: the tail ends before " + Quoted(c.lost) +
           ", which did not fit";
  } else {
    text = "the tail ends before " + Quoted(c.left_out) + ", which " +
           (c.why == LeftOut::kCarriageReturn
                ? "holds a carriage return, where a DOS command tail ends"
                : "holds a blank beside other characters: each name must be "
                  "one whole argument");
    if (c.lost.size() > c.left_out.size()) {
      text += "; the words after it are left out too";
    }
  }
  if (c.missing_name != 0) {
    text += "; so name " + std::to_string(c.missing_name) + " is missing";
  }
  w.Line("command tail", text);
}

// A word on the usual cause of a refused name.
std::string WhyRefused(int number, int file_number, bool device_name) {
  if (device_name) {
    switch (number) {
      case core::kBadFileName:
        return ": the device does not take the text after its colon";
      case core::kDeviceUnavailable:
        return ": that device is not here (or there is no terminal)";
      default:
        break;
    }
  }
  switch (number) {
    case core::kBadFileNameOrNumber:
      return ": there is no name";
    case core::kFileNotFound:
      return ": there is no such file";
    case core::kBadFileMode:
      return file_number == 1 ? ": that device cannot be read"
                              : ": that device cannot be written";
    case core::kFileAlreadyOpen:
      return ": it is the input file";
    case core::kBadFileName:
      return ": a DOS name has at most 8 characters, a dot and 3 more, and "
             "none of \" + , : ; < = > [ ] | or a byte below 20h";
    case core::kDeviceUnavailable:
      return ": there is no such drive or device here";
    case core::kPathFileAccessError:
      return file_number == 1 ? ": it cannot be read (a folder?)"
                              : ": it is read-only, or a folder";
    case core::kPathNotFound:
      return ": there is no such folder";
    default:
      return "";
  }
}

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

// "descriptor 1, standard output".
std::string DescriptorWords(int fd) {
  std::string words = "descriptor " + std::to_string(fd);
  if (const char* usual = platform::posix::StandardDescriptorName(fd);
      *usual != '\0') {
    words += std::string(", ") + usual;
  }
  return words;
}

// Why a descriptor name was refused.
std::string WhyDescriptorRefused(const HostEntry& entry, int number,
                                 int file_number) {
  if (entry.kind == EntryKind::kMissing) {
    return ": " + DescriptorWords(entry.descriptor) + " is not open" +
           (file_number == 2 ? ", and nothing is created among the descriptors"
                             : "");
  }
  if (number == core::kPathFileAccessError) {
    return ": " + DescriptorWords(entry.descriptor) +
           (file_number == 1
                ? " is not open for reading, or is a folder"
                : " is not open for writing, or is a read-only file or a "
                  "folder");
  }
  return WhyRefused(number, file_number, false);
}

std::string WhatItIs(const DryRun& run, int n) {
  const NameOnHost& name = run.name[n];
  const TracedFailure* refused =
      run.trace->At(MainSequence(), kOpenStatement[n]);
  const std::string& host =
      name.device_code != 0 ? name.device_node : name.entry.host_path;
  const bool descriptor = name.device_code == 0 && name.entry.descriptor >= 0;
  if (refused != nullptr) {
    std::string text =
        "refused: " + std::to_string(refused->number) + " " + refused->message;
    if (!host.empty()) text += " (" + Printable(host) + ")";
    if (descriptor)
      return text + WhyDescriptorRefused(name.entry, refused->number, n);
    return text + WhyRefused(refused->number, n, name.device_code != 0);
  }
  if (descriptor) {
    return DescriptorWords(name.entry.descriptor) +
           (n == 1 ? ": read from where it stands"
                   : ": written where it writes, never cut");
  }
  if (name.device_code != 0) {
    return "device " + std::string(DeviceWords(name.device_code)) + " (" +
           Printable(host) + "): not opened in a dry run";
  }
  switch (name.entry.kind) {
    case EntryKind::kFile:
      return "existing file " + Printable(host) +
             (n == 2 ? ": its contents would be replaced" : "");
    case EntryKind::kMissing:
      return "new file " + Printable(host) + ": it would be created";
    case EntryKind::kCharacterDevice:
      return std::string(name.entry.terminal ? "terminal " : "device ") +
             Printable(host) + ": not opened in a dry run";
    case EntryKind::kOther:
      return "FIFO or socket " + Printable(host) + ": not opened in a dry run";
    case EntryKind::kFolder:
      return "folder " + Printable(host);
  }
  return "";
}

void NameLines(Writer& w, const DryRun& run) {
  if (run.command.count < 1) {
    w.Line("names",
           "none: drovalin shows its two-line usage text and touches no file");
    return;
  }
  for (int n = 1; n <= 2; ++n) {
    const NameOnHost& name = run.name[n];
    const std::string topic = "name " + std::to_string(n);
    if (name.given.empty()) {
      w.Line(topic, "none: " + WhatItIs(run, n));
      continue;
    }
    std::string text = Quoted(name.given);
    if (!name.full_name.empty()) text += " = " + Printable(name.full_name);
    w.Line(topic, text + ": " + WhatItIs(run, n));
  }
}

std::string LineEnds(const InputFacts& in) {
  const int kinds = (in.cr_lf > 0) + (in.cr_alone > 0) + (in.lf_alone > 0);
  if (kinds == 0) return "none (the file is one line)";
  if (kinds > 1) {
    return "mixed: " + std::to_string(in.cr_lf) + " CR LF, " +
           std::to_string(in.cr_alone) + " CR, " + std::to_string(in.lf_alone) +
           " LF alone";
  }
  return in.cr_lf > 0 ? "CR LF" : in.cr_alone > 0 ? "CR" : "LF only";
}

void InputLines(Writer& w, const DryRun& run) {
  const NameOnHost& name = run.name[1];
  if (name.device_code != 0 || name.entry.kind == EntryKind::kCharacterDevice ||
      name.entry.kind == EntryKind::kOther ||
      (run.input && run.input->device)) {
    if (run.trace->At(MainSequence(), kOpenStatement[1]) == nullptr) {
      w.Line("input",
             "not a disk file: what it would deliver cannot be foreseen; the "
             "dry run reads nothing from it");
    }
    return;
  }
  if (!run.input || run.input->opened != platform::Condition::kOk) return;
  const InputFacts& in = *run.input;
  w.Line("input", Plural(in.size_bytes, "byte", "bytes") +
                      ", line ends: " + LineEnds(in));
  if (in.lf_alone > 0 && in.cr_lf == 0 && in.cr_alone == 0) {
    w.Line("input",
           "warning: LF-only line ends: drovalin ends a line only at a CR, so "
           "the whole file is one line and nothing is written; convert it "
           "first, e.g. with unix2dos, or sed 's/$/\\r/' old > new");
  } else if (in.lf_alone > 0) {
    w.Line("input", "warning: " + Plural(in.lf_alone, "LF", "LFs") +
                        " without a CR before it stay part of their lines");
  }
  if (in.has_end_mark) {
    w.Line("input",
           "1Ah at byte " + std::to_string(in.end_mark_offset) + " (line " +
               std::to_string(in.end_mark_line) + "): the data end there; " +
               Plural(in.size_bytes - in.end_mark_offset, "byte", "bytes") +
               " from it on are never read");
  }
  if (in.long_line != 0) {
    w.Line("input", "line " + std::to_string(in.long_line) +
                        " is longer than " + std::to_string(kLongestLine) +
                        " bytes: reading it fails, and the passes stop there");
  }
  if (in.short_line != 0) {
    w.Line("input", "line " + std::to_string(in.short_line) +
                        ", a body line of " +
                        Plural(in.short_line_bytes, "byte", "bytes") +
                        ", is too short to trim: it is written whole, and "
                        "nothing after it is written");
  }
  std::string lines = Plural(in.lines, "line", "lines") + ": " +
                      std::to_string(in.heading_lines) + " heading, " +
                      std::to_string(in.lines - in.heading_lines) + " body";
  if (in.lines > in.heading_lines) {
    lines += "; the last line is read but never written";
  }
  w.Line("input", lines);
}

// The heading shows unless opening a file failed before the passes, which
// sets the flag that makes the heading pass leave after one read; a line too
// long to read ends it.
std::uint64_t HeadingShown(const DryRun& run) {
  if (!run.input || run.input->device ||
      run.input->opened != platform::Condition::kOk) {
    return 0;
  }
  for (const TracedFailure& f : run.trace->failures()) {
    if (f.procedure == MainSequence() && f.statement < kFirstPass) return 0;
  }
  const InputFacts& in = *run.input;
  if (in.long_line != 0 && in.long_line <= in.heading_lines) {
    return in.long_line - 1;
  }
  return in.heading_lines;
}

void OutcomeLines(Writer& w, const DryRun& run) {
  const WrittenBytes& console = run.overlay->console();
  const std::string console_line =
      "console: " + Plural(console.lines, "line", "lines") + ", " +
      Plural(console.bytes, "byte", "bytes");
  if (run.command.count < 1) {
    w.Line("outcome", console_line);
    return;
  }
  w.Line("outcome",
         "heading lines shown: " + std::to_string(HeadingShown(run)));
  const NameOnHost& out = run.name[2];
  const std::string& key =
      out.device_code != 0 ? out.device_node : out.full_name;
  const OverlayFile* file = key.empty() ? nullptr : run.overlay->Written(key);
  if (file == nullptr) {
    w.Line("outcome", "output file: not opened, nothing is written");
  } else {
    w.Line("outcome",
           "output file: " + Plural(file->written.lines, "line", "lines") +
               ", " + Plural(file->written.bytes, "byte", "bytes") + " to " +
               Subject(out, 2));
  }
  w.Line("outcome", console_line);
}

void FailureLines(Writer& w, const DryRun& run) {
  const auto& failures = run.trace->failures();
  for (const TracedFailure& f : failures) w.Line("failure", f.line);
  if (failures.empty()) {
    w.Line("result", "no failure would be trapped");
  } else {
    w.Line("result", Plural(failures.size(), "failure", "failures") +
                         " would be trapped");
  }
}

}  // namespace

std::string Account(const DryRun& run) {
  Writer w;
  std::string words = "drovalin";
  if (!run.command.given.empty()) words += " " + Printable(run.command.given);
  w.Line("drovalin-check", "dry run of: " + words + " (nothing is changed)");
  CommandLines(w, run.command);
  NameLines(w, run);
  InputLines(w, run);
  OutcomeLines(w, run);
  FailureLines(w, run);
  return w.text();
}

}  // namespace check
