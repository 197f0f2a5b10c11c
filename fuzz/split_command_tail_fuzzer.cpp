// SplitCommandTail over any command tail, against the rules written out
// plainly: leading spaces skipped, cut at the first CR or 00h, a to z
// upper-cased, then the first two runs of characters other than space and
// tab are the names.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/error_trap.h"
#include "driver/split_command_tail.h"
#include "fuzz_check.h"
#include "platform/fake/fake_platform.h"

namespace {

std::vector<std::string> ExpectedNames(const std::string& tail) {
  std::size_t i = 0;
  while (i < tail.size() && tail[i] == ' ') ++i;
  std::string text;
  for (; i < tail.size() && tail[i] != '\r' && tail[i] != '\0'; ++i) {
    const char c = tail[i];
    text += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  }
  std::vector<std::string> names;
  bool in_word = false;
  for (const char c : text) {
    if (c == ' ' || c == '\t') {
      in_word = false;
      continue;
    }
    if (!in_word) {
      if (names.size() == 2) break;
      names.emplace_back();
      in_word = true;
    }
    names.back() += c;
  }
  return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size > 300) return 0;
  const std::string tail(reinterpret_cast<const char*>(data), size);
  platform::fake::FakePlatform fake;
  fake.SetCommandTail(tail);  // the host's CR follows
  core::ErrorTrap trap([] {});
  bool failed = false;
  trap.Install([&] { failed = true; });

  float count = 0;
  float limit = 2;
  driver::NameArray names;
  driver::SplitCommandTail(count, names, limit, trap, fake);

  const std::vector<std::string> expected = ExpectedNames(tail + '\r');
  FUZZ_CHECK(!failed);
  FUZZ_CHECK(count == static_cast<float>(expected.size()));
  for (std::size_t i = 0; i < names.size(); ++i) {
    const bool named = i >= 1 && i <= expected.size();
    FUZZ_CHECK(names[i] == (named ? expected[i - 1] : ""));
  }
  return 0;
}
