/*
 * Tells whether a text fits in what is left of a row.
 */
#include "textio/console/console_sink.h"

namespace textio {

namespace {

constexpr std::size_t kLongText = 256;

}  // namespace

bool FitsInRow(int used, int width, std::size_t text_size) {
  if (used == 0) return true;
  // Testing used first keeps width - used from going negative and turning into a huge size_t.
  return text_size < kLongText && used <= width &&
         text_size <= static_cast<std::size_t>(width - used);
}

}  // namespace textio
