#include <cstdint>

#include "core/strings.h"
#include "filter/report_filter.h"

namespace filter {

const core::Procedure kBodyPass{4, "BodyPass"};

namespace {

using namespace body_pass;

core::Where At(int statement, int file_number = 0) {
  return core::Where{&kBodyPass, statement, file_number};
}

}  // namespace

// The line in hand is handled before the next is read, and the end of file
// number 1 is tested before handling it: so the last line is read but never
// written.
void BodyPass(PassState& r) {
  // 1. Loop head: on while file number 1 has data.
  while (r.trap.If(At(kLoopHead, kInputFile),
                   [&] { return r.files.EndOfFile(kInputFile) == 0; })) {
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
