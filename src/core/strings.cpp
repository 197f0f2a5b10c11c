/*
 * Cuts, copies, compares and joins byte strings, raising error 5 for arguments out of range before
 * a result is built. Mid copies what MidView finds, so both share its checks.
 */
#include "core/strings.h"

#include "core/runtime_error.h"

namespace core {

std::string_view MidView(std::string_view text, std::int16_t start,
                         std::int16_t length) {
  if (length < 0) throw RuntimeError(kIllegalFunctionCall);
  if (start < 1) throw RuntimeError(kIllegalFunctionCall);
  const std::size_t from = static_cast<std::size_t>(start - 1);
  // substr would throw std::out_of_range for a start well past the end; this returns an empty view
  // instead.
  if (from >= text.size()) return std::string_view();
  return text.substr(from, static_cast<std::size_t>(length));
}

std::string Mid(std::string_view text, std::int16_t start,
                std::int16_t length) {
  return std::string(MidView(text, start, length));
}

std::string Chr(int code) {
  if (code < 0 || code > 255) throw RuntimeError(kIllegalFunctionCall);
  return std::string(1, static_cast<char>(code));
}

void Assign(std::string& variable, std::string_view text) {
  if (text.data() == variable.data() && text.size() <= variable.size()) {
    // The wanted bytes already stand at the front, so cutting the length is enough.
    variable.resize(text.size());
  } else {
    variable.assign(text);
  }
}

bool Equal(const std::string& a, const std::string& b) { return a == b; }

std::string Concat(const std::string& a, const std::string& b) {
  if (a.size() + b.size() > static_cast<std::size_t>(kMaxStringLength)) {
    throw RuntimeError(kIllegalFunctionCall);
  }
  return a + b;
}

}  // namespace core
