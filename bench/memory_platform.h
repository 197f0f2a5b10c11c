// A machine for the micro-benchmarks: one disk file to read, held in memory
// and read again from its start after each opening; disk files written to
// nowhere; standard output dropped. Nothing is recorded, so that the
// benchmarks measure the program and not the machine.
#ifndef DROVALIN_BENCH_MEMORY_PLATFORM_H_
#define DROVALIN_BENCH_MEMORY_PLATFORM_H_

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/platform.h"

namespace bench {

class MemoryPlatform : public platform::Platform {
 public:
  static constexpr platform::Handle kInput = 5;
  static constexpr platform::Handle kOutput = 6;

  explicit MemoryPlatform(std::string input = "") : input_(std::move(input)) {}

  std::size_t written() const { return written_; }

  platform::Condition Open(const std::string&, platform::Access access,
                           platform::Handle* handle) override {
    *handle = access == platform::Access::kRead ? kInput : kOutput;
    if (*handle == kInput) position_ = 0;
    return platform::Condition::kOk;
  }
  platform::Condition Create(const std::string&,
                             platform::Handle* handle) override {
    *handle = kOutput;
    return platform::Condition::kOk;
  }
  platform::Condition Close(platform::Handle) override {
    return platform::Condition::kOk;
  }
  platform::Condition Read(platform::Handle, char* data, std::size_t size,
                           std::size_t* got) override {
    *got = std::min(size, input_.size() - position_);
    std::memcpy(data, input_.data() + position_, *got);
    position_ += *got;
    return platform::Condition::kOk;
  }
  platform::Condition Write(platform::Handle, const char*, std::size_t size,
                            std::size_t* written) override {
    written_ += size;
    *written = size;
    return platform::Condition::kOk;
  }
  platform::DeviceInfo GetDeviceInfo(platform::Handle) override { return {}; }
  platform::Condition SetRawMode(platform::Handle) override {
    return platform::Condition::kOk;
  }
  // One input file and one output file: neither is ever the other.
  platform::Condition Identify(const std::string&,
                               platform::FileIdentity*) override {
    return platform::Condition::kFileNotFound;
  }
  platform::Condition IdentifyHandle(platform::Handle,
                                     platform::FileIdentity*) override {
    return platform::Condition::kUnknownReason;
  }
  platform::Condition OpenDevice(platform::DeviceUnit, platform::Access,
                                 platform::Handle*) override {
    return platform::Condition::kUnknownUnit;
  }
  platform::Condition SetUpSerialPort(
      platform::Handle, const platform::SerialSettings&) override {
    return platform::Condition::kOk;
  }
  char CurrentDrive() override { return 'C'; }
  platform::Condition CurrentDirectory(char, std::string* path) override {
    *path = "WORK";
    return platform::Condition::kOk;
  }
  std::string CommandTail() override { return "\r"; }
  void AwaitKey(int) override {}
  void Start() override {}
  void Terminate(int) override {}

 private:
  std::string input_;
  std::size_t position_ = 0;
  std::size_t written_ = 0;
};

// Report body lines of 20 to 120 bytes with CR LF, the same every time.
inline std::string ReportLines(std::size_t size_bytes) {
  std::string text;
  unsigned state = 12345;
  const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789      .,-/:";
  while (text.size() < size_bytes) {
    state = state * 1103515245u + 12345u;
    const std::size_t length = 20 + (state >> 16) % 101;
    for (std::size_t i = 0; i + 2 < length; ++i) {
      state = state * 1103515245u + 12345u;
      text += alphabet[(state >> 16) % (sizeof alphabet - 1)];
    }
    text += "\r\n";
  }
  return text;
}

}  // namespace bench

#endif  // DROVALIN_BENCH_MEMORY_PLATFORM_H_
