/*
 * Passes calls on to the inner platform and notes what came back. Open and OpenDevice sort the
 * handles into inputs and outputs, and those two sets decide whether the bytes of a later read or
 * write are counted. Input bytes feed the scanner, output bytes the running count, and both
 * outlast the closing of the handle.
 */
#include "check/run_observer.h"

namespace check {

using platform::Access;
using platform::Condition;
using platform::Handle;

InputFacts RunObserver::input() const {
  InputFacts facts = scanner_.Facts();
  // The scanner cannot tell a pause from the end, so completeness comes from the read that
  // returned nothing.
  facts.complete = input_ended_;
  return facts;
}

void RunObserver::Opened(Access access, Handle handle) {
  (access == Access::kRead ? inputs_ : outputs_).insert(handle);
}

void RunObserver::Took(Handle handle, const char* data, std::size_t got) {
  if (inputs_.count(handle) == 0) return;
  // A successful read of zero bytes is how the end of the data shows.
  if (got == 0) input_ended_ = true;
  scanner_.Add(data, got);
}

Condition RunObserver::Open(const std::string& full_name, Access access,
                            Handle* handle) {
  const Condition c = inner().Open(full_name, access, handle);
  if (c == Condition::kOk) Opened(access, *handle);
  return c;
}

Condition RunObserver::OpenDevice(platform::DeviceUnit unit, Access access,
                                  Handle* handle) {
  const Condition c = inner().OpenDevice(unit, access, handle);
  if (c == Condition::kOk) Opened(access, *handle);
  return c;
}

Condition RunObserver::Close(Handle handle) {
  // The handle is forgotten before the host closes it, so a number given out again is not taken
  // for the old file.
  inputs_.erase(handle);
  outputs_.erase(handle);
  return inner().Close(handle);
}

Condition RunObserver::Read(Handle handle, char* data, std::size_t size_bytes,
                            std::size_t* got) {
  const Condition c = inner().Read(handle, data, size_bytes, got);
  if (c == Condition::kOk) Took(handle, data, *got);
  return c;
}

Condition RunObserver::ReadInPlace(Handle handle, const char** data,
                                   std::size_t* got) {
  const Condition c = inner().ReadInPlace(handle, data, got);
  if (c == Condition::kOk) Took(handle, *data, *got);
  return c;
}

Condition RunObserver::Write(Handle handle, const char* data,
                             std::size_t size_bytes, std::size_t* written) {
  const Condition c = inner().Write(handle, data, size_bytes, written);
  // The count is taken whatever the condition, so bytes that got through before a failure are
  // included.
  if (outputs_.count(handle) != 0) {
    // A write of zero bytes cuts the file.
    if (size_bytes == 0 && c == Condition::kOk) output_ = WrittenBytes{};
    output_.Add(data, *written);
  }
  return c;
}

}  // namespace check
