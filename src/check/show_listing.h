// The listing of --show: each input line with its number, byte offset and
// fate in a left column, then its bytes with the line end made visible.
// Nothing of the input reaches the terminal raw: CR, LF, tab, 00h and 1Ah
// are shown as \r, \n, \t, \0 and ^Z, other control bytes and bytes
// 80h-FFh as their code page 437 glyphs in colour, or as \xNN in plain text
// (where a backslash is \\). The three bytes a body line loses are dimmed,
// or follow a bar. A body line whose bytes never reached the output is
// "lost". A long run of lines of one fate shows its first and last lines
// and a count of those between. No row is wider than the width: a line that
// does not fit shows its start, "...", and its last bytes.
#ifndef DROVALIN_CHECK_SHOW_LISTING_H_
#define DROVALIN_CHECK_SHOW_LISTING_H_

#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <string>

#include "check/input_line.h"
#include "check/show_style.h"

namespace check {

// How wide the left column's numbers are: as wide as the report's largest.
struct NumberColumns {
  int number = 6;
  int offset = 9;
  // For a report of `lines` lines and `size_bytes` bytes.
  static NumberColumns For(std::uint64_t lines, std::uint64_t size_bytes);
};

// One line of the listing, without its newline.
std::string ListingLine(const InputLine& line, const ListingStyle& style,
                        const NumberColumns& columns);
// The heading row of the listing.
std::string ListingHeading(const NumberColumns& columns);

class TextListing : public LineSink {
 public:
  // `columns` is asked once, before the first line.
  TextListing(std::FILE* out, ListingStyle style,
              std::function<NumberColumns()> columns)
      : out_(out), style_(style), columns_of_(std::move(columns)) {}

  void Line(const InputLine& line) override;
  void Note(const std::string& text) override;
  // Ends the run in hand; the notes after it follow.
  void End();

 private:
  void Put(const std::string& text);
  void EndRun();

  std::FILE* out_;
  ListingStyle style_;
  std::function<NumberColumns()> columns_of_;
  NumberColumns columns_;
  bool headed_ = false;
  // The run of lines of one kind in hand: how many, the last ones kept.
  bool in_run_ = false;
  std::string run_kind_;
  std::uint64_t run_lines_ = 0;
  std::uint64_t left_out_ = 0;
  std::deque<InputLine> kept_;
};

}  // namespace check

#endif  // DROVALIN_CHECK_SHOW_LISTING_H_
