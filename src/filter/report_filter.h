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
