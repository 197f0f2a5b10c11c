// SplitCommandTail: the names of the command tail, a name being a maximal run
// of characters other than space and tab.
#ifndef DROVALIN_DRIVER_SPLIT_COMMAND_TAIL_H_
#define DROVALIN_DRIVER_SPLIT_COMMAND_TAIL_H_

#include <array>
#include <string>

#include "core/error_trap.h"
#include "core/where.h"
#include "platform/platform.h"

namespace driver {

extern const core::Procedure kSplitCommandTail;  // 2

using NameArray = std::array<std::string, 16>;

// Appends the names to entries 1 onward of `names` and counts them in
// `count`; stops as soon as a name past `limit` would begin.
void SplitCommandTail(float& count, NameArray& names, float& limit,
                      core::ErrorTrap& trap, platform::Platform& platform);

}  // namespace driver

#endif  // DROVALIN_DRIVER_SPLIT_COMMAND_TAIL_H_
