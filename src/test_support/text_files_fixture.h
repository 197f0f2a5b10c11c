// A TextFiles over the fake machine, for tests of the text-file services.
#ifndef DROVALIN_TEST_SUPPORT_TEXT_FILES_FIXTURE_H_
#define DROVALIN_TEST_SUPPORT_TEXT_FILES_FIXTURE_H_

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/fake/fake_platform.h"
#include "test_support/error_of.h"
#include "textio/console/console.h"
#include "textio/files/text_files.h"

namespace test_support {

// Each test gets its own fake platform, console and text files. Reading defaults to file number 1
// and writing to number 2, so a test can hold an input and an output open together without naming
// numbers.
class TextFilesTest : public ::testing::Test {
 protected:
  TextFilesTest() : console_(fake_), files_(fake_, console_) {
    console_.StartUp();
  }

  void OpenInput(const std::string& name, int number = 1) {
    files_.Open(name, number, textio::FileMode::kInput);
  }
  void OpenOutput(const std::string& name, int number = 2) {
    files_.Open(name, number, textio::FileMode::kOutput);
  }
  std::string ReadLine(int number = 1) {
    std::string line;
    // The number is selected before each read, so reads from several open files can be
    // interleaved.
    files_.SelectForReading(number);
    files_.ReadLine(line);
    return line;
  }
  void WriteLine(const std::string& text, int number = 2) {
    files_.SelectForWriting(number);
    files_.WriteLine(text);
  }
  // Every line while the end-of-file test gives 0.
  std::vector<std::string> ReadAll(int number = 1) {
    // A file already at its end gives an empty list.
    std::vector<std::string> lines;
    while (files_.EndOfFile(number) == 0) lines.push_back(ReadLine(number));
    return lines;
  }

  // The order matters: files_ is built from the two members above it, and destruction runs the
  // other way.
  platform::fake::FakePlatform fake_;
  textio::Console console_;
  textio::TextFiles files_;
};

// The same tests over a machine that hands disk files' bytes over in its
// own memory, as the Linux host does (ReadInPlace, WriteWindow), and over
// one that copies them.
enum class HostMemory { kCopies, kInPlace };

class TextFilesBothWaysTest : public TextFilesTest,
                              public ::testing::WithParamInterface<HostMemory> {
 protected:
  TextFilesBothWaysTest() {
    fake_.OfferInPlace(GetParam() == HostMemory::kInPlace);
  }
};

inline void PrintTo(HostMemory memory, std::ostream* out) {
  *out << (memory == HostMemory::kInPlace ? "InPlace" : "Copies");
}
inline std::string HostMemoryName(
    const ::testing::TestParamInfo<HostMemory>& info) {
  return ::testing::PrintToString(info.param);
}

#define INSTANTIATE_BOTH_WAYS(suite)                           \
  INSTANTIATE_TEST_SUITE_P(                                    \
      , suite,                                                 \
      ::testing::Values(::test_support::HostMemory::kCopies,   \
                        ::test_support::HostMemory::kInPlace), \
      ::test_support::HostMemoryName)

}  // namespace test_support

#endif  // DROVALIN_TEST_SUPPORT_TEXT_FILES_FIXTURE_H_
