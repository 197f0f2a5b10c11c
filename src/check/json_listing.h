// --show --json: one JSON object per input line on standard output
// (number, offset, length, fate, failure, message, written), and nothing
// else there; the other lines of the listing go to standard error.
#ifndef DROVALIN_CHECK_JSON_LISTING_H_
#define DROVALIN_CHECK_JSON_LISTING_H_

#include <cstdio>
#include <string>

#include "check/input_line.h"

namespace check {

class JsonListing : public LineSink {
 public:
  JsonListing(std::FILE* out, std::FILE* notes) : out_(out), notes_(notes) {}

  void Line(const InputLine& line) override;
  void Note(const std::string& text) override;

 private:
  std::FILE* out_;
  std::FILE* notes_;
};

// A JSON string of `text`'s bytes, each above 7Eh as the code point of its
// value.
std::string JsonString(const std::string& text);

}  // namespace check

#endif  // DROVALIN_CHECK_JSON_LISTING_H_
