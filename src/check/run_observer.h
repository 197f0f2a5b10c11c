// The real run, watched from the seam for what the trace cannot tell: the
// bytes that reached the output, and the input's bytes as the run read
// them. Every call goes on to the host unchanged, the fast paths included.
#ifndef DROVALIN_CHECK_RUN_OBSERVER_H_
#define DROVALIN_CHECK_RUN_OBSERVER_H_

#include <set>

#include "check/input_facts.h"
#include "check/written_bytes.h"
#include "platform/forwarding_platform.h"

namespace check {

class RunObserver : public platform::ForwardingPlatform {
 public:
  using ForwardingPlatform::ForwardingPlatform;

  // What reached the files opened for writing since they were last cut.
  const WrittenBytes& output() const { return output_; }
  // The facts of what the run read from the files it opened for reading;
  // complete when it read to the end of the data.
  InputFacts input() const;

  platform::Condition Open(const std::string& full_name,
                           platform::Access access,
                           platform::Handle* handle) override;
  platform::Condition OpenDevice(platform::DeviceUnit unit,
                                 platform::Access access,
                                 platform::Handle* handle) override;
  platform::Condition Close(platform::Handle handle) override;
  platform::Condition Read(platform::Handle handle, char* data,
                           std::size_t size_bytes, std::size_t* got) override;
  platform::Condition ReadInPlace(platform::Handle handle, const char** data,
                                  std::size_t* got) override;
  platform::Condition Write(platform::Handle handle, const char* data,
                            std::size_t size_bytes,
                            std::size_t* written) override;

 private:
  void Opened(platform::Access access, platform::Handle handle);
  void Took(platform::Handle handle, const char* data, std::size_t got);

  std::set<platform::Handle> inputs_;
  std::set<platform::Handle> outputs_;
  InputScanner scanner_;
  bool input_ended_ = false;  // a read met the end of the data
  WrittenBytes output_;
};

}  // namespace check

#endif  // DROVALIN_CHECK_RUN_OBSERVER_H_
