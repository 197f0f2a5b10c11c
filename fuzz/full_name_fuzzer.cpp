// The fully qualified name of any name: either refused with 64 or 68, or a
// name that keeps every rule of the form, and that is its own full name.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/runtime_error.h"
#include "fuzz_check.h"
#include "platform/fake/fake_platform.h"
#include "textio/names/full_name.h"

namespace {

constexpr std::size_t kMaxFullName = 129;
constexpr std::string_view kRefused = "\"+,:;<=>[]|";

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// One component: at most 8 characters of name, a '.' and at most 3 of
// extension; never "." or "..", nor beginning with a dot.
void CheckComponent(std::string_view component) {
  if (component.empty()) return;
  FUZZ_CHECK(component.front() != '.');
  const std::size_t dot = component.find('.');
  const std::size_t name =
      dot == std::string_view::npos ? component.size() : dot;
  FUZZ_CHECK(name <= 8);
  if (dot != std::string_view::npos) {
    const std::string_view extension = component.substr(dot + 1);
    FUZZ_CHECK(extension.size() <= 3);
    FUZZ_CHECK(extension.find('.') == std::string_view::npos);
  }
}

std::string Qualify(platform::fake::FakePlatform& fake, const std::string& name,
                    int* error) {
  *error = 0;
  try {
    return textio::FullName(fake, name);
  } catch (const core::RuntimeError& e) {
    *error = e.number;
  }
  return "";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size < 1 || size > 400) return 0;
  platform::fake::FakePlatform fake;
  // The first byte picks the current directory: the root, or a folder.
  if (data[0] & 1) fake.SetCurrentDirectory("");
  if (data[0] & 2) fake.SetCurrentDirectory("WORK\\SUBDIR\\ABCDEFGH.IJK");
  const std::string name(reinterpret_cast<const char*>(data + 1), size - 1);

  int error = 0;
  const std::string full = Qualify(fake, name, &error);
  if (error != 0) {
    FUZZ_CHECK(error == 64 || error == 68);
    return 0;
  }
  FUZZ_CHECK(full.size() >= 3 && full.size() <= kMaxFullName);
  FUZZ_CHECK(!(full[0] >= 'a' && full[0] <= 'z'));
  FUZZ_CHECK(full[1] == ':' && IsSeparator(full[2]));
  std::size_t begin = 3;
  for (std::size_t i = 2; i < full.size(); ++i) {
    const char c = full[i];
    FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20);
    FUZZ_CHECK(!(c >= 'a' && c <= 'z'));
    if (i > 2) FUZZ_CHECK(kRefused.find(c) == std::string_view::npos);
    if (IsSeparator(c) && i > 2) {
      CheckComponent(std::string_view(full).substr(begin, i - begin));
      begin = i + 1;
    }
  }
  CheckComponent(std::string_view(full).substr(begin));

  // A full name is its own full name.
  int again_error = 0;
  FUZZ_CHECK(Qualify(fake, full, &again_error) == full && again_error == 0);
  return 0;
}
