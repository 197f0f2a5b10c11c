/*
 * Runs a binary in a test's folder, either on pipes or on a pseudo-terminal, and prepares and
 * picks apart the text such tests compare. Both ways of running build the same child first and
 * share one time limit. Expand and LinesAfter only work on strings and start nothing.
 */
#include "test_support/companion_runs.h"

#include <chrono>
#include <sstream>
#include <utility>

namespace test_support {

namespace {

// Long enough for a loaded machine; a run that waits for a device or a FIFO
// instead of ending is what the limit catches.
constexpr auto kRunLimit = std::chrono::seconds(20);

Child ChildOf(const std::string& folder, const std::string& binary,
              const std::vector<std::string>& args) {
  Child child;
  child.argv.push_back(binary);
  child.argv.insert(child.argv.end(), args.begin(), args.end());
  child.dir = folder;
  return child;
}

}  // namespace

Ran RunIn(const std::string& folder, const std::string& binary,
          const std::vector<std::string>& args, long file_size_limit) {
  Child child = ChildOf(folder, binary, args);
  // Keeps the outcome the same whether or not the tests were started from a terminal.
  child.own_session = true;
  child.file_size_limit = file_size_limit;
  Pipes pipes;
  // A read of standard input meets its end at once instead of waiting.
  pipes.stdin_null = true;
  pipes.capture_stderr = true;
  pipes.time_limit = kRunLimit;
  return Run(child, pipes);
}

RanOnTerminal RunOnTerminal(const std::string& folder,
                            const std::string& binary,
                            const std::vector<std::string>& args) {
  Child child = ChildOf(folder, binary, args);
  // A terminal that could show the screen, were it ever used.
  child.env["TERM"] = "xterm";
  // The argument types select the overload that takes a Child, so this is no recursion.
  const EndedOnTerminal ended = RunOnTerminal(child, kRunLimit);
  return RanOnTerminal{ended.ended, ended.modes_changed};
}

// With the folder /tmp/a1, {DOS} becomes C:\TMP\A1 and {HOST} stays /tmp/a1; only a to z change
// case.
std::string Expand(std::string text, const Folder& folder) {
  std::string dos = "C:";
  for (const char c : folder.path()) {
    dos += c == '/'               ? '\\'
           : c >= 'a' && c <= 'z' ? static_cast<char>(c - 32)
                                  : c;
  }
  for (const auto& [key, value] :
       {std::pair<std::string, std::string>{"{DOS}", dos},
        {"{HOST}", folder.path()}}) {
    // The search resumes behind the inserted value, so a value containing the key cannot loop
    // forever.
    for (std::size_t at = text.find(key); at != std::string::npos;
         at = text.find(key, at + value.size())) {
      text.replace(at, key.size(), value);
    }
  }
  return text;
}

// Keeps the order and duplicates; an empty prefix matches every line.
std::vector<std::string> LinesAfter(const std::string& text,
                                    const std::string& prefix) {
  std::vector<std::string> found;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(prefix, 0) == 0) found.push_back(line.substr(prefix.size()));
  }
  return found;
}

}  // namespace test_support
