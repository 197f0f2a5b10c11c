// The Windows host behind the seam's contract test: a fresh folder in the
// temporary folder is the current one. Entries are made and read back by
// their absolute \\?\ paths, so that a name Windows reserves beyond DOS's
// list (COM5, CLOCK$) is an ordinary entry here too. The devices are the
// machine's own: which of DOS's devices Windows has is asked, and none is
// opened but the console.
//
// Windows matches names without regard to case itself and keeps one
// spelling of a name in a folder; a file the program creates gets the DOS
// spelling, in upper case.
#ifndef DROVALIN_TEST_SUPPORT_WIN32_MACHINE_H_
#define DROVALIN_TEST_SUPPORT_WIN32_MACHINE_H_

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/win32/win32_platform.h"
#include "test_support/machine.h"
#include "test_support/scratch_folder.h"

namespace test_support {

class Win32Machine : public Machine {
 public:
  static constexpr const char* kName = "Win32";

  Win32Machine();
  ~Win32Machine() override;

  platform::HostPlatform& platform() override { return *host_; }

  void AddFolder(const std::string& relative) override;
  void AddFile(const std::string& relative, const std::string& bytes) override;
  void MakeReadOnly(const std::string& relative) override;
  Unsupported AddLink(const std::string& relative,
                      const std::string& target) override;
  Unsupported AddHardLink(const std::string& relative,
                          const std::string& target) override;
  Unsupported KeepsLetterCase() override {
    return "a Windows folder holds one spelling of a name, and Windows "
           "matches names without regard to case itself";
  }
  std::string SpellingOfCreated(const std::string& name) override;
  Unsupported OneDriveOnly() override {
    return "Windows has drives of its own";
  }
  Unsupported MissingDrive(char* drive) override;
  bool HasDevice(const std::string& name) override;
  Unsupported AddDevice(const std::string&) override {
    return "the tests open no real port, printer or console";
  }
  Unsupported AddPipe(const std::string&) override {
    return "a Windows folder holds no FIFO: Windows' pipes have names of "
           "their own, which no DOS name reaches";
  }

  Unsupported HeldDescriptor(const std::string&,
                             std::vector<std::string>*) override {
    return kNoDescriptorNames;
  }
  Unsupported DescriptorNotOpen(std::vector<std::string>*) override {
    return kNoDescriptorNames;
  }
  Unsupported RestartWithClosed(platform::Handle,
                                std::vector<std::string>*) override {
    return kNoDescriptorNames;
  }

  Unsupported AddFillingFolder(const std::string&, std::size_t,
                               std::size_t*) override {
    return "a small disk needs a mount, which a Windows program cannot make "
           "here";
  }
  Unsupported AddFullFolder(const std::string&) override {
    return "no Windows folder here runs out of room for entries";
  }
  Unsupported AddWriteProtectedFolder(const std::string&, const std::string&,
                                      const std::string&) override {
    return "no write-protected disk here";
  }
  Unsupported FileInUse(std::string* full_name) override;
  Unsupported WithoutFreeHandles(const std::function<void()>&) override {
    return "Windows grants a process millions of handles";
  }

  std::optional<std::string> Contents(const std::string& relative) override;
  std::vector<std::string> Entries(const std::string& folder) override;

 private:
  static constexpr const char* kNoDescriptorNames =
      "Windows gives no name to a handle the program holds, as DOS gave "
      "none (CON is the console, not a standard handle)";

  // The \\?\ path of an entry.
  std::wstring HostPath(const std::string& relative) const;

  ScratchFolder scratch_{"drovalin-contract"};
  std::filesystem::path previous_;
  std::filesystem::path work_;
  std::vector<void*> held_;  // handles FileInUse keeps open
  std::unique_ptr<platform::win32::Win32Platform> host_;
};

}  // namespace test_support

#endif  // DROVALIN_TEST_SUPPORT_WIN32_MACHINE_H_
