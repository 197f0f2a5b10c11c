/*
 * Formats a statement's address; the 16-bit masks hold each half to four digits, so -1 prints as
 * FFFF.
 */
#include "core/where.h"

#include <cstdio>

namespace core {

std::string AddressOf(Where where) {
  const int procedure = where.procedure ? where.procedure->number : 0;
  char text[16];
  std::snprintf(text, sizeof text, "%04X:%04X",
                static_cast<unsigned>(procedure) & 0xFFFFu,
                static_cast<unsigned>(where.statement) & 0xFFFFu);
  return text;
}

}  // namespace core
