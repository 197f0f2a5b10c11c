// The host of the program under --show: the dry run's overlay, with the
// input handed out as check/show_input.h does, its reads counted, and the
// program's console writes reported with the count of input reads made
// before them.
#ifndef DROVALIN_CHECK_SHOW_PLATFORM_H_
#define DROVALIN_CHECK_SHOW_PLATFORM_H_

#include <cstdint>
#include <memory>
#include <string>

#include "check/show_input.h"
#include "platform/forwarding_platform.h"
#include "platform/platform.h"

namespace check {

// Told what the program does, as it does it.
class RunWatcher {
 public:
  virtual ~RunWatcher() = default;
  // The program has opened the file of `full_name` for reading.
  virtual void OnInputOpened(const std::string& full_name) = 0;
  // It has written `size_bytes` bytes to the console after `input_calls`
  // reads of the input.
  virtual void OnConsole(std::uint64_t input_calls, std::size_t size_bytes) = 0;
};

class ShowPlatform : public platform::ForwardingPlatform {
 public:
  ShowPlatform(platform::Platform& overlay, RunWatcher& watcher)
      : ForwardingPlatform(overlay), watcher_(watcher) {}

  // Reads of the input the program has made so far.
  std::uint64_t input_calls() const { return input_ ? input_->calls() : 0; }

  platform::Condition Open(const std::string& full_name,
                           platform::Access access,
                           platform::Handle* handle) override;
  platform::Condition Close(platform::Handle handle) override;
  platform::Condition Read(platform::Handle handle, char* data,
                           std::size_t size_bytes, std::size_t* got) override;
  platform::Condition Write(platform::Handle handle, const char* data,
                            std::size_t size_bytes,
                            std::size_t* written) override;
  // Every byte of the input and of the console passes through Read and
  // Write, where it is seen.
  bool ReadsInPlace(platform::Handle) override { return false; }
  bool WriteWithLineEnd(platform::Handle, const char*, std::size_t) override {
    return false;
  }

 private:
  RunWatcher& watcher_;
  std::unique_ptr<ChunkedInput> input_;
  platform::Handle input_handle_ = -1;
};

}  // namespace check

#endif  // DROVALIN_CHECK_SHOW_PLATFORM_H_
