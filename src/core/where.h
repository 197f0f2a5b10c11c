// Statement addresses: a procedure and a statement's number in its numbered
// list. Each procedure defines its own Procedure constant beside its code, so
// this layer knows no procedure by name.
#ifndef DROVALIN_CORE_WHERE_H_
#define DROVALIN_CORE_WHERE_H_

#include <string>

namespace core {

struct Procedure {
  int number;        // the first half of a statement's address
  const char* name;  // as a person reads it: "main sequence", "BodyPass"
};

// A statement: its procedure, its number in the procedure's list, and the
// file number it works on, 0 for none.
struct Where {
  const Procedure* procedure = nullptr;
  int statement = 0;
  int file_number = 0;
};

// The address of a statement as the unhandled-failure report shows it:
// "PPPP:SSSS", the procedure's number and the statement's, in upper-case
// hexadecimal. A statement of no procedure has procedure number 0.
std::string AddressOf(Where where);

}  // namespace core

#endif  // DROVALIN_CORE_WHERE_H_
