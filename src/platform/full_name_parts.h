// Taking a DOS full name ("C:\REPORTS\IN.TXT") apart, as every host's walk
// of it does: the separators, a folder prefix, and the components one by
// one, each without the dot that may end it ("IN." is "IN").
#ifndef DROVALIN_PLATFORM_FULL_NAME_PARTS_H_
#define DROVALIN_PLATFORM_FULL_NAME_PARTS_H_

#include <cstddef>
#include <string_view>

namespace platform {

inline bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Whether `name` begins with `prefix`, '\\' and '/' taken as the same.
inline bool BeginsWith(std::string_view name, std::string_view prefix) {
  if (name.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (name[i] != prefix[i] &&
        !(IsSeparator(name[i]) && IsSeparator(prefix[i]))) {
      return false;
    }
  }
  return true;
}

// The component that begins at `pos`: its text, without a dot that ends
// it, and where it ends (the next separator, or the end of the name).
struct NameComponent {
  std::string_view text;
  std::size_t end = 0;
};
inline NameComponent ComponentAt(std::string_view full_name, std::size_t pos) {
  std::size_t end = pos;
  while (end < full_name.size() && !IsSeparator(full_name[end])) ++end;
  std::string_view text = full_name.substr(pos, end - pos);
  if (!text.empty() && text.back() == '.') text.remove_suffix(1);
  return {text, end};
}

}  // namespace platform

#endif  // DROVALIN_PLATFORM_FULL_NAME_PARTS_H_
