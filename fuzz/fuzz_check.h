// The oracle's check in the fuzz targets: a broken invariant names itself,
// then aborts, which libFuzzer reports with the input that broke it.
#ifndef DROVALIN_FUZZ_FUZZ_CHECK_H_
#define DROVALIN_FUZZ_FUZZ_CHECK_H_

#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition)                                         \
  do {                                                                \
    if (!(condition)) {                                               \
      std::fprintf(stderr, "%s:%d: broken: %s\n", __FILE__, __LINE__, \
                   #condition);                                       \
      std::abort();                                                   \
    }                                                                 \
  } while (false)

#endif  // DROVALIN_FUZZ_FUZZ_CHECK_H_
