/*
 * Turns UTF-8 text with colour sequences into UTF-16 for a console, as runs with attributes or as
 * one string that keeps the sequences. StyledRuns looks for a control sequence at each position
 * before it lets AppendCharacter take a character; an m sequence changes the running Style, from
 * which AttributesOf works out the attribute afresh. ConsoleCharacters uses AppendCharacter alone,
 * so ESC passes as an ordinary character. Both loops advance by the length a helper answers, which
 * must therefore never be 0 for a character.
 */
#include "platform/win32/console_styles.h"

#include "platform/cp437.h"

namespace platform::win32 {

namespace {

constexpr char kEscape = 0x1B;
constexpr std::uint16_t kBright = 0x08;  // FOREGROUND_INTENSITY
// The usual sequences' colours, black, red, green, yellow, blue, magenta,
// cyan and white, in the console's bits: blue 1, green 2, red 4.
constexpr std::uint16_t kConsoleColor[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Appends the character that begins at `at` and answers its length in
// bytes: a whole UTF-8 character, or else the byte's glyph.
std::size_t AppendCharacter(std::string_view text, std::size_t at,
                            std::wstring& out) {
  const auto b = static_cast<unsigned char>(text[at]);
  if (b == '\n') {
    out += L"\r\n";
    return 1;
  }
  if (b < 0x80) {
    out += static_cast<wchar_t>(b);
    return 1;
  }
  const std::size_t length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 0;
  // The mask keeps the lead byte's payload, and each further byte adds six bits: E2 96 91 gives 2,
  // 96h, then 2591h. A stray 80h to BFh has length 0 and is not whole.
  char32_t code = b & (0x7F >> length);
  bool whole = length > 0 && b <= 0xF4 && at + length <= text.size();
  for (std::size_t i = 1; whole && i < length; ++i) {
    const auto c = static_cast<unsigned char>(text[at + i]);
    whole = (c & 0xC0) == 0x80;
    code = (code << 6) | (c & 0x3F);
  }
  // The least code each length may carry, by length, so an overlong form such as C0 80 is refused.
  // Only its first byte is then consumed, and the next is tried anew.
  static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (!whole || code < kLeast[length] || code > 0x10FFFF ||
      (code >= 0xD800 && code <= 0xDFFF)) {
    out += static_cast<wchar_t>(Cp437CodePoint(b));
    return 1;
  }
  if (code > 0xFFFF) {
    // A surrogate pair: 1F600h leaves F600h, which becomes D83Dh and DE00h.
    code -= 0x10000;
    out += static_cast<wchar_t>(0xD800 + (code >> 10));
    out += static_cast<wchar_t>(0xDC00 + (code & 0x3FF));
  } else {
    out += static_cast<wchar_t>(code);
  }
  return length;
}

// The length of the control sequence at `at` (ESC [ parameters final), or
// 0 when none begins there.
std::size_t SequenceLength(std::string_view text, std::size_t at) {
  if (text[at] != kEscape || at + 1 >= text.size() || text[at + 1] != '[')
    return 0;
  for (std::size_t i = at + 2; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x40 && c <= 0x7E) return i + 1 - at;
    // A byte that is neither parameter nor final ends the attempt, and the ESC is then shown as a
    // character.
    if (c < 0x20 || c > 0x3F) return 0;
  }
  return 0;
}

struct Style {
  int foreground = -1;  // 0 to 7, or -1 for the console's own
  int background = -1;
  bool bold = false;
  bool faint = false;
};

// Fields act from left to right on the style so far, so "1;31" adds bold, then red. An empty field
// counts as 0 and resets; an unlisted number changes nothing.
void Apply(std::string_view parameters, Style& style) {
  std::size_t at = 0;
  do {
    const std::size_t end = parameters.find(';', at);
    const std::string_view field = parameters.substr(at, end - at);
    int n = 0;
    for (const char c : field) {
      if (c < '0' || c > '9') return;  // no sequence of ours
      n = n * 10 + (c - '0');
    }
    if (n == 0) {
      style = Style{};
    } else if (n == 1) {
      style.bold = true;
    } else if (n == 2) {
      style.faint = true;
    } else if (n == 22) {
      style.bold = style.faint = false;
    } else if (n >= 30 && n <= 37) {
      style.foreground = n - 30;
    } else if (n == 39) {
      style.foreground = -1;
    } else if (n >= 40 && n <= 47) {
      style.background = n - 40;
    } else if (n == 49) {
      style.background = -1;
    }
    at = end == std::string_view::npos ? end : end + 1;
  } while (at != std::string_view::npos);
}

std::uint16_t AttributesOf(const Style& style, std::uint16_t plain) {
  std::uint16_t foreground =
      style.foreground < 0 ? plain & 0x0F : kConsoleColor[style.foreground];
  if (style.bold) foreground |= kBright;
  // Faint comes after bold and wins over it: "1;2;31" gives 4, not 0Ch.
  if (style.faint) {
    // Dark grey for the console's own colour, the dark half of another.
    foreground = style.foreground < 0 ? kBright : foreground & ~kBright;
  }
  const std::uint16_t background =
      style.background < 0
          ? plain & 0xF0
          : static_cast<std::uint16_t>(kConsoleColor[style.background] << 4);
  return static_cast<std::uint16_t>(background | foreground);
}

}  // namespace

std::vector<StyledRun> StyledRuns(std::string_view text, std::uint16_t plain) {
  std::vector<StyledRun> runs;
  Style style;
  StyledRun run{L"", plain};
  for (std::size_t at = 0; at < text.size();) {
    if (const std::size_t n = SequenceLength(text, at); n > 0) {
      if (text[at + n - 1] == 'm') {
        // Cuts off ESC [ and the final m: five bytes leave "36", three leave an empty field, a
        // reset.
        Apply(text.substr(at + 2, n - 3), style);
        const std::uint16_t attributes = AttributesOf(style, plain);
        // A sequence that leaves the attribute unchanged does not split the run, and a run without
        // text is dropped.
        if (attributes != run.attributes) {
          if (!run.text.empty()) runs.push_back(std::move(run));
          run = StyledRun{L"", attributes};
        }
      }
      at += n;
      continue;
    }
    at += AppendCharacter(text, at, run.text);
  }
  if (!run.text.empty()) runs.push_back(std::move(run));
  return runs;
}

std::wstring ConsoleCharacters(std::string_view text) {
  std::wstring out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    at += AppendCharacter(text, at, out);
  }
  return out;
}

}  // namespace platform::win32
