#include "platform/win32/host_command_tail.h"

#include "platform/win32/console_text.h"

namespace platform::win32 {

namespace {

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

// Where the program's name ends.
std::size_t AfterProgramName(std::wstring_view line) {
  if (!line.empty() && line[0] == L'"') {
    const std::size_t end = line.find(L'"', 1);
    return end == std::wstring_view::npos ? line.size() : end + 1;
  }
  const std::size_t end = line.find_first_of(L" \t");
  return end == std::wstring_view::npos ? line.size() : end;
}

// Where the word from `at` on ends, as the C runtime splits words: a double
// quote not escaped by an odd number of backslashes opens or closes a
// quoted part, in which blanks are part of the word. The word itself, when
// asked for, is its characters less those quotes, each run of backslashes
// before a quote halved, and an escaped quote a quote.
std::size_t AfterWord(std::wstring_view line, std::size_t at,
                      std::wstring* word = nullptr) {
  while (at < line.size() && IsBlank(line[at])) ++at;
  bool quoted = false;
  std::size_t backslashes = 0;
  for (; at < line.size(); ++at) {
    const wchar_t c = line[at];
    if (IsBlank(c) && !quoted) break;
    if (c == L'"') {
      if (word != nullptr) {
        word->resize(word->size() - (backslashes + 1) / 2);
        if (backslashes % 2 == 1) *word += L'"';
      }
      if (backslashes % 2 == 0) quoted = !quoted;
    } else if (word != nullptr) {
      *word += c;
    }
    backslashes = c == L'\\' ? backslashes + 1 : 0;
  }
  return at;
}

}  // namespace

HostCommandTail MakeCommandTail(std::wstring_view command_line, int own_words) {
  std::size_t end = AfterProgramName(command_line);
  for (int i = 0; i < own_words; ++i) end = AfterWord(command_line, end);
  HostCommandTail made;
  made.tail = TextBytes(command_line.substr(end));
  if (made.tail.size() > kMaxCommandTail) {
    made.loss.why = TailCut::kCutShort;
    made.loss.first = made.loss.all = made.tail.substr(kMaxCommandTail);
    made.tail.resize(kMaxCommandTail);
  }
  made.tail += '\r';
  return made;
}

std::vector<std::string> CommandWords(std::wstring_view command_line) {
  const std::size_t name_end = AfterProgramName(command_line);
  std::wstring_view name = command_line.substr(0, name_end);
  if (!name.empty() && name.front() == L'"') {
    name.remove_prefix(1);
    if (!name.empty() && name.back() == L'"') name.remove_suffix(1);
  }
  std::vector<std::string> words = {TextBytes(name)};
  for (std::size_t at = name_end;;) {
    while (at < command_line.size() && IsBlank(command_line[at])) ++at;
    if (at == command_line.size()) return words;
    std::wstring word;
    at = AfterWord(command_line, at, &word);
    words.push_back(TextBytes(word));
  }
}

}  // namespace platform::win32
