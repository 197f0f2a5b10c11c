/*
 * Looks a file number up on first request and returns the stored result from then on.
 */
#include "check/names.h"

namespace check {

const NameOnHost& Names::Of(int file_number) {
  auto it = names_.find(file_number);
  if (it == names_.end()) {
    it = names_
             .emplace(file_number,
                      LookUpName(platform_, command_.name[file_number]))
             .first;
  }
  return it->second;
}

}  // namespace check
