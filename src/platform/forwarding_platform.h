// Decorators of the seam start from these: every call goes on to the inner
// platform (or display) unchanged, so a decorator overrides only the calls
// it changes, and a new call of the seam is one edit here. WriteAndPlace is
// not passed on: its default is this decorator's own Write and WriteWindow,
// so that a decorator that changes either sees every block. What only the
// companion asks (host_inquiry.h) is asked of the host itself.
#ifndef DROVALIN_PLATFORM_FORWARDING_PLATFORM_H_
#define DROVALIN_PLATFORM_FORWARDING_PLATFORM_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/display.h"
#include "platform/platform.h"

namespace platform {

// Hands calls to another platform held by reference and passes arguments, out-parameters and
// answers through as they are. It keeps no state beyond that reference, so a handle means the same
// on both sides of it. A derived class overrides what it changes and reaches the wrapped platform
// through inner(). ForwardingDisplay does the same for a display, but nothing here joins the two:
// a decorator that needs both has to wrap the display itself.
class ForwardingPlatform : public Platform {
 public:
  // Only a reference is kept: the inner platform is not owned and must outlive this object.
  explicit ForwardingPlatform(Platform& inner) : inner_(inner) {}

  Condition Open(const std::string& full_name, Access access,
                 Handle* handle) override {
    return inner_.Open(full_name, access, handle);
  }
  Condition Create(const std::string& full_name, Handle* handle) override {
    return inner_.Create(full_name, handle);
  }
  Condition Close(Handle handle) override { return inner_.Close(handle); }
  Condition Read(Handle handle, char* data, std::size_t size_bytes,
                 std::size_t* got) override {
    return inner_.Read(handle, data, size_bytes, got);
  }
  Condition Write(Handle handle, const char* data, std::size_t size_bytes,
                  std::size_t* written) override {
    return inner_.Write(handle, data, size_bytes, written);
  }
  // This and ReadInPlace go straight to the inner platform, not through this object's Read, so a
  // decorator that counts or changes what is read has to deal with all three.
  bool ReadsInPlace(Handle handle) override {
    return inner_.ReadsInPlace(handle);
  }
  Condition ReadInPlace(Handle handle, const char** data,
                        std::size_t* got) override {
    return inner_.ReadInPlace(handle, data, got);
  }
  char* WriteWindow(Handle handle, std::size_t size_bytes) override {
    return inner_.WriteWindow(handle, size_bytes);
  }
  // The call is the inner platform's from start to finish. An override of Write alone does not see
  // it, so a decorator that watches output overrides this too.
  bool WriteWithLineEnd(Handle handle, const char* data,
                        std::size_t size_bytes) override {
    return inner_.WriteWithLineEnd(handle, data, size_bytes);
  }
  DeviceInfo GetDeviceInfo(Handle handle) override {
    return inner_.GetDeviceInfo(handle);
  }
  Condition SetRawMode(Handle handle) override {
    return inner_.SetRawMode(handle);
  }
  Condition Identify(const std::string& full_name,
                     FileIdentity* identity) override {
    return inner_.Identify(full_name, identity);
  }
  Condition IdentifyHandle(Handle handle, FileIdentity* identity) override {
    return inner_.IdentifyHandle(handle, identity);
  }
  Condition OpenDevice(DeviceUnit unit, Access access,
                       Handle* handle) override {
    return inner_.OpenDevice(unit, access, handle);
  }
  Condition SetUpSerialPort(Handle handle,
                            const SerialSettings& settings) override {
    return inner_.SetUpSerialPort(handle, settings);
  }
  char CurrentDrive() override { return inner_.CurrentDrive(); }
  Condition CurrentDirectory(char drive, std::string* path) override {
    return inner_.CurrentDirectory(drive, path);
  }
  std::string CommandTail() override { return inner_.CommandTail(); }
  void AwaitKey(int pause_milliseconds) override {
    inner_.AwaitKey(pause_milliseconds);
  }
  // The answer can be null, as the in-memory platform's is until a display is added. Callers get
  // the inner display itself unless a decorator overrides this to return its own.
  Display* GetDisplay() override { return inner_.GetDisplay(); }
  void Start() override { inner_.Start(); }
  void Terminate(int exit_status) override { inner_.Terminate(exit_status); }

 protected:
  // For use inside overrides: inner().Write(...) reaches the wrapped platform, where a plain
  // Write(...) would call the same override again without end.
  Platform& inner() { return inner_; }

 private:
  Platform& inner_;
};

// Wraps a display as ForwardingPlatform wraps a platform, one call to one call, with no state of
// its own.
class ForwardingDisplay : public Display {
 public:
  // Takes a reference, so a null answer from GetDisplay must be ruled out before one of these is
  // made. The inner display is not owned and must outlive it.
  explicit ForwardingDisplay(Display& inner) : inner_(inner) {}

  DisplayMode GetMode() override { return inner_.GetMode(); }
  int RowCount() override { return inner_.RowCount(); }
  CursorState GetCursor(int page) override { return inner_.GetCursor(page); }
  void SetCursorPosition(int page, int row, int column) override {
    inner_.SetCursorPosition(page, row, column);
  }
  void SetCursorShape(std::uint16_t shape) override {
    inner_.SetCursorShape(shape);
  }
  void ScrollUp(const Window& window, int rows,
                std::uint8_t attribute) override {
    inner_.ScrollUp(window, rows, attribute);
  }
  void Store(int page, int row, int column, std::string_view glyphs,
             std::uint8_t attribute) override {
    inner_.Store(page, row, column, glyphs, attribute);
  }
  void Bell() override { inner_.Bell(); }
  bool TakeResumed() override { return inner_.TakeResumed(); }

 protected:
  Display& inner() { return inner_; }

 private:
  Display& inner_;
};

}  // namespace platform

#endif  // DROVALIN_PLATFORM_FORWARDING_PLATFORM_H_
