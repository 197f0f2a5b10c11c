/*
 * Puts the cause of a refused opening into one phrase, from the failure number and what was
 * already learned about the name. WhyRefused lets a name that stands for a descriptor explain
 * itself first; otherwise the number picks the wording or the helper, which reads the name rules'
 * report, the device code or the host's entry. The helpers keep no state, so the name's fields
 * must be filled in before the call. The order of the tests inside a helper decides which of
 * several true causes is told.
 */
#include "check/refusals.h"

#include "check/printable.h"
#include "core/runtime_error.h"
#include "platform/host_platform.h"
#include "textio/names/device_table.h"
#include "textio/names/full_name.h"

namespace check {

namespace {

using platform::Condition;
using platform::EntryKind;
using Broken = textio::NameReport::Broken;

std::string Quoted(const std::string& text) {
  return "\"" + Printable(text) + "\"";
}

std::string CharacterWords(char c) {
  // Where char is signed, a byte such as 0xE9 would be negative and pass for a control byte; as
  // unsigned it is 233 and is shown as a character.
  if (static_cast<unsigned char>(c) < 0x20) {
    return "the control byte " + Printable(std::string(1, c));
  }
  return std::string("the character '") + c + "'";
}

// The folder a host path lies in; a root folder keeps its separator ("/",
// "C:\\").
std::string FolderOf(const std::string& host_name) {
  const std::size_t slash = host_name.find_last_of("/\\");
  if (slash == std::string::npos) return host_name;
  const bool root = slash == 0 || host_name[slash - 1] == ':';
  return host_name.substr(0, root ? slash + 1 : slash);
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// The whole part of the name, as given, that begins with what the report
// read of it before the rule broke.
std::string WholeComponent(const std::string& given, const std::string& begun) {
  for (std::size_t at = given.find(begun); at != std::string::npos;
       at = given.find(begun, at + 1)) {
    // A match counts only where a part of the name starts. With XB.C\B.C.D and begun B.C, the
    // match at 1 follows an X and is passed over; the one at 5 follows a separator and gives
    // B.C.D.
    if (at == 0 || IsSeparator(given[at - 1]) || given[at - 1] == ':') {
      std::size_t end = at;
      while (end < given.size() && !IsSeparator(given[end])) ++end;
      return given.substr(at, end - at);
    }
  }
  // The search is exact, so text that the report spells otherwise than the user did, in another
  // letter case for one, is not found; the part is then shown as the report has it.
  return begun;
}

std::string NameRule(const NameOnHost& name) {
  const textio::NameReport& r = name.report;
  const std::string component = WholeComponent(name.given, r.component);
  switch (r.broken) {
    case Broken::kForbiddenCharacter:
      return CharacterWords(r.character) +
             " is not allowed in a DOS name (none of \" + , : ; < = > [ ] | "
             "nor a control byte is)";
    case Broken::kSecondDot:
      if (r.extension_by_fitting) {
        return "a DOS name has at most 8 characters before its dot: in " +
               Quoted(component) +
               " the ninth character began the extension, so the '.' is a "
               "second dot";
      }
      return "a DOS name has one dot, and " + Quoted(component) +
             " has a second";
    case Broken::kLeadingDot:
      return "a part of a DOS name cannot begin with a dot (only \".\" and "
             "\"..\" do): " +
             Quoted(component);
    case Broken::kAboveRoot:
      return "\"..\" would climb above the root folder";
    case Broken::kTooLong:
      // A length of 0 means there is no count to show, so the words leave the number out.
      return r.length > 0
                 ? "the full name, working folder included, would be " +
                       std::to_string(r.length) +
                       " characters, and DOS allows 129"
                 : "the full name, working folder included, would be longer "
                   "than the 129 characters DOS allows";
    case Broken::kNoCurrentDirectory:
      return std::string("there is no drive ") + r.character + ": here" +
             platform::HostWords().drives;
    case Broken::kNone:
      break;
  }
  if (textio::HasWildcardInLastComponent(name.full_name)) {
    return "'*' and '?' are wildcards: no file is opened by such a name";
  }
  return "";
}

std::string DeviceOptions(const NameOnHost& name) {
  const textio::Device* device = textio::FindDevice(name.given);
  const std::string text(textio::OptionText(name.given));
  if (device != nullptr && device->options == textio::DeviceOptions::kSerial) {
    return std::string(device->name) +
           ": takes a speed, parity, data bits and stop bits after its "
           "colon, such as 9600,N,8,1, not " +
           Quoted(text);
  }
  return std::string(device != nullptr ? device->name : "the device") +
         ": takes nothing after its colon but BIN, not " + Quoted(text);
}

// A name whose last part is a symbolic link: where the link leads.
std::string LinkWords(const platform::HostEntry& entry) {
  return "it is a link to " + Quoted(entry.link_target);
}

// What the host answered to the call the opening made.
Condition HostAnswer(const NameOnHost& name, int file_number) {
  if (file_number == 1) return name.entry.read;
  // An output that is not there yet answers kFileNotFound to the write, and then the answer to the
  // create is the cause: a kDirectoryFull from the create is what comes back. A kSharingViolation
  // from the write stands, whatever the create says.
  return name.entry.write == Condition::kFileNotFound ? name.entry.create
                                                      : name.entry.write;
}

std::string NotThere(const NameOnHost& name) {
  if (name.device_code == textio::kPipe) {
    return "PIPE: has no counterpart on this machine: every use of it fails";
  }
  if (name.report.broken == Broken::kNoCurrentDirectory) {
    return NameRule(name);
  }
  // The test for an empty name comes first because full_name[0] is used as the drive letter.
  if (!name.full_name.empty() && !name.drive_there) {
    return std::string("there is no drive ") + name.full_name[0] + ": here" +
           platform::HostWords().drives;
  }
  if (name.entry.kind == EntryKind::kTerminal) {
    return platform::HostWords().no_terminal;
  }
  if (!name.entry.host_name.empty()) {
    return "the device " + Printable(name.entry.host_name) +
           " is not there on this machine";
  }
  return "that device is not there on this machine";
}

std::string AccessError(const NameOnHost& name, int file_number) {
  const platform::HostEntry& e = name.entry;
  // A folder is told first, since it explains a failed read and a failed write alike; the
  // read-only state comes after the return for file 1 because it bears on writing alone.
  if (e.kind == EntryKind::kFolder) return "it is a folder, not a file";
  if (file_number == 1) return "this user may not read it";
  if (e.read_only) return platform::HostWords().read_only;
  // Nothing exists to be written to, so the refusal came from making the file, and the folder is
  // named: /data for /data/out.txt.
  if (e.kind == EntryKind::kMissing) {
    return "no file can be made in " + Printable(FolderOf(e.host_name)) +
           ": this user may not write in that folder";
  }
  return "this user may not write to it";
}

// Why a descriptor name was refused, or "" when it was for another cause.
std::string WhyDescriptorRefused(const NameOnHost& name, int file_number,
                                 int number) {
  const platform::HostEntry& e = name.entry;
  if (e.kind == EntryKind::kMissing) {
    return DescriptorWords(e.descriptor) + " is not open" +
           (file_number == 2 ? ", and nothing is created among the descriptors"
                             : "");
  }
  if (number == core::kPathFileAccessError) {
    return DescriptorWords(e.descriptor) +
           (file_number == 1
                ? " is not open for reading, or is a folder"
                : " is not open for writing, or is a read-only file or a "
                  "folder");
  }
  // An empty answer sends WhyRefused on to its switch by number.
  return "";
}

}  // namespace

std::string DescriptorWords(int fd) {
  static constexpr const char* kStandard[] = {
      "standard input", "standard output", "standard error"};
  std::string words = "descriptor " + std::to_string(fd);
  // The bounds keep the index inside kStandard; -1 or 3 gets the number alone.
  if (fd >= 0 && fd <= 2) words += std::string(", ") + kStandard[fd];
  return words;
}

std::string WhyRefused(const RunFacts& facts, int file_number, int number) {
  const NameOnHost& name = facts.name[file_number];
  const bool device_name = name.device_code != textio::kFileName;
  // A negative descriptor means the name stands for none. For the others, an empty reason falls
  // through to the general wording below.
  if (!device_name && name.entry.descriptor >= 0) {
    if (std::string why = WhyDescriptorRefused(name, file_number, number);
        !why.empty()) {
      return why;
    }
  }
  switch (number) {
    case core::kBadFileNameOrNumber:
      return file_number == 2 && facts.command.count == 1
                 ? "there is no second name"
                 : "there is no name";
    case core::kBadFileName:
      return device_name ? DeviceOptions(name) : NameRule(name);
    case core::kDeviceUnavailable:
      return NotThere(name);
    case core::kFileNotFound:
      if (!name.entry.link_target.empty()) {
        return LinkWords(name.entry) + ", and nothing is there to " +
               (file_number == 1 ? "open" : "open or make");
      }
      return name.entry.host_name.empty()
                 ? "there is no such file"
                 : "there is no such file in " +
                       Printable(FolderOf(name.entry.host_name)) +
                       " (in any letter case)";
    case core::kPathNotFound:
      // A folder known to be missing is told before the link is; the link is blamed when the
      // host's entry names no such folder.
      if (!name.entry.link_target.empty() &&
          name.entry.missing_folder.empty()) {
        return LinkWords(name.entry) +
               ", which leads nowhere: into a folder that is not there, or "
               "round a loop of links";
      }
      return name.entry.missing_folder.empty()
                 ? "a folder of the name is not there"
                 : "there is no folder " +
                       Printable(DosSpelling(name.entry.missing_folder));
    case core::kPathFileAccessError:
      return AccessError(name, file_number);
    case core::kBadFileMode:
      return file_number == 1 ? "that device cannot be read"
                              : "that device cannot be written";
    case core::kFileAlreadyOpen:
      if (device_name) return "that serial port is already the input";
      // Equal full names mean the same name was given twice; unequal ones here mean two names that
      // lead to one file.
      return name.full_name == facts.name[1].full_name
                 ? "it is the input file"
                 : "it is the input file under another name (a link, or "
                   "another spelling)";
    case core::kPermissionDenied:
      return HostAnswer(name, file_number) == Condition::kWriteProtected
                 ? platform::HostWords().write_protected
                 : "another program holds it (it is busy, or locked)";
    case core::kTooManyFiles:
      return HostAnswer(name, file_number) == Condition::kDirectoryFull
                 ? "no file can be made in " +
                       Printable(FolderOf(name.entry.host_name)) +
                       ": its file system has no room for another entry"
                 : "no file can be made there, or too many files are open";
    case core::kDeviceIoError:
      return "the device refused to be set up to pass every byte";
    default:
      return "";
  }
}

}  // namespace check
