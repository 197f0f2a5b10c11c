/*
 * Passes the program's host calls on to the inner host while observing two of its streams. The
 * first file opened for reading gets a ChunkedInput, which answers and counts its reads. Writes to
 * standard output are reported to the watcher with that count.
 */
#include "check/show_platform.h"

namespace check {

platform::Condition ShowPlatform::Open(const std::string& full_name,
                                       platform::Access access,
                                       platform::Handle* handle) {
  const platform::Condition c = inner().Open(full_name, access, handle);
  // The program opens one file for reading, its input.
  if (c == platform::Condition::kOk && access == platform::Access::kRead &&
      !input_) {
    // Built on the inner host, so its read-ahead does not come back through Read below. It
    // outlives Close, which keeps input_calls valid.
    input_ = std::make_unique<ChunkedInput>(inner(), *handle);
    input_handle_ = *handle;
    watcher_.OnInputOpened(full_name);
  }
  return c;
}

platform::Condition ShowPlatform::Close(platform::Handle handle) {
  // Forgotten so that a later file given the same handle is not read as the input.
  if (handle == input_handle_) input_handle_ = -1;
  return inner().Close(handle);
}

platform::Condition ShowPlatform::Read(platform::Handle handle, char* data,
                                       std::size_t size_bytes,
                                       std::size_t* got) {
  if (input_ && handle == input_handle_) {
    return input_->Read(data, size_bytes, got);
  }
  return inner().Read(handle, data, size_bytes, got);
}

platform::Condition ShowPlatform::Write(platform::Handle handle,
                                        const char* data,
                                        std::size_t size_bytes,
                                        std::size_t* written) {
  if (handle == platform::kStdOut) {
    watcher_.OnConsole(input_calls(), size_bytes);
  }
  return inner().Write(handle, data, size_bytes, written);
}

}  // namespace check
