// The lines of a whole input file as the program's reader takes them
// (check/input_walk.h): their facts, and, for --show, the lines the run
// never read, listed as such. They are numbered as the record of the run
// numbers the lines it read, since both are the same reader's lines.
#ifndef DROVALIN_CHECK_INPUT_LINES_H_
#define DROVALIN_CHECK_INPUT_LINES_H_

#include <cstdint>
#include <optional>

#include "check/input_facts.h"
#include "check/input_line.h"
#include "check/line_bytes.h"
#include "core/run_observer.h"

namespace check {

class InputLines : public core::RunObserver {
 public:
  // The lines that begin at `unread_from` or after go to `sink` as unread;
  // with no sink, none is listed.
  explicit InputLines(LineSink* sink = nullptr, std::uint64_t unread_from = 0)
      : sink_(sink), unread_from_(unread_from) {}

  void OnTrapped(const core::TrappedFailure& failure) override;
  void OnBytesRead(int file_number, std::uint64_t offset,
                   std::string_view bytes) override;
  void OnEndOfData(int file_number, std::uint64_t offset,
                   bool end_mark) override;
  void OnLineTaken(const core::LineTaken& line) override;

  // After the reading: the bytes after an end mark, up to `size_bytes`, go
  // to the sink as one unread line.
  void ListRest(std::uint64_t size_bytes);

  const InputFactsBuilder& facts() const { return facts_; }

 private:
  LineSink* sink_;
  std::uint64_t unread_from_;
  InputFactsBuilder facts_;
  LineBytes bytes_;
  LineNumbering numbering_;
  // A read that failed part-way, whose failure comes next.
  std::optional<core::LineTaken> failed_;
  std::uint64_t end_mark_ = 0;  // where a 1Ah ended the data
  bool ended_at_mark_ = false;
};

}  // namespace check

#endif  // DROVALIN_CHECK_INPUT_LINES_H_
