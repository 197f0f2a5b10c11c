// The in-memory machine behind the seam's contract test. It keeps names in
// upper case only, has no hard links apart from its links, and no disk or
// program that refuses by itself: those rows are skipped for it.
#ifndef DROVALIN_TEST_SUPPORT_FAKE_MACHINE_H_
#define DROVALIN_TEST_SUPPORT_FAKE_MACHINE_H_

#include <set>
#include <string>

#include "platform/fake/fake_platform.h"
#include "test_support/machine.h"

namespace test_support {

// It reads and writes in place, as the Linux host does, so that the rows
// of those calls run over it too.
class FakeMachine : public Machine {
 public:
  static constexpr const char* kName = "Fake";

  FakeMachine() { fake_.OfferInPlace(true); }

  platform::HostPlatform& platform() override { return fake_; }

  void AddFolder(const std::string& relative) override;
  void AddFile(const std::string& relative, const std::string& bytes) override;
  void MakeReadOnly(const std::string& relative) override;
  Unsupported AddLink(const std::string& relative,
                      const std::string& target) override;
  Unsupported AddHardLink(const std::string& relative,
                          const std::string& target) override;
  Unsupported KeepsLetterCase() override {
    return "the in-memory machine's names have no letter case";
  }
  std::string SpellingOfSetUp(const std::string& name) override {
    return Upper(name);
  }
  std::string SpellingOfCreated(const std::string& name) override {
    return Upper(name);
  }
  Unsupported MissingDrive(char* drive) override {
    *drive = 'D';
    return std::nullopt;
  }
  bool HasDevice(const std::string& name) override;
  Unsupported AddDevice(const std::string& name) override;
  Unsupported AddPipe(const std::string&) override {
    return "the in-memory machine has no FIFOs";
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

  Unsupported AddFillingFolder(const std::string& relative, std::size_t bytes,
                               std::size_t* room) override;
  Unsupported AddFullFolder(const std::string&) override {
    return "the in-memory machine's folders take any number of entries";
  }
  Unsupported AddWriteProtectedFolder(const std::string&, const std::string&,
                                      const std::string&) override {
    return "the in-memory machine has no write-protected disk";
  }
  Unsupported FileInUse(std::string*) override {
    return "the in-memory machine runs no other program";
  }
  Unsupported WithoutFreeHandles(const std::function<void()>&) override {
    return "the in-memory machine grants every handle (a refusal is a fault "
           "planned per call)";
  }

  std::optional<std::string> Contents(const std::string& relative) override;
  std::vector<std::string> Entries(const std::string& folder) override;

 private:
  static constexpr const char* kNoDescriptorNames =
      "the in-memory machine names no descriptors, as DOS named none";

  // The fake's name of a relative name.
  static std::string Name(const std::string& relative);
  static std::string Upper(std::string name);

  platform::fake::FakePlatform fake_;
  std::set<std::string> devices_ = {"NUL"};
};

}  // namespace test_support

#endif  // DROVALIN_TEST_SUPPORT_FAKE_MACHINE_H_
