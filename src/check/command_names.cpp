#include "check/command_names.h"

#include "core/error_trap.h"
#include "driver/split_command_tail.h"

namespace check {

namespace {

constexpr std::size_t kTailLimit = 126;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The command text as the splitter receives it: leading spaces skipped, up
// to the CR or a zero byte, a to z in upper case.
std::string CommandText(const std::string& tail) {
  std::string text;
  std::size_t i = 0;
  while (i < tail.size() && tail[i] == ' ') ++i;
  for (; i < tail.size() && tail[i] != '\r' && tail[i] != '\0'; ++i) {
    const char c = tail[i];
    text += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return text;
}

// The tail as the host hands it over, less its CR.
std::string RawTail(const std::string& tail) {
  const std::size_t end = tail.find('\r');
  return end == std::string::npos ? tail : tail.substr(0, end);
}

int WordsIn(const std::string& text) {
  int words = 0;
  bool in_word = false;
  for (const char c : text) {
    if (!IsBlank(c) && !in_word) ++words;
    in_word = !IsBlank(c);
  }
  return words;
}

}  // namespace

CommandNames ReadCommandNames(platform::Platform& platform,
                              const std::vector<std::string>& words) {
  CommandNames names;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i > 0) names.given += ' ';
    names.given += words[i];
  }
  const std::string raw = RawTail(platform.CommandTail());
  names.text = CommandText(raw);

  // The program's own splitter, under a trap of its own.
  core::ErrorTrap trap([] {});
  trap.Install([] {});
  driver::NameArray found;
  float count = 0;
  float limit = 2;
  driver::SplitCommandTail(count, found, limit, trap, platform);
  names.count = static_cast<int>(count);
  names.name[1] = found[1];
  names.name[2] = found[2];

  names.cut = names.given.size() > kTailLimit;
  if (names.cut && names.given.compare(0, raw.size(), raw) == 0) {
    names.lost = names.given.substr(raw.size());
    // The last word of the tail lost its end when the cut came inside it.
    const bool inside = !raw.empty() && !IsBlank(raw.back()) &&
                        !names.lost.empty() && !IsBlank(names.lost.front());
    const int last = WordsIn(raw);
    if (inside && last <= 2) {
      names.cut_name = last;
      std::size_t start = raw.size();
      while (start > 0 && !IsBlank(names.given[start - 1])) --start;
      std::size_t end = raw.size();
      while (end < names.given.size() && !IsBlank(names.given[end])) ++end;
      names.cut_word = names.given.substr(start, end - start);
    }
  }
  return names;
}

}  // namespace check
