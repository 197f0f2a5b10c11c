#include "platform/fake/fake_platform.h"

#include <algorithm>

namespace platform::fake {

FakePlatform::FakePlatform() {
  directories_.insert("C:");
  directories_.insert("C:\\WORK");
}

std::string FakePlatform::Key(const std::string& full_name) {
  std::string key = full_name;
  std::replace(key.begin(), key.end(), '/', '\\');
  while (key.size() > 2 && key.back() == '\\') key.pop_back();
  return key;
}

std::string FakePlatform::Parent(const std::string& key) {
  const std::size_t slash = key.rfind('\\');
  return slash == std::string::npos ? std::string() : key.substr(0, slash);
}

std::string FakePlatform::UnitKey(DeviceUnit unit) {
  // Not a fully qualified name, so no name reaches it.
  return "unit " + std::to_string(static_cast<int>(unit));
}

std::string FakePlatform::Target(const std::string& full_name) const {
  std::string key = Key(full_name);
  // A link to itself, or a ring of links, ends where it began.
  for (std::size_t hops = 0; hops <= links_.size(); ++hops) {
    auto it = links_.find(key);
    if (it == links_.end()) break;
    key = it->second;
  }
  return key;
}

FakePlatform::File& FakePlatform::NewFile(const std::string& key) {
  File& f = files_[key];
  if (f.inode == 0) f.inode = next_inode_++;
  return f;
}

void FakePlatform::AddLink(const std::string& full_name,
                           const std::string& target) {
  links_[Key(full_name)] = Key(target);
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

const SerialSettings* FakePlatform::UnitSettings(DeviceUnit unit) const {
  auto it = files_.find(UnitKey(unit));
  if (it == files_.end() || !it->second.has_settings) return nullptr;
  return &it->second.settings;
}

void FakePlatform::AddDirectory(const std::string& full_name) {
  directories_.insert(Key(full_name));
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

Condition FakePlatform::Log(Op op, Handle handle, std::size_t size,
                            std::size_t done, Condition result) {
  calls_.push_back(Call{op, handle, size, done, result});
  return result;
}

Condition FakePlatform::OpenAnswer(const std::string& key,
                                   Access access) const {
  const auto it = files_.find(key);
  if (directories_.count(key) != 0) return Condition::kAccessDenied;
  if (directories_.count(Parent(key)) == 0) return Condition::kPathNotFound;
  if (it == files_.end()) return Condition::kFileNotFound;
  if (access == Access::kWrite && it->second.read_only) {
    return Condition::kAccessDenied;
  }
  return Condition::kOk;
}

Condition FakePlatform::CreateAnswer(const std::string& key) const {
  if (directories_.count(Parent(key)) == 0) return Condition::kPathNotFound;
  const auto it = files_.find(key);
  if (directories_.count(key) != 0 ||
      (it != files_.end() && it->second.read_only)) {
    return Condition::kAccessDenied;
  }
  return Condition::kOk;
}

Condition FakePlatform::Open(const std::string& full_name, Access access,
                             Handle* handle) {
  if (const Condition c = Planned(Op::kOpen); c != Condition::kOk) {
    return Log(Op::kOpen, -1, 0, 0, c);
  }
  const std::string key = Target(full_name);
  const Condition result = OpenAnswer(key, access);
  if (result != Condition::kOk) return Log(Op::kOpen, -1, 0, 0, result);
  *handle = next_handle_++;
  handles_[*handle] = OpenHandle{key, access, 0};
  return Log(Op::kOpen, *handle, 0, 0, Condition::kOk);
}

Condition FakePlatform::Create(const std::string& full_name, Handle* handle) {
  if (const Condition c = Planned(Op::kCreate); c != Condition::kOk) {
    return Log(Op::kCreate, -1, 0, 0, c);
  }
  const std::string key = Target(full_name);
  if (const Condition c = CreateAnswer(key); c != Condition::kOk) {
    return Log(Op::kCreate, -1, 0, 0, c);
  }
  NewFile(key).data.clear();
  *handle = next_handle_++;
  handles_[*handle] = OpenHandle{key, Access::kWrite, 0};
  return Log(Op::kCreate, *handle, 0, 0, Condition::kOk);
}

Condition FakePlatform::Close(Handle handle) {
  const Condition planned = Planned(Op::kClose);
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
  File& f = files_[h->second.name];
  if (f.character_device) {
    // A device delivers what it has, one call at a time.
    *got = std::min(size_bytes, f.input.size());
    std::copy_n(f.input.begin(), *got, data);
    f.input.erase(0, *got);
  } else {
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
  File& f = files_[h->second.name];
  std::size_t room = size_bytes;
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
  if (size_bytes == 0) {
    f.data.resize(pos);
    return Log(Op::kWrite, handle, 0, 0, Condition::kOk);
  }
  *written = std::min(room, disk_free_);
  disk_free_ -= *written;
  if (f.data.size() < pos + *written) f.data.resize(pos + *written);
  std::copy_n(data, *written,
              f.data.begin() + static_cast<std::ptrdiff_t>(pos));
  pos += *written;
  return Log(Op::kWrite, handle, size_bytes, *written, Condition::kOk);
}

DeviceInfo FakePlatform::GetDeviceInfo(Handle handle) {
  DeviceInfo info;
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

Condition FakePlatform::SetRawMode(Handle handle) {
  const Condition planned = Planned(Op::kRawMode);
  if (planned == Condition::kOk) {
    auto h = handles_.find(handle);
    if (h != handles_.end()) files_[h->second.name].raw = true;
  }
  return Log(Op::kRawMode, handle, 0, 0, planned);
}

Condition FakePlatform::Identify(const std::string& full_name,
                                 FileIdentity* identity) {
  auto it = files_.find(Target(full_name));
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

HostEntry FakePlatform::LookUp(const std::string& full_name) {
  const std::string key = Target(full_name);
  HostEntry entry;
  entry.host_name = key;
  entry.read = OpenAnswer(key, Access::kRead);
  entry.write = OpenAnswer(key, Access::kWrite);
  entry.create = CreateAnswer(key);
  entry.free_bytes = disk_free_;
  if (directories_.count(key) != 0) {
    entry.kind = EntryKind::kFolder;
  } else if (const auto it = files_.find(key); it != files_.end()) {
    const File& f = it->second;
    entry.kind = !f.character_device ? EntryKind::kFile
                 : f.console         ? EntryKind::kTerminal
                                     : EntryKind::kDevice;
    entry.identity = FileIdentity{0, f.inode, f.character_device};
    entry.read_only = f.read_only;
    entry.size_bytes = f.data.size();
  } else if (entry.read == Condition::kPathNotFound) {
    // The folder nearest the drive that is not there.
    std::string folder = Parent(key);
    while (directories_.count(Parent(folder)) == 0 && !Parent(folder).empty()) {
      folder = Parent(folder);
    }
    entry.missing_folder = folder;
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
    entry.read = entry.write = Condition::kUnknownUnit;
    return entry;
  }
  entry.kind = it->second.console ? EntryKind::kTerminal : EntryKind::kDevice;
  entry.read = entry.write = Condition::kOk;
  entry.identity = FileIdentity{0, it->second.inode, true};
  return entry;
}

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
  handles_[*handle] = OpenHandle{key, access, 0};
  return Log(Op::kOpenDevice, *handle, 0, 0, Condition::kOk);
}

Condition FakePlatform::SetUpSerialPort(Handle handle,
                                        const SerialSettings& settings) {
  const Condition planned = Planned(Op::kSerialSetUp);
  auto h = handles_.find(handle);
  if (planned == Condition::kOk && h != handles_.end()) {
    File& f = files_[h->second.name];
    f.has_settings = true;
    f.settings = settings;
    f.raw = true;
  }
  return Log(Op::kSerialSetUp, handle, 0, 0, planned);
}

Condition FakePlatform::CurrentDirectory(char drive, std::string* path) {
  if (drive != 'C') return Condition::kUnknownUnit;
  *path = cwd_;
  return Condition::kOk;
}

}  // namespace platform::fake
