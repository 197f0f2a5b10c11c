// An in-memory machine for tests: a tree of files and folders keyed by fully
// qualified name, character devices, standard handles whose bytes are kept,
// faults on demand, and a record of every call.
//
// Names behave as on the host the program runs on, less what only a host
// with letter case can show: '\' and '/' separate alike, a name matches
// without regard to ASCII case, a component ending in a dot is the name
// without it, every folder of a name must be there (a link may stand for
// one), drive C: is the only drive, and a last component NUL, CON, AUX,
// PRN, COM1 to COM4 or LPT1 to LPT3 (any extension, in any folder that is
// there) is that device. NUL is always there; the others once added.
#ifndef DROVALIN_PLATFORM_FAKE_FAKE_PLATFORM_H_
#define DROVALIN_PLATFORM_FAKE_FAKE_PLATFORM_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/fake/fake_display.h"
#include "platform/host_inquiry.h"
#include "platform/platform.h"

namespace platform::fake {

enum class Op {
  kOpen,
  kCreate,
  kClose,
  kRead,
  kWrite,
  kRawMode,
  kOpenDevice,
  kSerialSetUp
};

struct Call {
  Op op;
  Handle handle;
  std::size_t size;  // asked for (kRead, kWrite)
  std::size_t done;  // got or written
  Condition result;
};

class FakePlatform : public HostPlatform {
 public:
  // Drive C:, current directory \WORK, which exists.
  FakePlatform();

  // --- The machine.
  // A folder, and the folders above it.
  void AddDirectory(const std::string& full_name);
  void AddFile(const std::string& full_name, const std::string& contents,
               bool read_only = false);
  // A character device under a file name: reads deliver `input` a call at a
  // time, then nothing; writes are kept. Under a device name (C:\CON) it is
  // that device.
  void AddCharacterDevice(const std::string& full_name,
                          const std::string& input, bool console = false);
  // A second name of a file, as a host link would be; '\\' and '/' are the
  // same in the fake's names.
  void AddLink(const std::string& full_name, const std::string& target);
  // The host counterpart of a device name: reads deliver `input` a call at a
  // time; writes are kept in UnitOutput. A unit never added is not there.
  void AddDeviceUnit(DeviceUnit unit, const std::string& input,
                     bool console = false);
  std::string UnitOutput(DeviceUnit unit) const;
  bool UnitRaw(DeviceUnit unit) const;
  // The settings the unit was last set up with, if any.
  const SerialSettings* UnitSettings(DeviceUnit unit) const;
  bool Exists(const std::string& full_name) const;
  std::string Contents(const std::string& full_name) const;
  // The names of the files, folders and links directly in a folder, as the
  // machine keys them (upper case), sorted.
  std::vector<std::string> Entries(const std::string& folder) const;
  void SetCurrentDirectory(const std::string& path) { cwd_ = path; }
  void SetCommandTail(const std::string& tail) { tail_ = tail + '\r'; }
  void SetCommandTailLoss(const TailLoss& loss) { tail_loss_ = loss; }
  void SetStdinConsole(bool console) { stdin_console_ = console; }
  void SetStdoutConsole(bool console) { stdout_console_ = console; }
  const std::string& Stdout() const { return stdout_; }
  // Gives the machine a display; without one, console lines go to the
  // standard-output stream even when it is the console.
  FakeDisplay& AddDisplay(int columns = 80, int rows = 25);
  FakeDisplay& display() { return *display_; }
  int open_handles() const { return static_cast<int>(handles_.size()); }

  // Disk files read and written in the machine's own memory, as a host
  // that reads ahead does (ReadInPlace, WriteWindow); off until asked for.
  // The bytes come in blocks of kInPlaceBytes, each a read of its own in
  // the record of calls, so that a run's calls are the same either way.
  static constexpr std::size_t kInPlaceBytes = 512;
  void OfferInPlace(bool offer) { in_place_ = offer; }

  // --- Faults.
  // Writes to files stop once this many more bytes have gone to them.
  void SetDiskFree(std::size_t bytes) { disk_free_ = bytes; }
  // The nth write from now on writes `missing` bytes fewer than asked.
  void ShortenWrite(int nth, std::size_t missing);
  // The nth call (counting from 1) of `op` from now on answers `condition`.
  void FailCall(Op op, int nth, Condition condition);
  // Runs `action` at the nth call of `op` from now on, before the call does
  // anything; it may throw, as the program's own machinery might.
  void OnCall(Op op, int nth, std::function<void()> action);

  // --- What happened.
  std::vector<Call> CallsOf(Op op) const;
  int key_waits() const { return key_waits_; }
  bool terminated() const { return terminated_; }

  // --- The seam.
  Condition Open(const std::string& full_name, Access access,
                 Handle* handle) override;
  Condition Create(const std::string& full_name, Handle* handle) override;
  Condition Close(Handle handle) override;
  Condition Read(Handle handle, char* data, std::size_t size_bytes,
                 std::size_t* got) override;
  Condition Write(Handle handle, const char* data, std::size_t size_bytes,
                  std::size_t* written) override;
  bool ReadsInPlace(Handle handle) override;
  Condition ReadInPlace(Handle handle, const char** data,
                        std::size_t* got) override;
  char* WriteWindow(Handle handle, std::size_t size_bytes) override;
  DeviceInfo GetDeviceInfo(Handle handle) override;
  Condition SetRawMode(Handle handle) override;
  Condition Identify(const std::string& full_name,
                     FileIdentity* identity) override;
  Condition IdentifyHandle(Handle handle, FileIdentity* identity) override;
  // The machine as Open, Create and OpenDevice find it; the faults planned
  // for those calls are not foreseen.
  HostEntry LookUp(const std::string& full_name) override;
  HostEntry LookUpDevice(DeviceUnit unit) override;
  Condition OpenDevice(DeviceUnit unit, Access access, Handle* handle) override;
  Condition SetUpSerialPort(Handle handle,
                            const SerialSettings& settings) override;
  char CurrentDrive() override { return 'C'; }
  Condition CurrentDirectory(char drive, std::string* path) override;
  std::string CommandTail() override { return tail_; }
  TailLoss CommandTailLoss() override { return tail_loss_; }
  void AwaitKey(int) override { ++key_waits_; }
  Display* GetDisplay() override { return display_.get(); }
  void Start() override {}
  void Terminate(int) override { terminated_ = true; }

 private:
  struct File {
    std::string data;
    bool read_only = false;
    bool character_device = false;
    bool console = false;
    std::string input;  // a device's bytes still to read
    bool raw = false;
    std::uint64_t inode = 0;
    bool has_settings = false;
    SerialSettings settings;
  };
  struct OpenHandle {
    std::string name;
    Access access;
    std::size_t position = 0;
    std::string ahead;   // what ReadInPlace lent
    std::string window;  // what WriteWindow offered
  };
  // A disk file's handle open for `access`, or nullptr.
  OpenHandle* DiskHandle(Handle handle, Access access);
  // Where a fully qualified name leads: the key of the file, folder or device
  // it names, or why it leads nowhere (kPathNotFound, kUnknownUnit).
  struct Place {
    Condition refusal = Condition::kOk;
    std::string key;
    bool device = false;
  };

  // How a name is followed: as the seam's calls follow it, every folder on
  // the way checked; loosely, for setting up and reading back, nothing
  // checked and nothing refused; or as the name of a link being made, which
  // is neither followed nor a device at its end.
  enum class How { kChecked, kLoose, kLinkName };

  static std::string UnitKey(DeviceUnit unit);
  Place Resolve(const std::string& full_name, How how = How::kChecked) const;
  // The key of the file a name reaches, links followed, nothing checked.
  std::string Target(const std::string& full_name) const {
    return Resolve(full_name, How::kLoose).key;
  }
  std::string FollowLinks(std::string key) const;
  File& NewFile(const std::string& key);
  bool IsDirectory(const std::string& key) const {
    return directories_.count(key) != 0;
  }
  // What opening or creating what `place` names answers, faults aside.
  Condition OpenAnswer(const Place& place, Access access) const;
  Condition CreateAnswer(const Place& place) const;
  // The first folder of a name that is not there ("C:\WORK\NODIR"), or ""
  // when every folder is.
  std::string FirstMissingFolder(const std::string& full_name) const;
  // The fault planned for this call of `op`, or kOk.
  Condition Planned(Op op);
  Condition Log(Op op, Handle handle, std::size_t size, std::size_t done,
                Condition result);

  std::map<std::string, File> files_;
  std::map<std::string, std::string> links_;
  std::uint64_t next_inode_ = 100;
  std::map<std::string, std::uint64_t> directories_;  // and their inodes
  std::map<Handle, OpenHandle> handles_;
  Handle next_handle_ = 5;
  std::string cwd_ = "WORK";
  std::string tail_ = "\r";
  TailLoss tail_loss_;
  bool stdin_console_ = false;
  bool stdout_console_ = false;
  std::string stdout_;
  std::unique_ptr<FakeDisplay> display_;
  std::size_t disk_free_ = std::numeric_limits<std::size_t>::max();
  bool in_place_ = false;
  std::map<Op, std::vector<std::pair<int, Condition>>> faults_;
  std::map<Op, std::vector<std::pair<int, std::function<void()>>>> actions_;
  std::map<Op, int> counts_;
  std::map<int, std::size_t> shortened_writes_;  // by write call number
  std::vector<Call> calls_;
  int key_waits_ = 0;
  bool terminated_ = false;
};

}  // namespace platform::fake

#endif  // DROVALIN_PLATFORM_FAKE_FAKE_PLATFORM_H_
