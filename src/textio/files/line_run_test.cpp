#include "textio/files/line_run.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "textio/files/line_reader.h"

namespace textio {
namespace {

// What the walk must give for the line at `from`: the line FindPlainLine
// finds there, when a byte follows it that is not 1Ah.
struct Expected {
  bool found = false;
  std::size_t size = 0;
  bool plain = false;
};

Expected ReadersLine(const std::string& bytes, std::size_t from) {
  FileRecord record;
  record.in = bytes.data();
  record.count = bytes.size();
  record.next = from;
  const PlainLine line = LineReader::FindPlainLine(record);
  const std::size_t after = from + line.size + 2;
  if (!line || after >= bytes.size() || bytes[after] == kEndOfData) return {};
  return {true, line.size, line.plain};
}

// Walks the bytes from `from` and checks every line against the reader's,
// up to the first the walk does not take.
void ExpectWalkAsReader(const std::string& bytes, std::size_t from,
                        const std::string& what) {
  PlainLineWalk walk(bytes.data(), bytes.size(), from);
  std::size_t at = from;
  for (;;) {
    const Expected expected = ReadersLine(bytes, at);
    PlainLineWalk::Line line;
    const bool found = walk.Next(&line);
    ASSERT_EQ(found, expected.found) << what << ", line at " << at;
    if (!found) return;
    EXPECT_EQ(line.data, bytes.data() + at) << what;
    EXPECT_EQ(line.size, expected.size) << what << ", line at " << at;
    EXPECT_EQ(line.plain, expected.plain) << what << ", line at " << at;
    at += line.size + 2;
  }
}

// Line ends on both sides of each 64-byte step, with fewer than 64 bytes
// held and with many, and every byte that stops a line or needs a look.
TEST(PlainLineWalkTest, LinesAtTheEdgesOfTheMarkedSteps) {
  const std::vector<std::string> stops = {
      "", "\t", "\n", "\x1b", "\x1a", {"\0", 1}, "\r", "\n\r", "\x0c", "\x80"};
  for (std::size_t length = 0; length <= 130; ++length) {
    for (const std::string& stop : stops) {
      std::string bytes;
      for (int i = 0; i < 3; ++i) {
        bytes += std::string(length, 'A') + "\r\n";
        bytes += "B" + stop + "C\r\n";
      }
      bytes += "END\r\n";
      const std::string what = std::to_string(length) + " bytes, stop " +
                               std::to_string(stop.empty() ? -1 : stop[0]);
      ExpectWalkAsReader(bytes, 0, what);
      // Held up to each line's CR, LF and the byte after.
      for (std::size_t cut = 1; cut <= 4; ++cut) {
        ExpectWalkAsReader(bytes.substr(0, length + cut), 0,
                           what + ", held " + std::to_string(length + cut));
      }
    }
  }
}

TEST(PlainLineWalkTest, RandomBytesFromAnyPosition) {
  std::mt19937 rng(7);
  const std::string alphabet =
      std::string("AAAAAAAA  \t\r\r\r\n\n\x1a\x80", 18) + std::string(1, '\0');
  for (int round = 0; round < 3000; ++round) {
    const std::size_t size = std::uniform_int_distribution<std::size_t>(
        1, round % 10 == 0 ? 600 : 140)(rng);
    std::string bytes;
    for (std::size_t i = 0; i < size; ++i) {
      bytes += alphabet[std::uniform_int_distribution<std::size_t>(
          0, alphabet.size() - 1)(rng)];
    }
    const std::size_t from =
        std::uniform_int_distribution<std::size_t>(0, size - 1)(rng);
    ExpectWalkAsReader(bytes, from, "round " + std::to_string(round));
  }
}

// A line of the longest string is taken; one byte more goes to the reader.
TEST(PlainLineWalkTest, NoLineLongerThanAString) {
  for (const std::size_t length :
       {std::size_t{32767}, std::size_t{32768}, std::size_t{40000}}) {
    const std::string bytes = std::string(length, 'A') + "\r\nB\r\n";
    ExpectWalkAsReader(bytes, 0, std::to_string(length));
  }
}

}  // namespace
}  // namespace textio
