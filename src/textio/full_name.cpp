#include "textio/full_name.h"

#include "textio/runtime_error.h"

namespace textio {

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

// Builds the name component by component after the drive and the root.
class Builder {
 public:
  explicit Builder(std::string prefix, std::size_t root_end)
      : out_(std::move(prefix)), root_end_(root_end) {}

  // A component and the separator that ended it (0 at the end of the name).
  void Component(const std::string& component, char separator) {
    if (component == ".") return;  // dropped with its separator
    if (component == "..") {
      DropLastComponent();
      return;
    }
    out_ += component;
    if (separator != 0) out_ += separator;
  }

  std::string Take() { return std::move(out_); }

 private:
  // Drops "NAME\" at the end; climbing above the root is refused.
  void DropLastComponent() {
    if (out_.size() <= root_end_) throw RuntimeError(kBadFileName);
    std::size_t end = out_.size() - 1;  // the separator after the component
    std::size_t start = end;
    while (start > root_end_ && !IsSeparator(out_[start - 1])) --start;
    out_.erase(start);
  }

  std::string out_;
  std::size_t root_end_;
};

}  // namespace

std::string FullName(platform::Platform& platform, const std::string& name) {
  // 1. Drive.
  std::size_t pos = 0;
  char drive = platform.CurrentDrive();
  if (name.size() >= 2 && name[1] == ':') {
    drive = Upper(name[0]);
    pos = 2;
  }
  std::string prefix{drive, ':'};
  // 2. Directory: a relative name continues from the current directory.
  if (pos < name.size() && IsSeparator(name[pos])) {
    prefix += name[pos++];
  } else {
    std::string directory;
    if (platform.CurrentDirectory(drive, &directory) != platform::Condition::kOk) {
      throw RuntimeError(kDeviceUnavailable);
    }
    prefix += '\\';
    if (!directory.empty()) prefix += directory + '\\';
  }
  // 3, 4. The components, in upper case; "." and ".." resolved.
  Builder builder(prefix, 3);
  std::string component;
  for (; pos < name.size(); ++pos) {
    const char c = name[pos];
    if (IsSeparator(c)) {
      builder.Component(component, c);
      component.clear();
    } else {
      component += Upper(c);
    }
  }
  builder.Component(component, 0);
  return builder.Take();
}

bool HasWildcardInLastComponent(const std::string& full_name) {
  for (std::size_t i = full_name.size(); i > 0; --i) {
    const char c = full_name[i - 1];
    if (IsSeparator(c)) return false;
    if (c == '*' || c == '?') return true;
  }
  return false;
}

}  // namespace textio
