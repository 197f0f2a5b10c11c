#include "check/show_listing.h"

#include <algorithm>
#include <cinttypes>
#include <string_view>
#include <vector>

#include "platform/cp437.h"
#include "platform/text_output.h"

namespace check {

namespace {

// The left column: number (and + for the rest of a line), offset, fate.
constexpr int kNumberWidth = 6;
constexpr int kOffsetWidth = 9;
constexpr int kFateWidth = 8;
constexpr int kLeftWidth = kNumberWidth + 1 + kOffsetWidth + 1 + kFateWidth + 1;
constexpr int kNarrowestText = 12;
// Of a long run of one fate: its first and last lines.
constexpr std::uint64_t kRunHead = 3;
constexpr std::size_t kRunTail = 2;
constexpr std::size_t kTrimBytes = 3;

constexpr char kReset[] = "\x1b[0m";

const char* FateColor(Fate fate) {
  switch (fate) {
    case Fate::kHead:
      return "36";
    case Fate::kBody:
      return "32";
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

int WidthOf(const std::vector<Unit>& units) {
  int width = 0;
  for (const Unit& u : units) width += u.width;
  return width;
}

// The bytes of a line's span that are known, by position: all of them, or
// the first and the last.
class Span {
 public:
  explicit Span(const ReadStatement& read) : read_(read) {}
  std::uint64_t length() const { return read_.length; }
  bool Known(std::uint64_t at) const {
    return at < read_.head.size() || at >= TailStart();
  }
  unsigned char At(std::uint64_t at) const {
    return static_cast<unsigned char>(
        at < read_.head.size() ? read_.head[at] : read_.tail[at - TailStart()]);
  }
  bool whole() const { return read_.head.size() == read_.length; }

 private:
  std::uint64_t TailStart() const {
    return whole() ? read_.length : read_.length - read_.tail.size();
  }
  const ReadStatement& read_;
};

// Where the last bytes of the line begin, before its line end: the three a
// body line loses, with the 00h bytes among them.
std::uint64_t LastBytes(const Span& span, std::size_t end_bytes) {
  std::uint64_t at =
      span.length() - std::min<std::uint64_t>(span.length(), end_bytes);
  std::size_t counted = 0;
  while (at > 0 && counted < kTrimBytes && span.Known(at - 1)) {
    --at;
    if (span.At(at) != 0) ++counted;
  }
  return at;
}

std::vector<Unit> Units(const Span& span, std::uint64_t from, std::uint64_t to,
                        std::uint64_t trim_from, bool color) {
  std::vector<Unit> units;
  for (std::uint64_t at = from; at < to && span.Known(at); ++at) {
    Unit u = UnitOf(span.At(at), color);
    u.trimmed = at >= trim_from;
    units.push_back(std::move(u));
  }
  return units;
}

std::string Text(const ShownLine& line, const ListingStyle& style) {
  const ReadStatement& read = line.read;
  const Span span(read);
  const std::uint64_t end =
      read.length - std::min<std::uint64_t>(read.length, read.end_bytes);
  const std::uint64_t last = LastBytes(span, read.end_bytes);
  const std::uint64_t trim_from = line.trimmed ? last : read.length + 1;
  // Trimmed bytes stop at the line end.
  auto units_of = [&](std::uint64_t from, std::uint64_t to) {
    std::vector<Unit> units = Units(span, from, to, trim_from, style.color);
    for (std::size_t i = 0; i < units.size(); ++i) {
      if (from + i >= end) units[i].trimmed = false;
    }
    return units;
  };
  // Plain text marks the trimmed bytes with a bar, one column more.
  const int bar = !style.color && line.trimmed && last < end ? 1 : 0;
  const int budget = std::max(kNarrowestText, style.width - kLeftWidth - bar);
  std::vector<Unit> units = units_of(0, read.length);
  if (!span.whole() || WidthOf(units) > budget) {
    // The start of the line, then its last bytes and line end.
    const std::vector<Unit> back = units_of(last, read.length);
    const Unit gap(style.color ? "\u2026" : "...", style.color ? 1 : 3, true);
    const int room = budget - WidthOf(back) - gap.width;
    std::vector<Unit> front;
    int used = 0;
    for (Unit& u : units) {
      if (front.size() >= last || used + u.width > room) break;
      used += u.width;
      front.push_back(std::move(u));
    }
    front.push_back(gap);
    front.insert(front.end(), back.begin(), back.end());
    units = std::move(front);
  }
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

std::string Left(const ShownLine& line, bool color) {
  char number[32];
  std::snprintf(number, sizeof number, "%*" PRIu64 "%c%*" PRIu64 " ",
                kNumberWidth, line.number, line.read.continued ? '+' : ' ',
                kOffsetWidth, line.read.offset);
  std::string fate = FateName(line.fate);
  if (line.fate == Fate::kStop) fate += " " + std::to_string(line.failure);
  const std::size_t pad =
      fate.size() < kFateWidth ? kFateWidth - fate.size() : 0;
  return number + Styled(fate, FateColor(line.fate), color) +
         std::string(pad + 1, ' ');
}

}  // namespace

std::string ListingLine(const ShownLine& line, const ListingStyle& style) {
  return Left(line, style.color) + Text(line, style);
}

// A line in one write, so that its colours are never cut off from their
// end; nothing more once the reader has gone.
void TextListing::Put(const std::string& text) {
  if (std::ferror(out_)) return;
  const std::string line = text + '\n';
  platform::WriteText(out_, line);
}

void TextListing::Line(const ShownLine& line) {
  if (std::ferror(out_)) return;
  if (!headed_) {
    Put("  line    offset fate     text");
    headed_ = true;
  }
  if (!in_run_ || line.fate != run_fate_ ||
      line.read.after_end != run_after_end_) {
    EndRun();
    in_run_ = true;
    run_fate_ = line.fate;
    run_after_end_ = line.read.after_end;
  }
  ++run_lines_;
  if (style_.all || run_lines_ <= kRunHead) {
    Put(ListingLine(line, style_));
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
    const std::string fate = FateName(run_fate_);
    const std::string count = std::to_string(left_out_) + " more " + fate +
                              (left_out_ == 1 ? " line" : " lines");
    Put(std::string(kLeftWidth, ' ') +
        (style_.color ? Styled("\u2026 " + count, "2", true) : "... " + count));
  }
  for (const ShownLine& line : kept_) Put(ListingLine(line, style_));
  kept_.clear();
  left_out_ = 0;
  run_lines_ = 0;
  in_run_ = false;
}

void TextListing::Note(const std::string& text) {
  EndRun();
  Put(text);
}

void TextListing::End() { EndRun(); }

std::string JsonString(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto b = static_cast<unsigned char>(c);
    switch (b) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (b < 0x20 || b >= 0x7F) {
          char hex[8];
          std::snprintf(hex, sizeof hex, "\\u%04X", b);
          out += hex;
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

void JsonListing::Line(const ShownLine& line) {
  if (std::ferror(out_)) return;
  std::fprintf(out_,
               "{\"number\":%" PRIu64 ",\"offset\":%" PRIu64
               ",\"length\":%" PRIu64 ",\"fate\":\"%s\",\"failure\":",
               line.number, line.read.offset, line.read.length,
               FateName(line.fate));
  if (line.failure == 0) {
    std::fputs("null,\"message\":null", out_);
  } else {
    std::fprintf(out_, "%d,\"message\":%s", line.failure,
                 JsonString(line.message).c_str());
  }
  std::fprintf(out_, ",\"written\":%s}\n", line.written ? "true" : "false");
}

void JsonListing::Note(const std::string& text) {
  std::fprintf(notes_, "%s\n", text.c_str());
}

}  // namespace check
