// The fate of each line of the input, from what the program does while it
// runs: the lines its read statements take (the second reader of
// check/show_reader.h, kept in step by the count of the program's reads),
// the console lines it writes between two reads and the failures the trap
// takes, each placed on the line the program holds at that moment.
//
// The program holds the line of its last read statement that succeeded. A
// console line written right after that read, before the end-of-file test
// that follows it, is a heading line; one written after the test is a body
// line. When the test makes no read (its byte was already in the buffer),
// the console line tells: a heading line is shown whole, a body line less
// its last three bytes, or whole after its trimming failed, which the trap
// reports first.
#ifndef DROVALIN_CHECK_SHOW_FATES_H_
#define DROVALIN_CHECK_SHOW_FATES_H_

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "check/show_platform.h"
#include "check/show_reader.h"
#include "check/trace.h"
#include "core/error_trap.h"
#include "platform/platform.h"

namespace check {

enum class Fate {
  kHead,    // shown on the console
  kBody,    // shown and written, less its last three bytes
  kLast,    // read, never written
  kStop,    // its failure ends the pass
  kUnread,  // never read: after the end of the data, or after the stop
};

const char* FateName(Fate fate);

struct ShownLine {
  std::uint64_t number = 0;  // from 1; the rest of a line keeps its number
  ReadStatement read;
  Fate fate = Fate::kUnread;
  int failure = 0;  // of kStop: the first failure of the line
  std::string message;
  bool trimmed = false;  // shown (and written) less its last three bytes
  bool written = false;  // to the output file
};

// Where the lines go, in the order of the input, as each becomes final;
// and the lines of the account that belong to no input line.
class LineSink {
 public:
  virtual ~LineSink() = default;
  virtual void Line(const ShownLine& line) = 0;
  virtual void Note(const std::string& text) = 0;
};

class FateKeeper : public RunWatcher, public core::FailureObserver {
 public:
  // `overlay` is the dry run's host, on which the input is read again;
  // every failure also goes to `trace`.
  FateKeeper(platform::Platform& overlay, Trace& trace, LineSink& sink)
      : overlay_(overlay), trace_(trace), sink_(sink) {}
  ~FateKeeper() override;

  // The program's host, whose count of input reads places what it does.
  void Watch(const ShowPlatform* program_host) { host_ = program_host; }

  void OnInputOpened(const std::string& full_name) override;
  void OnConsole(std::uint64_t input_calls, std::size_t size_bytes) override;
  void OnTrapped(const core::TrappedFailure& failure) override;

  // After the run: every line not yet final, the unread ones to the end of
  // the file.
  void Finish();

  bool input_opened() const { return shadow_ != nullptr; }
  // Console writes made while the program held no line of the input.
  std::uint64_t stray_console_lines() const { return stray_console_lines_; }

 private:
  struct Held {
    ShownLine line;
    bool head = false;
    bool body = false;  // the body pass has it
    bool trim_failed = false;
    bool write_failed = false;
  };

  // Reads ahead until a read statement ends after `calls` reads.
  void Advance(std::uint64_t calls);
  bool Pull();
  // The line the program holds after `calls` reads; nullptr for none.
  Held* Holding(std::uint64_t calls);
  // Hands on every line before the one held.
  void Settle(Held* holding);
  void Emit(Held& held, bool performed);
  void CloseConsoleLine();
  void Note(const std::string& text, bool before_the_lines);

  platform::Platform& overlay_;
  Trace& trace_;
  LineSink& sink_;
  const ShowPlatform* host_ = nullptr;
  std::unique_ptr<ShadowReader> shadow_;
  platform::Handle shadow_handle_ = -1;
  bool shadow_done_ = false;
  std::uint64_t pulled_calls_ = 0;  // of the last read statement pulled
  std::uint64_t next_number_ = 1;
  std::deque<Held> held_;
  bool any_line_emitted_ = false;
  // The console line being written: after how many reads, how many bytes.
  bool console_open_ = false;
  std::uint64_t console_calls_ = 0;
  std::uint64_t console_bytes_ = 0;
  std::uint64_t stray_console_lines_ = 0;
  std::vector<std::string> notes_after_;
};

}  // namespace check

#endif  // DROVALIN_CHECK_SHOW_FATES_H_
