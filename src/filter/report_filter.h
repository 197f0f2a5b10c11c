// The report filter: HeaderPass shows the report's heading, the leading lines
// that begin with a space; BodyPass writes every later line, less its last
// three characters, to file number 2 and the console, all but the last one.
#ifndef DROVALIN_FILTER_REPORT_FILTER_H_
#define DROVALIN_FILTER_REPORT_FILTER_H_

#include <string>

#include "driver/error_trap.h"
#include "textio/text_files.h"

namespace filter {

// What the passes share with the main sequence.
struct Report {
  textio::TextFiles& files;
  driver::ErrorTrap& trap;
  std::string& CurrentLine;
  float& ErrorFlag;
};

void HeaderPass(Report& report);
void BodyPass(Report& report);

}  // namespace filter

#endif  // DROVALIN_FILTER_REPORT_FILTER_H_
