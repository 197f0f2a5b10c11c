#include "core/byte_scan.h"

#if defined(DROVALIN_BYTE_SCAN_AVX2) && __has_include(<sys/platform/x86.h>)
// The C library's header names C's boolean type, which is C++'s bool.
#define _Bool bool
#include <sys/platform/x86.h>
#undef _Bool
#endif

namespace core::byte_scan_detail {

#if defined(DROVALIN_BYTE_SCAN_AVX2)
// Asked once, at start. The C library has asked the processor already;
// asking it again costs more than a short run's work on a virtual machine,
// where every question traps.
#if defined(CPU_FEATURE_ACTIVE)
const bool kWideLanes = CPU_FEATURE_ACTIVE(AVX2);
#else
const bool kWideLanes = __builtin_cpu_supports("avx2");
#endif
#endif

}  // namespace core::byte_scan_detail
