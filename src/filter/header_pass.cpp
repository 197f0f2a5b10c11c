#include "core/strings.h"
#include "filter/report_filter.h"

namespace filter {

const core::Procedure kHeaderPass{3, "HeaderPass"};

namespace {

using namespace header_pass;

core::Where At(int statement, int file_number = 0) {
  return core::Where{&kHeaderPass, statement, file_number};
}

}  // namespace

void HeaderPass(PassState& r) {
  // 1. Loop head: on while file number 1 has data.
  while (r.trap.If(At(kLoopHead, kInputFile),
                   [&] { return r.files.EndOfFile(kInputFile) == 0; })) {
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
