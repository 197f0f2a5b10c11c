// What a statement raises, for tests of the services that raise failures.
#ifndef DROVALIN_TEST_SUPPORT_ERROR_OF_H_
#define DROVALIN_TEST_SUPPORT_ERROR_OF_H_

#include "core/runtime_error.h"

namespace test_support {

// The error number `statement` raises, or 0 when it raises none.
template <typename F>
int ErrorOf(F&& statement) {
  try {
    statement();
  } catch (const core::RuntimeError& e) {
    return e.number;
  }
  return 0;
}

}  // namespace test_support

#endif  // DROVALIN_TEST_SUPPORT_ERROR_OF_H_
