// Single-precision numbers: every counter, flag and loop position is a float,
// and becomes an integer by rounding to nearest, ties to even.
#ifndef DROVALIN_CORE_NUMBERS_H_
#define DROVALIN_CORE_NUMBERS_H_

#include <cmath>
#include <cstdint>

namespace core {

inline std::int16_t ToInt16(float value) {
  return static_cast<std::int16_t>(std::nearbyint(value));
}

inline std::int32_t ToInt32(float value) {
  return static_cast<std::int32_t>(std::nearbyint(value));
}

}  // namespace core

#endif  // DROVALIN_CORE_NUMBERS_H_
