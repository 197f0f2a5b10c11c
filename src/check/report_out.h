// Whether drovalin-check's own report reached where it goes: every write to
// the stream and its final flush. A report that could not be written is
// never a clean status: it is said on standard error, and the program ends
// with a status of its own.
#ifndef DROVALIN_CHECK_REPORT_OUT_H_
#define DROVALIN_CHECK_REPORT_OUT_H_

#include <cstdio>

namespace check {

// Flushes `stream`, which holds the report; `status` when all of it was
// written, otherwise kReportLost, after a line on standard error that says
// so. `what` names the stream: "standard output".
int FinishReport(int status, std::FILE* stream, const char* what);

}  // namespace check

#endif  // DROVALIN_CHECK_REPORT_OUT_H_
