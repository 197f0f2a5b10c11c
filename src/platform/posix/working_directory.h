// What the working directory holds, asked before the program starts: the
// entry point tells `--help` from a file of that name with it.
#ifndef DROVALIN_PLATFORM_POSIX_WORKING_DIRECTORY_H_
#define DROVALIN_PLATFORM_POSIX_WORKING_DIRECTORY_H_

namespace platform::posix {

// Whether the program would find an entry of the working directory under
// `name`: names match entries without regard to ASCII case. A folder that
// cannot be listed may still hold one, so it counts as holding it.
bool WorkingDirectoryHolds(const char* name);

}  // namespace platform::posix

#endif  // DROVALIN_PLATFORM_POSIX_WORKING_DIRECTORY_H_
