#include "check/show_listing.h"

#include <algorithm>
#include <cinttypes>
#include <string_view>
#include <vector>

#include "filter/report_filter.h"
#include "platform/cp437.h"
#include "platform/text_output.h"

namespace check {

namespace {

constexpr int kFateWidth = 8;
// Of a long run of one fate: its first and last lines.
constexpr std::uint64_t kRunHead = 3;
constexpr std::size_t kRunTail = 2;
constexpr auto kTrimBytes = static_cast<std::size_t>(filter::kTrimCount);

constexpr char kReset[] = "\x1b[0m";

int Digits(std::uint64_t n) {
  int digits = 1;
  while (n >= 10) {
    n /= 10;
    ++digits;
  }
  return digits;
}

int LeftWidth(const NumberColumns& c) {
  return c.number + 1 + c.offset + 1 + kFateWidth + 1;
}

// A body line whose bytes never reached the output is shown as lost.
std::string FateText(const InputLine& line) {
  if (line.fate == Fate::kBody && line.given && !line.written) return "lost";
  std::string fate = FateName(line.fate);
  if (line.fate == Fate::kStop) fate += " " + std::to_string(line.failure);
  return fate;
}

const char* FateColor(const InputLine& line) {
  switch (line.fate) {
    case Fate::kHead:
      return "36";
    case Fate::kBody:
      return line.given && !line.written ? "1;31" : "32";
    case Fate::kLast:
      return "33";
    case Fate::kStop:
      return "1;31";
    case Fate::kUnread:
      return "2";
  }
  return "";
}

std::string Styled(const std::string& text, const char* code, bool color) {
  if (!color || *code == '\0') return text;
  return std::string("\x1b[") + code + "m" + text + kReset;
}

// One byte as the listing shows it: at most four bytes of text.
struct Unit {
  Unit() = default;
  // The text is copied, so a caller may pass a view of its own locals, as UnitOf does. It must fit
  // in four bytes, because size records the full length given.
  Unit(std::string_view shown, int columns = 1, bool a_mark = false)
      : size(static_cast<unsigned char>(shown.size())),
        width(columns),
        mark(a_mark) {
    shown.copy(text, sizeof text);
  }
  std::string_view view() const { return {text, size}; }

  char text[4] = {};
  unsigned char size = 0;
  int width = 1;
  bool mark = false;  // not the byte itself: a sign for it
  bool trimmed = false;
};

Unit UnitOf(unsigned char b, bool color) {
  switch (b) {
    case '\r':
      return Unit("\\r", 2, true);
    case '\n':
      return Unit("\\n", 2, true);
    case '\t':
      return Unit("\\t", 2, true);
    case 0x00:
      return Unit("\\0", 2, true);
    case 0x1A:
      return Unit("^Z", 2, true);
    case '\\':
      // Plain text doubles the backslash so that a real one followed by r cannot be taken for a
      // CR; in colour the style of a mark tells the two apart.
      return color ? Unit("\\") : Unit("\\\\", 2, true);
    default:
      break;
  }
  if (b >= 0x20 && b < 0x7F) {
    const char c = static_cast<char>(b);
    return Unit(std::string_view(&c, 1));
  }
  if (color) return Unit(platform::Cp437Utf8(b));
  static constexpr char kHex[] = "0123456789ABCDEF";
  const char hex[4] = {'\\', 'x', kHex[b >> 4], kHex[b & 0xF]};
  return Unit(std::string_view(hex, 4), 4, true);
}

// The columns the units take, the bar before the first trimmed one
// included.
int WidthOf(const std::vector<Unit>& units, bool color) {
  int width = 0;
  bool barred = false;
  for (const Unit& u : units) {
    width += u.width;
    if (!color && u.trimmed && !barred) {
      ++width;
      barred = true;
    }
  }
  return width;
}

// The bytes of a line that are known, by position: all of them, or the
// first and the last.
class Span {
 public:
  explicit Span(const InputLine& line) : line_(line) {}
  std::uint64_t length() const { return line_.length; }
  bool Known(std::uint64_t at) const {
    return at < line_.head.size() || at >= TailStart();
  }
  unsigned char At(std::uint64_t at) const {
    return static_cast<unsigned char>(
        at < line_.head.size() ? line_.head[at] : line_.tail[at - TailStart()]);
  }
  bool whole() const { return line_.head.size() == line_.length; }

 private:
  std::uint64_t TailStart() const {
    return whole() ? line_.length : line_.length - line_.tail.size();
  }
  const InputLine& line_;
};

// Where the last bytes of the line begin, before its line end: the three a
// body line loses, with the 00h bytes among them.
std::uint64_t LastBytes(const Span& span, std::size_t end_bytes) {
  std::uint64_t at =
      span.length() - std::min<std::uint64_t>(span.length(), end_bytes);
  std::size_t counted = 0;
  // Zero bytes are passed over without being counted: in A B 00h C D CR LF the scan starts at 5,
  // counts D, C and B, and returns 1. It stops early at the start of the line or at a byte that
  // was not kept.
  while (at > 0 && counted < kTrimBytes && span.Known(at - 1)) {
    --at;
    if (span.At(at) != 0) ++counted;
  }
  return at;
}

std::vector<Unit> Units(const Span& span, std::uint64_t from, std::uint64_t to,
                        std::uint64_t trim_from, std::uint64_t end,
                        bool color) {
  std::vector<Unit> units;
  for (std::uint64_t at = from; at < to && span.Known(at); ++at) {
    Unit u = UnitOf(span.At(at), color);
    // Trimmed bytes stop at the line end.
    u.trimmed = at >= trim_from && at < end;
    units.push_back(std::move(u));
  }
  return units;
}

// The units that fit in `budget` columns: all of them, or the start of the
// line, a gap, and its last bytes and line end.
std::vector<Unit> Fitted(const InputLine& line, int budget, bool color) {
  const Span span(line);
  const std::uint64_t end =
      line.length - std::min<std::uint64_t>(line.length, line.end_bytes);
  const std::uint64_t last = LastBytes(span, line.end_bytes);
  const std::uint64_t trim_from = line.trimmed ? last : line.length + 1;
  std::vector<Unit> units = Units(span, 0, line.length, trim_from, end, color);
  if (span.whole() && WidthOf(units, color) <= budget) return units;
  const Unit gap(color ? "\u2026" : "...", color ? 1 : 3, true);
  std::vector<Unit> back =
      Units(span, last, line.length, trim_from, end, color);
  if (WidthOf(back, color) + gap.width > budget) back.clear();
  const int room = budget - WidthOf(back, color) - gap.width;
  std::vector<Unit> front;
  for (Unit& u : units) {
    if (front.size() >= last) break;
    front.push_back(u);
    if (WidthOf(front, color) > room) {
      front.pop_back();
      break;
    }
  }
  if (gap.width <= budget) front.push_back(gap);
  front.insert(front.end(), back.begin(), back.end());
  return front;
}

std::string Text(const InputLine& line, const ListingStyle& style, int budget) {
  const std::vector<Unit> units = Fitted(line, budget, style.color);
  std::string out;
  const bool unread = line.fate == Fate::kUnread;
  std::string current;  // the style in effect
  bool barred = false;
  for (const Unit& u : units) {
    if (!style.color) {
      if (u.trimmed && !barred) {
        out += '|';
        barred = true;
      }
      out += u.view();
      continue;
    }
    std::string code;
    if (unread || u.trimmed) code = "2";
    if (u.mark) code += code.empty() ? "35" : ";35";
    if (code != current) {
      if (!current.empty()) out += kReset;
      if (!code.empty()) out += "\x1b[" + code + "m";
      current = code;
    }
    out += u.view();
  }
  if (style.color && !current.empty()) out += kReset;
  return out;
}

std::string Left(const InputLine& line, const NumberColumns& c, bool color) {
  char number[64];
  std::snprintf(number, sizeof number, "%*" PRIu64 "%c%*" PRIu64 " ", c.number,
                line.number, line.continued ? '+' : ' ', c.offset, line.offset);
  const std::string fate = FateText(line);
  const std::size_t pad =
      fate.size() < kFateWidth ? kFateWidth - fate.size() : 0;
  return number + Styled(fate, FateColor(line), color) +
         std::string(pad + 1, ' ');
}

// Lines of one kind make a run: the same fate, lost or not, and the bytes
// after the end of the data apart.
std::string KindOf(const InputLine& line) {
  if (line.after_end) return "unread after the end";
  return line.fate == Fate::kStop ? "stop" : FateText(line);
}

}  // namespace

NumberColumns NumberColumns::For(std::uint64_t lines,
                                 std::uint64_t size_bytes) {
  NumberColumns c;
  c.number = std::max(c.number, Digits(lines));
  c.offset = std::max(c.offset, Digits(size_bytes));
  return c;
}

std::string ListingLine(const InputLine& line, const ListingStyle& style,
                        const NumberColumns& columns) {
  const int budget = std::max(0, style.width - LeftWidth(columns));
  return Left(line, columns, style.color) + Text(line, style, budget);
}

std::string ListingHeading(const NumberColumns& c) {
  std::string row =
      std::string(static_cast<std::size_t>(c.number - 4), ' ') + "line ";
  row += std::string(static_cast<std::size_t>(c.offset - 6), ' ') + "offset ";
  return row + "fate     text";
}

// A line in one write, so that its colours are never cut off from their
// end; nothing more once the reader has gone.
void TextListing::Put(const std::string& text) {
  if (std::ferror(out_)) return;
  const std::string line = text + '\n';
  platform::WriteText(out_, line);
}

void TextListing::Line(const InputLine& line) {
  if (std::ferror(out_)) return;
  if (!headed_) {
    if (columns_of_) columns_ = columns_of_();
    Put(ListingHeading(columns_));
    headed_ = true;
  }
  const std::string kind = KindOf(line);
  if (!in_run_ || kind != run_kind_) {
    EndRun();
    in_run_ = true;
    run_kind_ = kind;
  }
  ++run_lines_;
  if (style_.all || run_lines_ <= kRunHead) {
    Put(ListingLine(line, style_, columns_));
    return;
  }
  kept_.push_back(line);
  if (kept_.size() > kRunTail + 1) {
    kept_.pop_front();
    ++left_out_;
  }
}

void TextListing::EndRun() {
  if (left_out_ > 0) {
    left_out_ += kept_.size() - kRunTail;
    while (kept_.size() > kRunTail) kept_.pop_front();
    const std::string count = std::to_string(left_out_) + " more " + run_kind_ +
                              (left_out_ == 1 ? " line" : " lines");
    Put(std::string(static_cast<std::size_t>(LeftWidth(columns_)), ' ') +
        (style_.color ? Styled("\u2026 " + count, "2", true) : "... " + count));
  }
  for (const InputLine& line : kept_) Put(ListingLine(line, style_, columns_));
  kept_.clear();
  left_out_ = 0;
  run_lines_ = 0;
  in_run_ = false;
}

void TextListing::Note(const std::string& text) {
  // Held lines come before the note, and the next line starts a new run even if its fate is the
  // same.
  EndRun();
  Put(text);
}

void TextListing::End() { EndRun(); }

}  // namespace check
