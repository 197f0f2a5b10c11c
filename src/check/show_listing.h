// The listing of --show: each input line with its number, byte offset and
// fate in a narrow left column, then its bytes with the line end made
// visible. Nothing of the input reaches the terminal raw: CR, LF, tab, 00h
// and 1Ah are shown as \r, \n, \t, \0 and ^Z, other control bytes and bytes
// 80h-FFh as their code page 437 glyphs in colour, or as \xNN in plain text
// (where a backslash is \\). The three bytes a body line loses are dimmed,
// or follow a bar. A long run of lines of one fate shows its first and
// last lines and a count of those between.
//
// --json writes one object per line instead, and nothing else on standard
// output; the other lines of the listing go to standard error.
#ifndef DROVALIN_CHECK_SHOW_LISTING_H_
#define DROVALIN_CHECK_SHOW_LISTING_H_

#include <cstdint>
#include <cstdio>
#include <deque>
#include <string>

#include "check/show_fates.h"
#include "check/show_style.h"

namespace check {

// One line of the listing, without its newline.
std::string ListingLine(const ShownLine& line, const ListingStyle& style);

class TextListing : public LineSink {
 public:
  TextListing(std::FILE* out, ListingStyle style) : out_(out), style_(style) {}

  void Line(const ShownLine& line) override;
  void Note(const std::string& text) override;
  // Ends the run in hand; the notes after it follow.
  void End();

 private:
  void Put(const std::string& text);
  void EndRun();

  std::FILE* out_;
  ListingStyle style_;
  bool headed_ = false;
  // The run of lines of one fate in hand: how many, the last ones kept.
  bool in_run_ = false;
  Fate run_fate_ = Fate::kUnread;
  bool run_after_end_ = false;
  std::uint64_t run_lines_ = 0;
  std::uint64_t left_out_ = 0;
  std::deque<ShownLine> kept_;
};

class JsonListing : public LineSink {
 public:
  JsonListing(std::FILE* out, std::FILE* notes) : out_(out), notes_(notes) {}

  void Line(const ShownLine& line) override;
  void Note(const std::string& text) override;

 private:
  std::FILE* out_;
  std::FILE* notes_;
};

// A JSON string of `text`'s bytes, each above 7Eh as the code point of its
// value.
std::string JsonString(const std::string& text);

}  // namespace check

#endif  // DROVALIN_CHECK_SHOW_LISTING_H_
