// The one place where a refused host call becomes a numbered failure. What a
// condition means depends on the operation that met it and on what the handle
// is, so the table is keyed by both.
#ifndef DROVALIN_TEXTIO_FILES_FAILURES_H_
#define DROVALIN_TEXTIO_FILES_FAILURES_H_

#include "platform/platform.h"

namespace textio {

enum class Operation {
  kOpenForReading,
  kOpenForWriting,  // the existing file, write-only
  kCreate,
  kReadBlock,
  kWriteBlock,  // also the zero-byte write that cuts
  kClose,
  kRawMode,
};

enum class Target { kDiskFile, kCharacterDevice };

// The error number for a call that answered `condition` (never kOk).
int FailureNumber(Operation operation, Target target,
                  platform::Condition condition);

// Raises the failure for a refused call; does nothing for kOk.
void RaiseIfRefused(Operation operation, Target target,
                    platform::Condition condition);

}  // namespace textio

#endif  // DROVALIN_TEXTIO_FILES_FAILURES_H_
