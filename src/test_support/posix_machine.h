// The Linux host behind the seam's contract test: a fresh folder in the
// temporary folder is the working directory, and the small disks some rows
// need are tmpfs mounts inside it, made only when the test runs as root. The
// devices are the machine's own: present serial ports, printers and the
// terminal are looked at, never opened.
#ifndef DROVALIN_TEST_SUPPORT_POSIX_MACHINE_H_
#define DROVALIN_TEST_SUPPORT_POSIX_MACHINE_H_

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/posix/posix_platform.h"
#include "test_support/machine.h"
#include "test_support/scratch_folder.h"

namespace test_support {

class PosixMachine : public Machine {
 public:
  static constexpr const char* kName = "Posix";

  PosixMachine();
  ~PosixMachine() override;

  platform::HostPlatform& platform() override { return *host_; }

  void AddFolder(const std::string& relative) override;
  void AddFile(const std::string& relative, const std::string& bytes) override;
  void MakeReadOnly(const std::string& relative) override;
  Unsupported AddLink(const std::string& relative,
                      const std::string& target) override;
  Unsupported AddHardLink(const std::string& relative,
                          const std::string& target) override;
  Unsupported KeepsLetterCase() override { return std::nullopt; }
  // A new entry gets the lower-case spelling.
  std::string SpellingOfCreated(const std::string& name) override;
  Unsupported MissingDrive(char* drive) override {
    *drive = 'D';
    return std::nullopt;
  }
  bool HasDevice(const std::string& name) override;
  Unsupported AddDevice(const std::string&) override {
    return "the tests open no real port, printer or terminal";
  }
  Unsupported AddPipe(const std::string& relative) override;

  Unsupported HeldDescriptor(const std::string& bytes,
                             std::vector<std::string>* full_names) override;
  Unsupported DescriptorNotOpen(std::vector<std::string>* full_names) override;
  // Standard output is not closed: it carries the test's own report.
  Unsupported RestartWithClosed(platform::Handle handle,
                                std::vector<std::string>* full_names) override;

  Unsupported AddFillingFolder(const std::string& relative, std::size_t bytes,
                               std::size_t* room) override;
  Unsupported AddFullFolder(const std::string& relative) override;
  Unsupported AddWriteProtectedFolder(const std::string& relative,
                                      const std::string& file,
                                      const std::string& bytes) override;
  Unsupported FileInUse(std::string* full_name) override;
  Unsupported WithoutFreeHandles(const std::function<void()>& body) override;

  std::optional<std::string> Contents(const std::string& relative) override;
  std::vector<std::string> Entries(const std::string& folder) override;

 private:
  // A tmpfs on the folder, with the mount options; Unsupported when this
  // process may not mount one.
  Unsupported Mount(const std::string& relative, const std::string& options);

  ScratchFolder scratch_{"drovalin-contract"};
  std::filesystem::path previous_;
  std::filesystem::path work_;
  std::vector<std::string> mounts_;  // host paths
  std::vector<int> held_;  // descriptors the machine holds: FIFOs, files
  // Standard handles closed for a restart, each with the copy that puts it
  // back.
  std::vector<std::pair<int, int>> closed_;
  std::unique_ptr<platform::posix::PosixPlatform> host_;
};

}  // namespace test_support

#endif  // DROVALIN_TEST_SUPPORT_POSIX_MACHINE_H_
