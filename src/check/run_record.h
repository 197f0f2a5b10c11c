// The record of a run, as the program tells it while it makes it
// (core/run_observer.h): which line of the input the passes held at each
// statement and what each statement did with it, which lines given to the
// output reached the file, and every failure the trap took. Nothing is
// worked out beside the run: the fate of a line is what the statements did
// while the program held it.
//
// A line is final once nothing more can happen to it: the passes hold
// another, and the bytes it gave the output have met their write-out. Lines
// go to the sink in the order of the input as they become final; a failure
// that is on no line goes there as a note, before the lines when it came
// before the passes, after them otherwise.
#ifndef DROVALIN_CHECK_RUN_RECORD_H_
#define DROVALIN_CHECK_RUN_RECORD_H_

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "check/input_facts.h"
#include "check/input_line.h"
#include "check/line_bytes.h"
#include "check/trace.h"
#include "core/run_observer.h"

namespace check {

// What became of the lines a run gave its output file.
struct OutputRecord {
  std::uint64_t lines_given = 0;
  std::uint64_t lines_written = 0;  // every byte of them reached the file
  std::uint64_t bytes_written = 0;  // the bytes the host took
};

class RunRecord : public core::RunObserver {
 public:
  // Every failure goes to `trace`. `sink`, when given, gets each line of
  // the input and each note.
  RunRecord(Trace& trace, LineSink* sink) : trace_(trace), sink_(sink) {}
  // Before the run.
  void SetSink(LineSink* sink) { sink_ = sink; }

  // Asked once the passes begin: whether what the input delivers cannot be
  // known (a dry run that reads no device or FIFO). From then on the
  // failures are the data's, and none goes to the trace.
  void SetDataUnforeseeable(std::function<bool()> unforeseeable) {
    unforeseeable_ = std::move(unforeseeable);
  }

  void OnStatement(core::Where where, std::uint64_t input_offset) override;
  void OnTrapped(const core::TrappedFailure& failure) override;
  void OnBytesRead(int file_number, std::uint64_t offset,
                   std::string_view bytes) override;
  void OnEndOfData(int file_number, std::uint64_t offset,
                   bool end_mark) override;
  void OnLineTaken(const core::LineTaken& line) override;
  void OnLineGiven(int file_number, std::uint64_t begin,
                   std::uint64_t end) override;
  void OnWriteOut(const core::WriteOut& write_out) override;

  // After the run: every line is final; bytes the output never got are
  // lost.
  void Finish();

  // The heading lines the heading pass showed.
  std::uint64_t heading_lines_shown() const { return heading_lines_shown_; }
  // Console lines the body pass wrote while it held no line of the input.
  std::uint64_t stray_console_lines() const { return stray_console_lines_; }
  const OutputRecord& output() const { return output_; }
  // The facts of the input's lines as the run read them.
  const InputFactsBuilder& input() const { return input_; }
  // How far the input's reader came: the lines from there on the run never
  // read.
  std::uint64_t input_end() const { return input_end_; }

 private:
  // A line of the input not yet final, with what the statements did.
  struct OpenLine {
    InputLine line;
    bool read_failed = false;  // its read failed
    core::LineTaken taken;     // of a failed read: what it took
    bool shown_as_heading = false;
    bool handled = false;  // the body pass began to trim it
    bool trim_failed = false;
    std::uint64_t out_begin = 0;  // its bytes in the output, when given
    std::uint64_t out_end = 0;
  };
  // A line given to the output, waiting for its bytes' write-out.
  struct GivenLine {
    std::uint64_t begin;
    std::uint64_t end;
  };

  // Fails the line the passes hold, or makes a note.
  void OnLine(OpenLine* line, const core::TrappedFailure& failure);
  void Note(const std::string& text, bool before_the_lines);
  // Every write-out up to `settled_` is known: the given lines it covers
  // are written or lost, and the input lines that waited for them final.
  void SettleOutput();
  bool Reached(std::uint64_t begin, std::uint64_t end) const;
  void SettleInput(bool all);
  void Finalize(OpenLine& open);

  Trace& trace_;
  LineSink* sink_;
  std::function<bool()> unforeseeable_;
  bool counting_ = true;
  core::Where statement_;

  std::deque<OpenLine> open_;
  OpenLine* held_ = nullptr;         // the line of the last read that took one
  OpenLine* failed_read_ = nullptr;  // a read that failed part-way, just now
  LineNumbering numbering_;
  LineBytes bytes_;
  InputFactsBuilder input_;
  std::uint64_t input_end_ = 0;
  std::uint64_t heading_lines_shown_ = 0;
  std::uint64_t stray_console_lines_ = 0;

  std::deque<GivenLine> given_;
  std::uint64_t settled_ = 0;  // every write-out before this is known
  std::vector<std::pair<std::uint64_t, std::uint64_t>> lost_;
  OutputRecord output_;

  std::vector<std::string> notes_after_;
};

}  // namespace check

#endif  // DROVALIN_CHECK_RUN_RECORD_H_
