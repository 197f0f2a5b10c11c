#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/strings.h"
#include "filter/report_filter.h"

namespace filter {

const core::Procedure kBodyPass{4, "BodyPass"};

namespace {

using namespace body_pass;

core::Where At(int statement, int file_number = 0) {
  return core::Where{&kBodyPass, statement, file_number};
}

// Turns of the loop over lines that a read statement takes at once, each
// done as its statements would do it without the bookkeeping around them,
// from right after the loop head up to the first turn that cannot be done
// so, which the statements then do from statement 2. A turn is begun only
// once its trim, its read and the loop head after it are known to go
// through; a write that needs a write-out is the write statement itself,
// under the trap. True: the procedure leaves, at statement 6.
[[gnu::noinline]] bool PlainTurns(PassState& r) {
  textio::LineRun run =
      r.files.BeginLineRun(kInputFile, kOutputFile, r.CurrentLine);
  // 2: the characters a line keeps; a line shorter than the trim would
  // fail.
  constexpr auto kTrim = static_cast<std::size_t>(kTrimCount);
  const auto kept = [](std::size_t size) {
    return size >= kTrim ? size - kTrim : textio::LineRun::kNotKept;
  };
  bool leave = false;
  while (run) {
    // The turns whose lines go into the block whole, as below; then the
    // turn they stopped at, its next line seen or not.
    const bool seen = run.TurnsInBlock(kept);
    // 2. The line loses its last three characters.
    std::string_view line = run.line();
    if (kept(line.size()) == textio::LineRun::kNotKept) break;
    line.remove_suffix(kTrim);
    // 5, and the loop head after it, without a look at the host.
    if (!seen) break;
    if (run.Fits(line)) {
      // 4, then 3 from the block, where the line has its CR LF.
      run.Show(run.Put(line));
    } else if (run.FitsAcross(line)) {
      // The same, and the write-out the line makes, whose failure is 4's.
      run.Show(run.Put(line));
      if (!r.trap.Do(At(kWrite, kOutputFile), [&] { run.WriteOutAcross(); })) {
        // 5, then 6 leaves.
        run.TakeNext();
        leave = true;
        break;
      }
    } else {
      // 3, then 4 with the write-out it needs, whose failure is the
      // statement's.
      run.ShowNow(line);
      if (!r.trap.Do(At(kWrite, kOutputFile), [&] { run.PutAcross(line); })) {
        // 5, then 6 leaves.
        run.TakeNext();
        leave = true;
        break;
      }
    }
    // 5. Nothing failed, so 6 goes on, and 1 finds the byte seen.
    run.TakeNext();
  }
  run.End(r.CurrentLine);
  return leave;
}

}  // namespace

// The line in hand is handled before the next is read, and the end of file
// number 1 is tested before handling it: so the last line is read but never
// written.
void BodyPass(PassState& r) {
  // 1. Loop head: on while file number 1 has data.
  while (r.trap.If(At(kLoopHead, kInputFile),
                   [&] { return r.files.EndOfFile(kInputFile) == 0; })) {
    if (r.ErrorFlag != 1 && PlainTurns(r)) return;
    // 2. Trim the last three characters; a shorter line fails and stays.
    r.trap.Do(At(kTrim), [&] {
      const auto keep =
          static_cast<std::int16_t>(core::Len(r.CurrentLine) - kTrimCount);
      core::Assign(r.CurrentLine, core::MidView(r.CurrentLine, 1, keep));
    });
    // 3.
    r.trap.Mark(At(kShow));
    r.files.WriteLine(r.CurrentLine);
    // 4. Write it to file number 2.
    r.trap.Do(At(kWrite, kOutputFile), [&] {
      r.files.SelectForWriting(kOutputFile);
      r.files.WriteLine(r.CurrentLine);
    });
    // 5. Read the next line of file number 1.
    r.trap.Do(At(kRead, kInputFile), [&] {
      r.files.SelectForReading(kInputFile);
      r.files.ReadLine(r.CurrentLine);
    });
    // 6.
    if (r.ErrorFlag == 1) return;
    // 7. Back to the loop head.
  }
}

}  // namespace filter
