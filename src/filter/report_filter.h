// The report filter: HeaderPass shows the report's heading, the leading lines
// that begin with a space; BodyPass writes every later line, less its last
// three characters, to file number 2 and the console, all but the last one.
//
// The passes stand on core/ (the trap, the string rules) and call textio/;
// the driver above calls them.
#ifndef DROVALIN_FILTER_REPORT_FILTER_H_
#define DROVALIN_FILTER_REPORT_FILTER_H_

#include <string>

#include "core/error_trap.h"
#include "core/string_variable.h"
#include "core/where.h"
#include "textio/files/text_files.h"

namespace filter {

extern const core::Procedure kHeaderPass;  // 3
extern const core::Procedure kBodyPass;    // 4

// The files the passes work on.
constexpr int kInputFile = 1;
constexpr int kOutputFile = 2;

// The characters a body line loses.
constexpr int kTrimCount = 3;

// The statements of each pass by their numbers in its list, which are
// their addresses and the order the trap resumes in. Whoever reads a run's
// statements (drovalin-check) takes them from here.
namespace header_pass {
constexpr int kLoopHead = 1;  // the end-of-file test
constexpr int kRead = 2;
constexpr int kFlagTest = 3;
constexpr int kHeadingTest = 4;
constexpr int kShow = 5;  // the heading line to the console
}  // namespace header_pass

namespace body_pass {
constexpr int kLoopHead = 1;  // the end-of-file test
constexpr int kTrim = 2;
constexpr int kShow = 3;   // the trimmed line to the console
constexpr int kWrite = 4;  // the trimmed line to file number 2
constexpr int kRead = 5;
constexpr int kFlagTest = 6;
}  // namespace body_pass

// What the passes share with the main sequence.
struct PassState {
  textio::TextFiles& files;
  core::ErrorTrap& trap;
  core::StringVariable& CurrentLine;
  float& ErrorFlag;
};

void HeaderPass(PassState& state);
void BodyPass(PassState& state);

}  // namespace filter

#endif  // DROVALIN_FILTER_REPORT_FILTER_H_
