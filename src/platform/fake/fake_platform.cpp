/*
 * An in-memory host with one drive, C:, whose files, folders, links and devices live in maps keyed
 * by upper-case full names. A name passes through Resolve, which turns it into such a key or a
 * refusal; Open and Create then hand out a handle that holds the key, and reads and writes reach
 * the shared file entry through it. The calls that go through Planned are numbered per kind, so a
 * test can plan a failure, a short write or an action for a later call, and each leaves a record
 * in the log. The look-up and identify calls answer from the same maps without being numbered or
 * logged.
 */
#include "platform/fake/fake_platform.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "platform/full_name_parts.h"
#include "platform/reserved_names.h"

namespace platform::fake {

namespace {

// Changes only the ASCII letters a to z, whatever the locale; other bytes stay as they are, so
// names that differ in them stay different keys.
char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The device a last component names ("NUL", "COM1.TXT"), by the device's own
// name; "" for any other name.
std::string DeviceOf(std::string_view component) {
  return std::string(ReservedDeviceName(ReservedDeviceOf(component)));
}

// Not a fully qualified name, so only a device name reaches it.
std::string DeviceKey(std::string_view device) {
  return "device " + std::string(device);
}

}  // namespace

// AddDirectory also makes the root, "C:". NUL is the one device there from the start; any other is
// refused as an unknown unit until it is added.
FakePlatform::FakePlatform() {
  AddDirectory("C:\\WORK");
  NewFile(DeviceKey("NUL")).character_device = true;
}

// Gives the same key that Resolve gives a path ending in the device's name, so a unit opened by
// number and one opened by name share one entry.
std::string FakePlatform::UnitKey(DeviceUnit unit) {
  return DeviceKey(ReservedDeviceName(ReservedDeviceOf(unit)));
}

// Turns a full name into the key the maps use. Only kChecked refuses another drive, a missing
// folder or a missing device; kLoose yields a key regardless, and kLinkName leaves the last
// component as it stands, neither taken as a device nor followed as a link.
FakePlatform::Place FakePlatform::Resolve(const std::string& full_name,
                                          How how) const {
  Place place;
  const bool checked = how == How::kChecked;
  if (full_name.size() < 3 || full_name[1] != ':' ||
      !IsSeparator(full_name[2])) {
    // The name itself becomes the key even though it is refused, so a caller has to look at the
    // refusal before it searches the maps with the key.
    place.refusal = Condition::kPathNotFound;
    place.key = full_name;
    return place;
  }
  const char drive = Upper(full_name[0]);
  if (checked && drive != 'C') {
    place.refusal = Condition::kUnknownUnit;
    return place;
  }
  // The components after the root, in upper case, each without a final dot.
  std::vector<std::string> parts;
  // The root's separator is at index 2, so components start at 3. A name that ends in a separator
  // yields an empty last part: "C:\" gives one empty part, and "C:\WORK\" gives "WORK" and "".
  for (std::size_t pos = 3;;) {
    const auto [text, end] = ComponentAt(full_name, pos);
    std::string& part = parts.emplace_back(text);
    for (char& c : part) c = Upper(c);
    if (end == full_name.size()) break;
    pos = end + 1;
  }
  // The folders, each there and a folder.
  std::string key{drive, ':'};
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    // Links are followed at each level, so the parts after a linked folder are looked for under
    // its target. An empty part, from two separators in a row, is refused like a missing folder.
    key = FollowLinks(key + '\\' + parts[i]);
    if (checked && (parts[i].empty() || !IsDirectory(key))) {
      place.refusal = Condition::kPathNotFound;
      return place;
    }
  }
  // The last one: none names the folder itself.
  const std::string& last = parts.back();
  if (last.empty()) {
    // The key carries no final separator: "C:\WORK\" becomes "C:\WORK" and the root becomes "C:",
    // the form in which AddDirectory stores them.
    place.key = key;
    return place;
  }
  // A device name counts in whatever folder it is given, but the folders before it were already
  // checked, so a missing one is refused first.
  if (const std::string device = DeviceOf(last);
      !device.empty() && how != How::kLinkName) {
    place.key = DeviceKey(device);
    place.device = true;
    // The key and the device mark stay set beside this refusal; LookUp needs both to tell an
    // absent device from a missing drive.
    if (checked && files_.count(place.key) == 0) {
      place.refusal = Condition::kUnknownUnit;
    }
    return place;
  }
  key += '\\' + last;
  place.key = how == How::kLinkName ? key : FollowLinks(key);
  return place;
}

// A chain through all n links takes n steps, and one more turn finds that its end is no link; the
// bound of n + 1 turns therefore cuts off only rings.
std::string FakePlatform::FollowLinks(std::string key) const {
  // A link to itself, or a ring of links, ends where it began.
  for (std::size_t hops = 0; hops <= links_.size(); ++hops) {
    auto it = links_.find(key);
    if (it == links_.end()) break;
    key = it->second;
  }
  return key;
}

// The number is given only when the entry is new, so a file that is added or created again keeps
// its identity, and open handles go on to see the same entry.
FakePlatform::File& FakePlatform::NewFile(const std::string& key) {
  File& f = files_[key];
  if (f.inode == 0) f.inode = next_inode_++;
  return f;
}

void FakePlatform::AddLink(const std::string& full_name,
                           const std::string& target) {
  // The link's own key is not followed, so adding a link again under the same name replaces it
  // instead of changing what it points to. The target need not exist: Open then finds no file, and
  // Create makes one at the target.
  links_[Resolve(full_name, How::kLinkName).key] = Target(target);
}

void FakePlatform::AddDeviceUnit(DeviceUnit unit, const std::string& input,
                                 bool console) {
  File& f = NewFile(UnitKey(unit));
  f.character_device = true;
  f.console = console;
  f.input = input;
}

std::string FakePlatform::UnitOutput(DeviceUnit unit) const {
  auto it = files_.find(UnitKey(unit));
  return it == files_.end() ? std::string() : it->second.data;
}

bool FakePlatform::UnitRaw(DeviceUnit unit) const {
  auto it = files_.find(UnitKey(unit));
  return it != files_.end() && it->second.raw;
}

// Null until SetUpSerialPort has succeeded on the unit. The pointer leads into the entry itself,
// so a later set-up shows through it.
const SerialSettings* FakePlatform::UnitSettings(DeviceUnit unit) const {
  auto it = files_.find(UnitKey(unit));
  if (it == files_.end() || !it->second.has_settings) return nullptr;
  return &it->second.settings;
}

void FakePlatform::AddDirectory(const std::string& full_name) {
  const std::string key = Target(full_name);
  // Each prefix that ends before a separator is a folder above: "C:\A\B" adds "C:", "C:\A" and
  // then itself. emplace leaves a folder already there alone, so it keeps its number though the
  // counter moves on.
  for (std::size_t at = key.find('\\'); at != std::string::npos;
       at = key.find('\\', at + 1)) {
    directories_.emplace(key.substr(0, at), next_inode_++);
  }
  directories_.emplace(key, next_inode_++);
}

void FakePlatform::AddFile(const std::string& full_name,
                           const std::string& contents, bool read_only) {
  File& f = NewFile(Target(full_name));
  f.data = contents;
  f.read_only = read_only;
}

void FakePlatform::AddCharacterDevice(const std::string& full_name,
                                      const std::string& input, bool console) {
  File& f = NewFile(Target(full_name));
  f.character_device = true;
  f.console = console;
  f.input = input;
}

// Replaces an earlier display, whose reference then no longer holds. From here on GetDeviceInfo
// reports opened consoles as display terminals.
FakeDisplay& FakePlatform::AddDisplay(int columns, int rows) {
  display_ = std::make_unique<FakeDisplay>(columns, rows);
  return *display_;
}

bool FakePlatform::Exists(const std::string& full_name) const {
  return files_.count(Target(full_name)) != 0;
}

std::string FakePlatform::Contents(const std::string& full_name) const {
  auto it = files_.find(Target(full_name));
  return it == files_.end() ? std::string() : it->second.data;
}

std::vector<std::string> FakePlatform::Entries(
    const std::string& folder) const {
  const std::string prefix = Target(folder) + '\\';
  std::vector<std::string> names;
  auto take = [&](const std::string& key) {
    // Keeps direct entries only: for "C:\WORK", the key "C:\WORK\A.TXT" gives "A.TXT", while
    // "C:\WORK\SUB\B.TXT" has a further separator and is passed over.
    if (key.size() > prefix.size() &&
        key.compare(0, prefix.size(), prefix) == 0 &&
        key.find('\\', prefix.size()) == std::string::npos) {
      names.push_back(key.substr(prefix.size()));
    }
  };
  for (const auto& [key, file] : files_) take(key);
  for (const auto& [key, inode] : directories_) take(key);
  for (const auto& [key, target] : links_) take(key);
  std::sort(names.begin(), names.end());
  // A link and a file can stand under the same key, which would list the name twice; unique drops
  // only neighbours, hence the sort before it.
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

// `nth` counts from the calls already made: after three opens, 1 means the fourth. Of two failures
// planned for the same call, the first one planned is returned.
void FakePlatform::FailCall(Op op, int nth, Condition condition) {
  faults_[op].emplace_back(counts_[op] + nth, condition);
}

void FakePlatform::ShortenWrite(int nth, std::size_t missing) {
  shortened_writes_[counts_[Op::kWrite] + nth] = missing;
}

std::vector<Call> FakePlatform::CallsOf(Op op) const {
  std::vector<Call> out;
  for (const Call& c : calls_) {
    if (c.op == op) out.push_back(c);
  }
  return out;
}

void FakePlatform::OnCall(Op op, int nth, std::function<void()> action) {
  actions_[op].emplace_back(counts_[op] + nth, std::move(action));
}

// Numbers the call, then runs its actions before looking for a failure. Callers come here before
// they examine the maps, so an action can still change what this very call finds.
Condition FakePlatform::Planned(Op op) {
  const int n = ++counts_[op];
  for (const auto& [at, action] : actions_[op]) {
    if (at == n) action();
  }
  for (const auto& [at, condition] : faults_[op]) {
    if (at == n) return condition;
  }
  return Condition::kOk;
}

// Hands the result back so that a caller can record and return in one step. `done` is what was
// really moved, which may be less than `size` though the result is kOk.
Condition FakePlatform::Log(Op op, Handle handle, std::size_t size,
                            std::size_t done, Condition result) {
  calls_.push_back(Call{op, handle, size, done, result});
  return result;
}

// A folder is denied before the files are searched, so it is not reported as a missing file.
// Read-only matters for writing alone.
Condition FakePlatform::OpenAnswer(const Place& place, Access access) const {
  if (place.refusal != Condition::kOk) return place.refusal;
  if (IsDirectory(place.key)) return Condition::kAccessDenied;
  const auto it = files_.find(place.key);
  if (it == files_.end()) return Condition::kFileNotFound;
  if (access == Access::kWrite && it->second.read_only) {
    return Condition::kAccessDenied;
  }
  return Condition::kOk;
}

// A name with no file behind it is fine here, unlike in OpenAnswer; a folder or a read-only file
// in its place is not.
Condition FakePlatform::CreateAnswer(const Place& place) const {
  if (place.refusal != Condition::kOk) return place.refusal;
  const auto it = files_.find(place.key);
  if (IsDirectory(place.key) || (it != files_.end() && it->second.read_only)) {
    return Condition::kAccessDenied;
  }
  return Condition::kOk;
}

std::string FakePlatform::FirstMissingFolder(
    const std::string& full_name) const {
  // Tests the prefix before each separator after the root, so the last component is left out: for
  // "C:\A\B\F.TXT" with only "C:\A" there, the answer is "C:\A\B". The name is given as written,
  // in upper case, not as links would lead it.
  for (std::size_t i = 3; i < full_name.size(); ++i) {
    if (!IsSeparator(full_name[i])) continue;
    const std::string folder = full_name.substr(0, i);
    if (!IsDirectory(Resolve(folder, How::kLoose).key)) {
      std::string upper = folder;
      for (char& c : upper) c = Upper(c);
      return upper;
    }
  }
  return "";
}

Condition FakePlatform::Open(const std::string& full_name, Access access,
                             Handle* handle) {
  // A planned failure comes before the name is looked at, so it wins over the answer the name
  // would get. Failures are logged with handle -1, and the caller's handle is left untouched.
  if (const Condition c = Planned(Op::kOpen); c != Condition::kOk) {
    return Log(Op::kOpen, -1, 0, 0, c);
  }
  const Place place = Resolve(full_name);
  const Condition result = OpenAnswer(place, access);
  if (result != Condition::kOk) return Log(Op::kOpen, -1, 0, 0, result);
  *handle = next_handle_++;
  // The handle keeps the key with its links already followed, so a link changed later does not
  // move it. Its position starts at 0 and is its own, while the contents are shared with other
  // handles on the file.
  handles_[*handle] = OpenHandle{place.key, access, 0, {}, {}};
  return Log(Op::kOpen, *handle, 0, 0, Condition::kOk);
}

// An existing file is emptied at once but keeps its identity, and other open handles see it empty.
// The new handle is for writing only.
Condition FakePlatform::Create(const std::string& full_name, Handle* handle) {
  if (const Condition c = Planned(Op::kCreate); c != Condition::kOk) {
    return Log(Op::kCreate, -1, 0, 0, c);
  }
  const Place place = Resolve(full_name);
  if (const Condition c = CreateAnswer(place); c != Condition::kOk) {
    return Log(Op::kCreate, -1, 0, 0, c);
  }
  // A device is opened; nothing of its name is created.
  if (!place.device) NewFile(place.key).data.clear();
  *handle = next_handle_++;
  handles_[*handle] = OpenHandle{place.key, Access::kWrite, 0, {}, {}};
  return Log(Op::kCreate, *handle, 0, 0, Condition::kOk);
}

Condition FakePlatform::Close(Handle handle) {
  const Condition planned = Planned(Op::kClose);
  // The handle is given up even when a failure is planned, so a second Close of it finds nothing
  // and reports kUnknownReason.
  const bool known = handles_.erase(handle) != 0;
  const Condition result = planned != Condition::kOk ? planned
                           : known                   ? Condition::kOk
                                   : Condition::kUnknownReason;
  return Log(Op::kClose, handle, 0, 0, result);
}

Condition FakePlatform::Read(Handle handle, char* data, std::size_t size_bytes,
                             std::size_t* got) {
  *got = 0;
  if (const Condition c = Planned(Op::kRead); c != Condition::kOk) {
    return Log(Op::kRead, handle, size_bytes, 0, c);
  }
  auto h = handles_.find(handle);
  if (h == handles_.end()) {
    return Log(Op::kRead, handle, size_bytes, 0, Condition::kUnknownReason);
  }
  if (h->second.access != Access::kRead) {
    return Log(Op::kRead, handle, size_bytes, 0, Condition::kAccessDenied);
  }
  File& f = files_[h->second.name];
  // The input belongs to the device, not the handle, and is used up: from "ABCDE", reads of 3 give
  // "ABC", then "DE", then nothing.
  if (f.character_device) {
    // A device delivers what it has, one call at a time.
    *got = std::min(size_bytes, f.input.size());
    std::copy_n(f.input.begin(), *got, data);
    f.input.erase(0, *got);
  } else {
    // The file may have been emptied through Create since the last read, so the position is held
    // to the present size. At the end the read succeeds with 0 bytes.
    const std::size_t at = std::min(h->second.position, f.data.size());
    *got = std::min(size_bytes, f.data.size() - at);
    std::copy_n(f.data.begin() + static_cast<std::ptrdiff_t>(at), *got, data);
    h->second.position = at + *got;
  }
  return Log(Op::kRead, handle, size_bytes, *got, Condition::kOk);
}

Condition FakePlatform::Write(Handle handle, const char* data,
                              std::size_t size_bytes, std::size_t* written) {
  *written = 0;
  // Returns ahead of Planned, so output to the console does not shift the numbers that FailCall
  // and ShortenWrite count by.
  if (handle == kStdOut) {
    stdout_.append(data, size_bytes);  // kept in Stdout(), not in the log
    *written = size_bytes;
    return Condition::kOk;
  }
  if (const Condition c = Planned(Op::kWrite); c != Condition::kOk) {
    return Log(Op::kWrite, handle, size_bytes, 0, c);
  }
  auto h = handles_.find(handle);
  if (h == handles_.end()) {
    return Log(Op::kWrite, handle, size_bytes, 0, Condition::kUnknownReason);
  }
  if (h->second.access != Access::kWrite) {
    return Log(Op::kWrite, handle, size_bytes, 0, Condition::kAccessDenied);
  }
  File& f = files_[h->second.name];
  std::size_t room = size_bytes;
  // Planned has just raised the count, so it is now this call's own number. With 10 bytes asked
  // and 4 missing there is room for 6; with 20 missing, for none.
  if (auto s = shortened_writes_.find(counts_[Op::kWrite]);
      s != shortened_writes_.end()) {
    room -= std::min(room, s->second);
  }
  if (f.character_device) {
    f.data.append(data, room);
    *written = room;
    return Log(Op::kWrite, handle, size_bytes, room, Condition::kOk);
  }
  std::size_t& pos = h->second.position;
  // As in DOS, a write of no bytes sets the file's length to the position, cutting off what lies
  // beyond it.
  if (size_bytes == 0) {
    f.data.resize(pos);
    return Log(Op::kWrite, handle, 0, 0, Condition::kOk);
  }
  *written = std::min(room, disk_free_);
  // A full disk is no failure: the call returns kOk, and only `written` falling short of the size
  // tells. With 5 bytes free, a write of 8 stores 5, and the next stores 0.
  disk_free_ -= *written;
  // Grows the file only where the write passes its end; bytes beyond a write inside the file stay.
  if (f.data.size() < pos + *written) f.data.resize(pos + *written);
  std::copy_n(data, *written,
              f.data.begin() + static_cast<std::ptrdiff_t>(pos));
  pos += *written;
  return Log(Op::kWrite, handle, size_bytes, *written, Condition::kOk);
}

// Null for an unknown handle, one opened for the other access, or a device. The pointer leads into
// the handle table, so it holds only until the handle is closed.
FakePlatform::OpenHandle* FakePlatform::DiskHandle(Handle handle,
                                                   Access access) {
  const auto h = handles_.find(handle);
  if (h == handles_.end() || h->second.access != access) return nullptr;
  const auto f = files_.find(h->second.name);
  return f == files_.end() || f->second.character_device ? nullptr : &h->second;
}

bool FakePlatform::ReadsInPlace(Handle handle) {
  return in_place_ && DiskHandle(handle, Access::kRead) != nullptr;
}

// The block a Read would give, kept where the handle keeps it.
Condition FakePlatform::ReadInPlace(Handle handle, const char** data,
                                    std::size_t* got) {
  *got = 0;
  OpenHandle* open = in_place_ ? DiskHandle(handle, Access::kRead) : nullptr;
  if (open == nullptr) return Condition::kUnknownReason;
  open->ahead.resize(kInPlaceBytes);
  // Goes through Read, so the call is numbered, logged, open to planned failures and moves the
  // position like any other. The block stays valid until the next such read or Close on this
  // handle.
  const Condition c = Read(handle, open->ahead.data(), kInPlaceBytes, got);
  *data = open->ahead.data();
  return c;
}

// Only lends a buffer: nothing is stored in the file, numbered or logged until the bytes are
// passed to Write. A later call may move the buffer, so an earlier pointer must not be kept.
char* FakePlatform::WriteWindow(Handle handle, std::size_t size_bytes) {
  OpenHandle* open = in_place_ ? DiskHandle(handle, Access::kWrite) : nullptr;
  if (open == nullptr) return nullptr;
  open->window.resize(size_bytes);
  return open->window.data();
}

DeviceInfo FakePlatform::GetDeviceInfo(Handle handle) {
  DeviceInfo info;
  // The standard streams have no entry in the handle table, so they are answered from their own
  // two flags and never as a display terminal.
  if (handle == kStdIn || handle == kStdOut) {
    const bool console = handle == kStdIn ? stdin_console_ : stdout_console_;
    info.character_device = console;
    info.console_input = info.console_output = console;
    return info;
  }
  auto h = handles_.find(handle);
  if (h == handles_.end()) return info;
  const File& f = files_[h->second.name];
  info.character_device = f.character_device;
  info.console_input = info.console_output = f.console;
  info.display_terminal = f.console && display_ != nullptr;
  return info;
}

// The mode is set on the device's entry, so it holds for other handles on it and outlives Close,
// which lets UnitRaw see it afterwards.
Condition FakePlatform::SetRawMode(Handle handle) {
  const Condition planned = Planned(Op::kRawMode);
  auto h = handles_.find(handle);
  if (planned != Condition::kOk || h == handles_.end()) {
    return Log(Op::kRawMode, handle, 0, 0,
               planned != Condition::kOk ? planned : Condition::kUnknownReason);
  }
  files_[h->second.name].raw = true;
  return Log(Op::kRawMode, handle, 0, 0, Condition::kOk);
}

// What Open would find under the name: a folder is a host file too, which
// no file can be the same as.
Condition FakePlatform::Identify(const std::string& full_name,
                                 FileIdentity* identity) {
  const Place place = Resolve(full_name);
  // This test must come before the searches: Resolve gives an unqualified name back as its key, so
  // the name "device NUL" would otherwise find the device's entry.
  if (place.refusal != Condition::kOk) return place.refusal;
  // Folders and files draw their numbers from one counter, so the identity of a folder cannot
  // equal that of a file.
  if (auto dir = directories_.find(place.key); dir != directories_.end()) {
    *identity = FileIdentity{0, dir->second, false};
    return Condition::kOk;
  }
  auto it = files_.find(place.key);
  if (it == files_.end()) return Condition::kFileNotFound;
  *identity = FileIdentity{0, it->second.inode, it->second.character_device};
  return Condition::kOk;
}

Condition FakePlatform::IdentifyHandle(Handle handle, FileIdentity* identity) {
  auto h = handles_.find(handle);
  if (h == handles_.end()) return Condition::kUnknownReason;
  const File& f = files_[h->second.name];
  *identity = FileIdentity{0, f.inode, f.character_device};
  return Condition::kOk;
}

// Collects what Open and Create would answer, using the same two functions, but without planned
// failures, since the call is not numbered.
HostEntry FakePlatform::LookUp(const std::string& full_name) {
  const Place place = Resolve(full_name);
  HostEntry entry;
  entry.host_name = place.key;
  entry.read = OpenAnswer(place, Access::kRead);
  entry.write = OpenAnswer(place, Access::kWrite);
  entry.create = CreateAnswer(place);
  entry.free_bytes = disk_free_;
  if (place.refusal == Condition::kOk && IsDirectory(place.key)) {
    entry.kind = EntryKind::kFolder;
    entry.identity = FileIdentity{0, directories_.at(place.key), false};
  } else if (place.device && place.refusal == Condition::kUnknownUnit) {
    // A device that is not there is still the device its name names.
    entry.kind = place.key == DeviceKey("CON") ? EntryKind::kTerminal
                                               : EntryKind::kDevice;
  } else if (const auto it = files_.find(place.key);
             place.refusal == Condition::kOk && it != files_.end()) {
    const File& f = it->second;
    entry.kind = !f.character_device             ? EntryKind::kFile
                 : f.console                     ? EntryKind::kTerminal
                 : place.key == DeviceKey("NUL") ? EntryKind::kNullDevice
                                                 : EntryKind::kDevice;
    entry.identity = FileIdentity{0, f.inode, f.character_device};
    entry.read_only = f.read_only;
    entry.size_bytes = f.data.size();
  } else if (entry.read == Condition::kPathNotFound) {
    // Reached only when no entry was found and the path was refused. A missing file in an existing
    // folder has read as kFileNotFound instead, so no folder is named.
    entry.missing_folder = FirstMissingFolder(full_name);
  }
  return entry;
}

HostEntry FakePlatform::LookUpDevice(DeviceUnit unit) {
  HostEntry entry;
  entry.host_name = UnitKey(unit);
  entry.create = Condition::kAccessDenied;
  const auto it = files_.find(UnitKey(unit));
  if (it == files_.end()) {
    entry.kind = EntryKind::kDevice;
    // An absent unit still keeps its host name and kind; only the access answers say that it is
    // not there.
    entry.read = entry.write = Condition::kUnknownUnit;
    return entry;
  }
  entry.kind = it->second.console ? EntryKind::kTerminal : EntryKind::kDevice;
  entry.read = entry.write = Condition::kOk;
  entry.identity = FileIdentity{0, it->second.inode, true};
  return entry;
}

// Takes no path, so no folder or link is involved; the unit must have an entry already.
Condition FakePlatform::OpenDevice(DeviceUnit unit, Access access,
                                   Handle* handle) {
  if (const Condition c = Planned(Op::kOpenDevice); c != Condition::kOk) {
    return Log(Op::kOpenDevice, -1, 0, 0, c);
  }
  const std::string key = UnitKey(unit);
  if (files_.count(key) == 0) {
    return Log(Op::kOpenDevice, -1, 0, 0, Condition::kUnknownUnit);
  }
  *handle = next_handle_++;
  handles_[*handle] = OpenHandle{key, access, 0, {}, {}};
  return Log(Op::kOpenDevice, *handle, 0, 0, Condition::kOk);
}

// Setting up the port also puts it in raw mode, with no separate SetRawMode call. Settings stay
// with the device after Close, and a failed call changes none of them.
Condition FakePlatform::SetUpSerialPort(Handle handle,
                                        const SerialSettings& settings) {
  const Condition planned = Planned(Op::kSerialSetUp);
  auto h = handles_.find(handle);
  if (planned != Condition::kOk || h == handles_.end()) {
    return Log(Op::kSerialSetUp, handle, 0, 0,
               planned != Condition::kOk ? planned : Condition::kUnknownReason);
  }
  File& f = files_[h->second.name];
  f.has_settings = true;
  f.settings = settings;
  f.raw = true;
  return Log(Op::kSerialSetUp, handle, 0, 0, Condition::kOk);
}

Condition FakePlatform::CurrentDirectory(char drive, std::string* path) {
  // The drive letter has to be upper case: 'c' is refused like any other drive, for unlike Resolve
  // this does not convert it.
  if (drive != 'C') return Condition::kUnknownUnit;
  *path = cwd_;
  return Condition::kOk;
}

}  // namespace platform::fake
