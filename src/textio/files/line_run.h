// A run of lines for a procedure that handles many of them in one pass: the
// lines of a disk file read in place, taken one after another as the read
// statement would take each (LineReader::FindPlainLine), shown on the
// console as a console line shows them, and put into another disk file's
// block as the byte step would put them when no write-out is due. No host
// call is made on the way but the console's, the same calls in the same
// order as statement by statement; the selections, the end-of-file tests,
// the lending of each line and the scan's set-up for each line are what the
// run leaves out. Whatever the run cannot do at once (a line at the edge of
// what is held, a line that is not plain, a block that is full) is left
// untouched to the statements, which stay the reference for every line.
#ifndef DROVALIN_TEXTIO_FILES_LINE_RUN_H_
#define DROVALIN_TEXTIO_FILES_LINE_RUN_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "core/byte_scan.h"
#include "core/string_variable.h"
#include "core/strings.h"
#include "textio/console/console.h"
#include "textio/files/block_writer.h"
#include "textio/files/file_record.h"

namespace textio {

// The lines of held bytes one after another, each as FindPlainLine finds it:
// the bytes at or below 1Ah are marked 64 at a time, and the end of each
// line is among the next marks. Only bytes before the end are read.
class PlainLineWalk {
 public:
  struct Line {
    const char* data = nullptr;
    std::size_t size = 0;  // without the CR LF
    bool plain = false;    // no byte below 1Bh
  };

  PlainLineWalk() = default;
  PlainLineWalk(const char* data, std::size_t size, std::size_t from)
      : begin_(data),
        end_(data + size),
        next_(data + from),
        window_(data + from) {
    if (from < size) marks_ = MarksAt(window_);
  }

  // The line that begins at the next position, if a read takes it at once
  // and a byte follows it that is not the 1Ah ending the data, so that the
  // end-of-file test after the read gives 0 without a look at the host: its
  // CR LF in sight, no 00h or 1Ah in it, no LF right before the CR, no
  // longer than a string. The position moves on past it.
  bool Next(Line* line) {
    const char* const start = next_;
    bool plain = true;
    for (;;) {
      while (marks_ == 0) {
        // The next 64 bytes, past the LF of a CR that ended the last ones.
        if (end_ - window_ <= static_cast<std::ptrdiff_t>(kStep)) return false;
        window_ = std::max(window_ + kStep, next_);
        if (window_ >= end_) return false;
        marks_ = MarksAt(window_);
      }
      const char* const at = window_ + __builtin_ctzll(marks_);
      marks_ &= marks_ - 1;
      if (*at == '\r') {
        // The LF, and the byte after it, in sight.
        if (end_ - at <= 2 || at[1] != '\n' || at[2] == kEndOfData)
          return false;
        // Only a line with a control byte can have a LF before its CR.
        if (!plain && at[-1] == '\n') return false;
        const auto size = static_cast<std::size_t>(at - start);
        if (size > static_cast<std::size_t>(core::kMaxStringLength))
          return false;
        marks_ &= marks_ - 1;  // the LF, when it is in this window
        next_ = at + 2;
        *line = {start, size, plain};
        return true;
      }
      if (*at == '\0' || *at == kEndOfData) return false;
      plain = false;  // a control byte the console looks at
    }
  }

 private:
  static constexpr std::size_t kStep = 64;

  // The marks of the bytes from `at` on, up to 64 and not past the end.
  std::uint64_t MarksAt(const char* at) const {
    const auto left = static_cast<std::size_t>(end_ - at);
    if (left >= kStep) return core::MarksAtOrBelow(at, kEndOfData);
    return MarksOfTail(at, left);
  }
  [[gnu::noinline]] std::uint64_t MarksOfTail(const char* at,
                                              std::size_t left) const {
    // When 64 bytes are held, the last 64, of which those before `at` are
    // passed.
    if (end_ - begin_ >= static_cast<std::ptrdiff_t>(kStep)) {
      return core::MarksAtOrBelow(end_ - kStep, kEndOfData) >> (kStep - left);
    }
    std::uint64_t marks = 0;
    for (std::size_t i = 0; i < left; ++i) {
      if (static_cast<unsigned char>(at[i]) <= kEndOfData)
        marks |= std::uint64_t{1} << i;
    }
    return marks;
  }

  const char* begin_ = nullptr;
  const char* end_ = nullptr;
  const char* next_ = nullptr;    // where the next line begins
  const char* window_ = nullptr;  // the first byte the marks are of
  std::uint64_t marks_ = 0;       // of the window's bytes not yet passed
};

// Copies a line's bytes, those of most lines without a call: only the bytes
// of [from, from + size) are read and those of [to, to + size) written.
inline void CopyLineBytes(char* to, const char* from, std::size_t size) {
  struct Sixteen {
    char bytes[16];
  };
  auto copy = [&](std::size_t at, auto piece) {
    std::memcpy(&piece, from + at, sizeof piece);
    std::memcpy(to + at, &piece, sizeof piece);
  };
  if (size >= 16) {
    if (size > 256) {
      std::memcpy(to, from, size);
      return;
    }
    for (std::size_t at = 0; at + 16 < size; at += 16) copy(at, Sixteen{});
    copy(size - 16, Sixteen{});
  } else if (size >= 8) {
    copy(0, std::uint64_t{});
    copy(size - 8, std::uint64_t{});
  } else if (size >= 4) {
    copy(0, std::uint32_t{});
    copy(size - 4, std::uint32_t{});
  } else if (size > 0) {
    to[0] = from[0];
    to[size / 2] = from[size / 2];
    to[size - 1] = from[size - 1];
  }
}

class LineRun {
 public:
  LineRun() = default;  // none
  // `out`: the file the run's lines are put in, nullptr for none. `line`:
  // the line in hand, which the variable holds.
  LineRun(FileRecord& in, FileRecord* out, BlockWriter& writer,
          Console& console, const core::StringVariable& line)
      : in_(&in),
        out_(out),
        writer_(&writer),
        console_(&console),
        walk_(in.in, in.count, in.next),
        line_(line.view()),
        plain_(line.plain()) {
    if (out != nullptr) {
      block_size_ = out->buffer_size();
      block_ = out->out;
      room_ = out->out_room;
      count_ = out->count;
    }
  }
  LineRun(const LineRun&) = delete;
  LineRun& operator=(const LineRun&) = delete;

  explicit operator bool() const { return in_ != nullptr; }

  // The line in hand.
  std::string_view line() const { return line_; }

  // The read statement's line, and a byte after it for the end-of-file test
  // that follows, in sight without a look at the host. Nothing is taken.
  bool SeeNext() { return walk_.Next(&next_); }
  std::string_view next() const { return {next_.data, next_.size}; }
  // The line seen becomes the line in hand.
  void TakeNext() {
    line_ = {next_.data, next_.size};
    plain_ = next_.plain;
    took_ = true;
  }

  // Turns of a loop over lines, as many as go at once: the part of the line
  // in hand that `kept` keeps (its size from the line's; kNotKept: the turn
  // is not done so) is put into the output's block, which takes it whole,
  // and shown from there; then the line seen next becomes the line in hand.
  // True when it stops at a turn that goes otherwise (a line that does not
  // fit, or holds a control byte), the next line seen; false when it stops
  // at one that is not begun: a line not kept, or a next line not in sight.
  // The run's state is held in locals meanwhile, and the loop is a function
  // of its own, so that each turn is a few instructions in registers.
  static constexpr std::size_t kNotKept = ~std::size_t{0};
  template <typename Kept>
  [[gnu::noinline]] bool TurnsInBlock(Kept kept) {
    char* to = block_ + count_;
    // The console lines held end where the block does; those shown here
    // follow them.
    if (shown_end_ != to) ShowHeld();
    if (shown_end_ == shown_) shown_ = shown_end_ = to;
    char* const block_end = block_ + block_size_;
    PlainLineWalk walk = walk_;
    const char* line = line_.data();
    std::size_t size = line_.size();
    bool plain = plain_;
    bool seen = false;
    for (;;) {
      const std::size_t keep = kept(size);
      if (keep == kNotKept) break;
      PlainLineWalk::Line next;
      if (!walk.Next(&next)) break;
      if (!plain || keep + 2 > static_cast<std::size_t>(block_end - to)) {
        next_ = next;
        seen = true;
        break;
      }
      CopyLineBytes(to, line, keep);
      to[keep] = '\r';
      to[keep + 1] = '\n';
      to += keep + 2;
      line = next.data;
      size = next.size;
      plain = next.plain;
    }
    if (line != line_.data()) took_ = true;
    walk_ = walk;
    line_ = {line, size};
    plain_ = plain;
    count_ = static_cast<std::size_t>(to - block_);
    shown_end_ = to;
    if (shown_end_ == shown_) shown_ = shown_end_ = nullptr;
    return seen;
  }

  // A console line of the line in hand or a start of it, `text`, which is
  // followed by CR LF where it lies. Plain lines that follow one another
  // there are handed to the console together, before any other host call.
  void Show(std::string_view text) {
    if (plain_ && text.data() == shown_end_) {
      shown_end_ += text.size() + 2;
      return;
    }
    ShowHeld();
    if (plain_) {
      shown_ = text.data();
      shown_end_ = text.data() + text.size() + 2;
    } else {
      console_->WriteLine(text, false);
    }
  }
  // A console line of `text` now, after those held.
  void ShowNow(std::string_view text) {
    ShowHeld();
    console_->WriteLine(text, plain_);
  }

  // Whether `text` and its CR LF go into the output's block without a
  // write-out, which only a further byte at a full block makes.
  bool Fits(std::string_view text) const {
    return count_ + text.size() + 2 <= block_size_;
  }
  // Only what fits, or fits across; gives the bytes where they now lie,
  // with the CR LF after them.
  std::string_view Put(std::string_view text) {
    char* to = block_ + count_;
    CopyLineBytes(to, text.data(), text.size());
    to[text.size()] = '\r';
    to[text.size() + 1] = '\n';
    count_ += text.size() + 2;
    return {to, text.size()};
  }
  // Whether `text` and its CR LF, which do not fit, can be placed whole past
  // the block's end, where the host's window has room, and take no more
  // than the next block.
  bool FitsAcross(std::string_view text) const {
    const std::size_t end = count_ + text.size() + 2;
    return end <= room_ && end <= 2 * block_size_;
  }
  // After a Put across the block's end: the console lines held, the one
  // across among them, go to the host, then the block is written out, as
  // the byte step does when a further byte comes to a full block, and the
  // bytes past it begin the next block. A failed write-out is raised with
  // them not put, and the output is not used again.
  void WriteOutAcross() {
    ShowHeld();
    const std::size_t past = count_ - block_size_;
    const char* const after = block_ + block_size_;
    count_ = block_size_;
    WriteOutBlock();
    // The host left the bytes past the block where they lie, which is where
    // the next block begins when it keeps the block where it was.
    if (block_ != after) std::memmove(block_, after, past);
    count_ = past;
  }

  // What does not fit: the bytes of `text` and CR LF fill the block, which
  // is written out when a further byte comes, as the byte step does. A
  // failed write-out is raised with the rest of the line not put, and the
  // output is not used again.
  void PutAcross(std::string_view text) {
    static constexpr char kLineEnd[] = {'\r', '\n'};
    PutPiece(text);
    PutPiece({kLineEnd, 2});
  }

  // The console lines held go to the host, the output's block holds what
  // was put, the input file stands after the last line taken, and the
  // variable holds that line, lent where it lies as a read statement lends
  // it.
  void End(core::StringVariable& variable) {
    ShowHeld();
    if (out_ != nullptr) out_->count = count_;
    if (!took_) return;
    in_->next =
        static_cast<std::size_t>(line_.data() - in_->in) + line_.size() + 2;
    if (in_->lent_to != &variable) core::KeepLent(in_->lent_to);
    variable.Lend(line_.data(), line_.size(), plain_, &in_->lent_to);
  }

 private:
  // The full block, by the block writer; the next block is where it puts
  // it. A failure leaves the output unused.
  void WriteOutBlock() {
    out_->count = count_;
    FileRecord* const out = out_;
    out_ = nullptr;  // until the write-out has gone through
    writer_->WriteOut(*out);
    out_ = out;
    block_ = out->out;
    room_ = out->out_room;
    count_ = out->count;
  }

  void PutPiece(std::string_view bytes) {
    while (!bytes.empty()) {
      if (count_ == block_size_) WriteOutBlock();
      const std::size_t n = std::min(block_size_ - count_, bytes.size());
      CopyLineBytes(block_ + count_, bytes.data(), n);
      count_ += n;
      bytes.remove_prefix(n);
    }
  }

  void ShowHeld() {
    if (shown_end_ == shown_) return;
    console_->WriteLines(
        {shown_, static_cast<std::size_t>(shown_end_ - shown_)});
    shown_ = shown_end_ = nullptr;
  }

  FileRecord* in_ = nullptr;
  FileRecord* out_ = nullptr;
  BlockWriter* writer_ = nullptr;
  Console* console_ = nullptr;
  PlainLineWalk walk_;
  PlainLineWalk::Line next_;  // seen
  bool took_ = false;
  std::string_view line_;
  bool plain_ = false;
  // The output's block and the bytes in it, the record's again at the end
  // and for a write statement.
  std::size_t block_size_ = 0;
  char* block_ = nullptr;
  std::size_t room_ = 0;  // at block_
  std::size_t count_ = 0;
  // Console lines not yet handed over, with their CR LF.
  const char* shown_ = nullptr;
  const char* shown_end_ = nullptr;
};

}  // namespace textio

#endif  // DROVALIN_TEXTIO_FILES_LINE_RUN_H_
