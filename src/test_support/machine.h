// A machine behind the platform seam, as the seam's contract test sets it up
// and reads it back: one adapter per platform (fake_machine.h,
// posix_machine.h, win32_machine.h), each a fresh machine whose working
// folder is empty.
//
// Relative names are below the working folder, folders separated by '/', in
// the host's own spelling ("Sub/In.Txt"); a machine without letter case takes
// any spelling as the same name. What a machine cannot set up is Unsupported,
// with the reason, and the row that needed it is skipped for that machine.
#ifndef DROVALIN_TEST_SUPPORT_MACHINE_H_
#define DROVALIN_TEST_SUPPORT_MACHINE_H_

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/host_inquiry.h"

namespace test_support {

// Why a machine cannot do what was asked; nullopt when it did it.
using Unsupported = std::optional<std::string>;

// The reserved device names, without the aliases AUX (COM1) and PRN (LPT1).
inline const std::vector<std::string>& DeviceNames() {
  static const std::vector<std::string> names = {
      "NUL", "CON", "COM1", "COM2", "COM3", "COM4", "LPT1", "LPT2", "LPT3"};
  return names;
}

class Machine {
 public:
  virtual ~Machine() = default;

  virtual platform::HostPlatform& platform() = 0;

  // The fully qualified name of `relative`, given as the program spells it
  // ("SUB\\IN.TXT"): the current drive and directory, and the name.
  std::string Full(const std::string& relative) {
    const char drive = platform().CurrentDrive();
    std::string directory;
    platform().CurrentDirectory(drive, &directory);
    return std::string{drive, ':', '\\'} + directory +
           (directory.empty() ? "" : "\\") + relative;
  }

  // --- Setting up.
  virtual void AddFolder(const std::string& relative) = 0;
  virtual void AddFile(const std::string& relative,
                       const std::string& bytes) = 0;
  // Takes the write permission away, for every user.
  virtual void MakeReadOnly(const std::string& relative) = 0;
  // A second name of an entry: a symbolic link, and a hard link.
  virtual Unsupported AddLink(const std::string& relative,
                              const std::string& target) = 0;
  virtual Unsupported AddHardLink(const std::string& relative,
                                  const std::string& target) = 0;
  // Whether several spellings of one name can stand side by side in a
  // folder, each its own entry.
  virtual Unsupported KeepsLetterCase() = 0;
  // How an entry is spelled in its folder: one the machine set up under
  // `name`, and one the program created under `name`.
  virtual std::string SpellingOfSetUp(const std::string& name) { return name; }
  virtual std::string SpellingOfCreated(const std::string& name) = 0;
  // Whether drive C: is the current drive and the only one.
  virtual Unsupported OneDriveOnly() { return std::nullopt; }
  // A drive letter that names no drive.
  virtual Unsupported MissingDrive(char* drive) = 0;
  // Whether the device of a reserved name ("NUL", "COM3", "LPT1") is there,
  // and making it be there, where the machine can.
  virtual bool HasDevice(const std::string& name) = 0;
  virtual Unsupported AddDevice(const std::string& name) = 0;

  // A FIFO another program holds open at both ends, so that opening it
  // waits for no one.
  virtual Unsupported AddPipe(const std::string& relative) = 0;

  // --- Names of the descriptors the program holds (/dev/fd/N).
  // Names of a descriptor the program holds, open for reading and writing
  // on a file that holds `bytes`.
  virtual Unsupported HeldDescriptor(const std::string& bytes,
                                     std::vector<std::string>* full_names) = 0;
  // Names of a descriptor the program does not hold.
  virtual Unsupported DescriptorNotOpen(
      std::vector<std::string>* full_names) = 0;
  // Starts the platform again as a program started with standard handle
  // `handle` closed (`<&-`), and gives that handle's names; the platform()
  // of before is gone.
  virtual Unsupported RestartWithClosed(
      platform::Handle handle, std::vector<std::string>* full_names) = 0;

  // --- Disks and folders that refuse.
  // A folder on a disk with about `bytes` free; *room is what is free.
  virtual Unsupported AddFillingFolder(const std::string& relative,
                                       std::size_t bytes,
                                       std::size_t* room) = 0;
  // A folder that can take no new entry.
  virtual Unsupported AddFullFolder(const std::string& relative) = 0;
  // A folder on a write-protected disk, holding the file `file`.
  virtual Unsupported AddWriteProtectedFolder(const std::string& relative,
                                              const std::string& file,
                                              const std::string& bytes) = 0;
  // The fully qualified name of a file that another program holds so that
  // it can be read but not written.
  virtual Unsupported FileInUse(std::string* full_name) = 0;
  // Runs `body` while the program may open no further handle.
  virtual Unsupported WithoutFreeHandles(const std::function<void()>& body) = 0;

  // --- Reading back.
  // The bytes of a file; nullopt when there is no file of that name.
  virtual std::optional<std::string> Contents(const std::string& relative) = 0;
  // The names in a folder, as the machine spells them, sorted.
  virtual std::vector<std::string> Entries(const std::string& folder) = 0;
};

}  // namespace test_support

#endif  // DROVALIN_TEST_SUPPORT_MACHINE_H_
