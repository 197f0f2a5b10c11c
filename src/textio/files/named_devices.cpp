#include "textio/files/named_devices.h"

#include <string>

#include "core/runtime_error.h"
#include "textio/console/console_stream.h"
#include "textio/console/screen.h"
#include "textio/files/failures.h"
#include "textio/names/device_table.h"

namespace textio {

namespace {

using platform::Condition;

platform::Access AccessOf(FileMode mode) {
  return mode == FileMode::kInput ? platform::Access::kRead
                                  : platform::Access::kWrite;
}

Operation OpeningOf(FileMode mode) {
  return mode == FileMode::kInput ? Operation::kOpenForReading
                                  : Operation::kOpenForWriting;
}

}  // namespace

bool NeedsLineEndFirst(int column, int width, std::size_t text_size) {
  return width != kUnlimitedWidth && !FitsInRow(column, width, text_size);
}

void NamedDevices::Open(FileRecord& record, std::string_view name,
                        const OpenFiles& open) {
  const Device& device = *record.device;
  // PIPE: has no counterpart at all.
  if (device.code == kPipe) throw core::RuntimeError(core::kDeviceUnavailable);
  // The modes the device accepts.
  if (!(record.mode == FileMode::kInput ? device.reads : device.writes)) {
    throw core::RuntimeError(core::kBadFileMode);
  }
  // The option text.
  platform::SerialSettings serial;
  if (device.options == DeviceOptions::kPrinter &&
      !ValidPrinterOptions(OptionText(name))) {
    throw core::RuntimeError(core::kBadFileName);
  }
  if (device.options == DeviceOptions::kSerial) {
    const auto settings = SerialOptions(OptionText(name));
    if (!settings) throw core::RuntimeError(core::kBadFileName);
    serial = *settings;
    for (const auto& r : open) {
      if (r->device == record.device)
        throw core::RuntimeError(core::kFileAlreadyOpen);
    }
  }
  // The host counterpart; the keyboard and the serial ports pass every byte.
  RaiseIfRefused(
      OpeningOf(record.mode), Target::kCharacterDevice,
      platform_.OpenDevice(device.unit, AccessOf(record.mode), &record.handle));
  Condition c = Condition::kOk;
  if (device.code == kKeyboard) c = platform_.SetRawMode(record.handle);
  if (device.options == DeviceOptions::kSerial) {
    c = platform_.SetUpSerialPort(record.handle, serial);
  }
  if (c != Condition::kOk) {
    platform_.Close(record.handle);
    RaiseIfRefused(Operation::kRawMode, Target::kCharacterDevice, c);
  }
  // The console device on the terminal the console's screen draws on: its
  // lines go through the screen and share its cursor, as the lines of that
  // terminal named as a file do (TextFiles::WriteOnScreen), so that neither
  // is drawn over the other.
  record.on_screen = device.code == kConsoleDevice &&
                     console_.screen() != nullptr &&
                     platform_.GetDeviceInfo(record.handle).display_terminal;
  record.buffer.assign(kDeviceBlockSize, 0);
  record.width = device.code == kScreen                      ? console_.Width()
                 : device.options == DeviceOptions::kPrinter ? kPrinterWidth
                                                             : kUnlimitedWidth;
}

void NamedDevices::CheckEndOfFile(const FileRecord& record) const {
  if (record.device->code == kKeyboard)
    throw core::RuntimeError(core::kIllegalFunctionCall);
}

void NamedDevices::WriteLine(FileRecord& record, std::string_view text) {
  const std::string_view line_end = record.device->line_end;
  std::string bytes;
  // 1. The width check.
  if (NeedsLineEndFirst(record.column, record.width, text.size()))
    bytes += line_end;
  // 2, 3. The text and the device's end of line.
  bytes += text;
  bytes += line_end;
  for (const char b : bytes) {
    if (b == '\r') {
      record.column = 0;
    } else if (static_cast<unsigned char>(b) >= 0x20) {
      ++record.column;
    }
  }
  // 4. Delivered before the statement ends.
  Deliver(record, bytes);
}

void NamedDevices::Deliver(FileRecord& record, std::string_view bytes) {
  if (record.device->code == kScreen) {
    PutOnScreen(record, bytes);
    return;
  }
  std::size_t written = 0;
  RaiseIfRefused(
      Operation::kWriteBlock, Target::kCharacterDevice,
      platform_.Write(record.handle, bytes.data(), bytes.size(), &written));
  if (written < bytes.size()) throw core::RuntimeError(core::kDeviceIoError);
}

// What SCRN: writes. When the console is the screen, the bytes go through
// its byte step and share its cursor with the console lines. With standard
// output redirected there is no screen of the console's own: the bytes go to
// the controlling terminal as a stream, where a CR starts a new line.
void NamedDevices::PutOnScreen(FileRecord& record, std::string_view bytes) {
  if (Screen* screen = console_.screen()) {
    screen->Put(bytes);
    return;
  }
  ConsoleStream(platform_, record.width, false, record.handle).Put(bytes);
}

}  // namespace textio
