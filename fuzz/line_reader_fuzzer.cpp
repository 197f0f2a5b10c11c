// Reading every line of a disk file or of a character device over the fake
// machine, against the reading rules written out plainly: a CR ends a line
// unless a LF was taken just before it, a LF after the ending CR goes with
// it, 00h is dropped, and on a disk file the first 1Ah ends the data.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/runtime_error.h"
#include "fuzz_check.h"
#include "platform/fake/fake_platform.h"
#include "textio/console/console.h"
#include "textio/files/text_files.h"

namespace {

constexpr char kIn[] = "C:\\WORK\\IN.TXT";
constexpr std::size_t kMaxString = 32767;

std::vector<std::string> ExpectedLines(const std::string& bytes, bool disk) {
  std::size_t end = bytes.size();
  if (disk && bytes.find('\x1a') != std::string::npos) end = bytes.find('\x1a');
  std::vector<std::string> lines;
  std::size_t i = 0;
  while (i < end) {
    std::string line;
    int previous = -1;
    while (i < end) {
      const char c = bytes[i++];
      if (c == '\r' && previous != '\n') {
        if (i < end && bytes[i] == '\n') ++i;
        break;
      }
      if (c != '\0') line += c;
      previous = static_cast<unsigned char>(c);
    }
    lines.push_back(line);
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size < 1 || size > 70000) return 0;
  const bool disk = (data[0] & 1) == 0;
  const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  platform::fake::FakePlatform fake;
  if (disk) {
    fake.AddFile(kIn, bytes);
  } else {
    fake.AddCharacterDevice(kIn, bytes);
  }
  textio::Console console(fake);
  console.StartUp();
  textio::TextFiles files(fake, console);
  files.Open("IN.TXT", 1, textio::FileMode::kInput);

  const std::vector<std::string> expected = ExpectedLines(bytes, disk);
  std::size_t n = 0;
  for (; files.EndOfFile(1) == 0; ++n) {
    FUZZ_CHECK(n < expected.size());
    std::string line;
    files.SelectForReading(1);
    try {
      files.ReadLine(line);
    } catch (const core::RuntimeError& e) {
      // Only a line longer than a string can be is refused.
      FUZZ_CHECK(e.number == 14 && expected[n].size() > kMaxString);
      return 0;
    }
    FUZZ_CHECK(line == expected[n]);
  }
  FUZZ_CHECK(n == expected.size());
  // Past the end a read fails with 62, and the test stays at the end.
  int error = 0;
  try {
    std::string line;
    files.SelectForReading(1);
    files.ReadLine(line);
  } catch (const core::RuntimeError& e) {
    error = e.number;
  }
  FUZZ_CHECK(error == 62 && files.EndOfFile(1) == -1);
  files.CloseAll();
  FUZZ_CHECK(fake.open_handles() == 0);
  return 0;
}
