#include <string_view>

#include "core/strings.h"
#include "filter/report_filter.h"

namespace filter {

const core::Procedure kHeaderPass{3, "HeaderPass"};

namespace {

using namespace header_pass;

core::Where At(int statement, int file_number = 0) {
  return core::Where{&kHeaderPass, statement, file_number};
}

// Turns of the loop over heading lines that a read takes at once, each done
// as its statements would do it without the bookkeeping around them, from
// right after the loop head up to the first line that is not one of them,
// which the statements then read from statement 2.
[[gnu::noinline]] void HeadingTurns(PassState& r) {
  textio::LineRun run = r.files.BeginLineRun(kInputFile, 0, r.CurrentLine);
  while (run) {
    // 2, and the loop head after it, without a look at the host.
    if (!run.SeeNext()) break;
    // 4 would leave.
    if (const std::string_view line = run.next();
        line.empty() || line[0] != ' ') {
      break;
    }
    // 2. Nothing failed, so 3 goes on.
    run.TakeNext();
    // 5, from the input, where the line has its CR LF; 1 finds the byte seen.
    run.Show(run.line());
  }
  run.End(r.CurrentLine);
}

}  // namespace

void HeaderPass(PassState& r) {
  // 1. Loop head: on while file number 1 has data.
  while (r.trap.If(At(kLoopHead, kInputFile),
                   [&] { return r.files.EndOfFile(kInputFile) == 0; })) {
    if (r.ErrorFlag != 1) HeadingTurns(r);
    // 2. Read the next line of file number 1.
    r.trap.Do(At(kRead, kInputFile), [&] {
      r.files.SelectForReading(kInputFile);
      r.files.ReadLine(r.CurrentLine);
    });
    // 3.
    if (r.ErrorFlag == 1) return;
    // 4. The heading ends at a line that does not begin with a space; the
    // line stays in CurrentLine for the body pass.
    if (r.trap.If(At(kHeadingTest), [&] {
          return !core::Equal(core::Mid(r.CurrentLine, 1, 1), " ");
        })) {
      return;
    }
    // 5.
    r.trap.Mark(At(kShow));
    r.files.WriteLine(r.CurrentLine);
    // 6. Back to the loop head.
  }
}

}  // namespace filter
