#include "textio/names/full_name.h"

#include <string_view>
#include <utility>

#include "core/runtime_error.h"

namespace textio {

namespace {

constexpr std::size_t kMaxFullName = 129;
constexpr std::size_t kMaxNamePart = 8;
constexpr std::size_t kMaxExtension = 3;
constexpr std::string_view kForbidden = "\"+,:;<=>[]|";

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

char Upper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

bool IsForbidden(char c) {
  return static_cast<unsigned char>(c) < 0x20 ||
         kForbidden.find(c) != std::string_view::npos;
}

// Appends the characters after the drive and the directory, one at a time,
// fitting each component to eight characters of name and three of extension
// and resolving "." and "..". Every refusal is 64; a report, when there is
// one, is told which rule, and which components were fitted.
class Builder {
 public:
  using Broken = NameReport::Broken;

  // `root_end` is where the root's separator ends: nothing before it can be
  // climbed out of.
  Builder(std::string prefix, std::size_t root_end, std::size_t max_length,
          NameReport* report)
      : out_(std::move(prefix)),
        root_end_(root_end),
        max_length_(max_length),
        start_(out_.size()),
        report_(report) {}

  void Add(char c) {
    if (IsForbidden(c)) Refuse(Broken::kForbiddenCharacter, c);
    if (IsSeparator(c)) {
      EndComponent(c);
      return;
    }
    if (report_ != nullptr) given_ += c;
    if (dots_ > 0 || (c == '.' && out_.size() == start_)) {
      AddDot(c);
      return;
    }
    if (c == '.') {
      if (in_extension_) Refuse(Broken::kSecondDot);
      BeginExtension();
      return;
    }
    if (!in_extension_ && name_length_ == kMaxNamePart) {
      BeginExtension();
      by_fitting_ = fitted_ = true;
    }
    if (in_extension_) {
      if (extension_length_ == kMaxExtension) {
        fitted_ = true;
        return;  // dropped
      }
      ++extension_length_;
    } else {
      ++name_length_;
    }
    Append(c);
  }

  // The end of the name: a last "." or ".." is resolved as if a separator
  // followed, but none is added.
  std::string Finish() {
    EndComponent(0);
    if (report_ != nullptr) {
      for (const Fitted& f : fitted_components_)
        report_->fitted.push_back(f.names);
    }
    return std::move(out_);
  }

 private:
  struct Fitted {
    std::size_t at;  // where the component begins in the full name
    NameReport::Fitted names;
  };

  [[noreturn]] void Refuse(Broken broken, char c = 0) {
    if (report_ != nullptr) {
      report_->broken = broken;
      report_->character = c;
      report_->component = given_;
      report_->extension_by_fitting = by_fitting_;
    }
    throw core::RuntimeError(core::kBadFileName);
  }

  void Append(char c) {
    if (out_.size() >= max_length_) Refuse(Broken::kTooLong);
    out_ += c;
  }

  void BeginExtension() {
    Append('.');
    in_extension_ = true;
  }

  // A component that begins with a dot is "." or ".." or refused.
  void AddDot(char c) {
    if (c != '.' || dots_ == 2) Refuse(Broken::kLeadingDot);
    ++dots_;
    Append(c);
  }

  // `separator` is 0 at the end of the name.
  void EndComponent(char separator) {
    const int dots = dots_;
    if (dots > 0) out_.erase(start_);  // the dots themselves
    if (dots == 2) DropLastComponent();
    if (dots == 0 && fitted_ && report_ != nullptr) {
      fitted_components_.push_back({start_, {given_, out_.substr(start_)}});
    }
    if (dots == 0 && separator != 0) Append(separator);
    start_ = out_.size();
    dots_ = 0;
    in_extension_ = false;
    name_length_ = 0;
    extension_length_ = 0;
    given_.clear();
    fitted_ = by_fitting_ = false;
  }

  // Drops the component before a "..", with the separator after it; a
  // component fitted there no longer names anything.
  void DropLastComponent() {
    if (out_.size() <= root_end_) Refuse(Broken::kAboveRoot);
    std::size_t start = out_.size() - 1;  // the separator after the component
    while (start > root_end_ && !IsSeparator(out_[start - 1])) --start;
    out_.erase(start);
    while (!fitted_components_.empty() &&
           fitted_components_.back().at >= start) {
      fitted_components_.pop_back();
    }
  }

  std::string out_;
  std::size_t root_end_;
  std::size_t max_length_;
  std::size_t start_;  // where the current component begins
  int dots_ = 0;       // leading dots of the current component
  bool in_extension_ = false;
  std::size_t name_length_ = 0;
  std::size_t extension_length_ = 0;
  NameReport* report_;
  // For the report only.
  std::string given_;        // the current component as given
  bool fitted_ = false;      // the rules cut or split it
  bool by_fitting_ = false;  // its extension began at its ninth character
  std::vector<Fitted> fitted_components_;
};

// The characters from `pos` on, after `prefix`, with no limit on the
// length: how long the full name would be, or 0 when another rule refuses
// it.
std::size_t LengthWithoutLimit(const std::string& prefix,
                               const std::string& name, std::size_t pos) {
  Builder builder(prefix, 3, std::string::npos, nullptr);
  try {
    for (; pos < name.size(); ++pos) builder.Add(Upper(name[pos]));
    return builder.Finish().size();
  } catch (const core::RuntimeError&) {
    return 0;
  }
}

}  // namespace

std::string FullName(platform::Platform& platform, const std::string& name,
                     NameReport* report) {
  // 1. Drive.
  std::size_t pos = 0;
  char drive = platform.CurrentDrive();
  if (name.size() >= 2 && name[1] == ':') {
    drive = Upper(name[0]);
    pos = 2;
  }
  std::string prefix{drive, ':'};
  // 2. Directory: a relative name continues from the current directory, as
  // the host reports it; only what the name adds is fitted.
  if (pos < name.size() && IsSeparator(name[pos])) {
    prefix += name[pos++];
  } else {
    std::string directory;
    if (platform.CurrentDirectory(drive, &directory) !=
        platform::Condition::kOk) {
      if (report != nullptr) {
        report->broken = NameReport::Broken::kNoCurrentDirectory;
        report->character = drive;
      }
      throw core::RuntimeError(core::kDeviceUnavailable);
    }
    prefix += '\\';
    if (!directory.empty()) prefix += directory + '\\';
  }
  // 3, 4. The characters, in upper case.
  const std::size_t first = pos;
  Builder builder(prefix, 3, kMaxFullName, report);
  try {
    for (; pos < name.size(); ++pos) builder.Add(Upper(name[pos]));
    return builder.Finish();
  } catch (const core::RuntimeError&) {
    if (report != nullptr && report->broken == NameReport::Broken::kTooLong) {
      report->length = LengthWithoutLimit(prefix, name, first);
    }
    throw;
  }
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
