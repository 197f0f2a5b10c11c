// What a dry run can know of a name before the run: what the name reaches,
// and whether the input's data and the output's writes can be foreseen. A
// disk file can: the dry run reads it, and knows its room (the file-size
// limit, the free space), also through a descriptor the process holds onto
// it. A device, the terminal, a FIFO, a pipe or a socket cannot: its data
// are another program's or a person's, and whether it takes what is written
// only the run shows; the dry run never opens or reads one.
#ifndef DROVALIN_CHECK_FORESIGHT_H_
#define DROVALIN_CHECK_FORESIGHT_H_

#include "check/name_on_host.h"

namespace check {

enum class Reach {
  kDiskFile,    // a disk file, or where one would be created
  kNullDevice,  // takes every byte, gives none
  kDevice,      // a device: a printer, a serial port, /dev/full
  kTerminal,    // the terminal, its screen, its keys
  kPipe,        // a FIFO (a pipe too) or a socket
};

// What the name reaches; a descriptor name, what its descriptor holds.
Reach ReachOf(const NameOnHost& name);

// What it is, in words: "a device", "the terminal", "a FIFO or socket"
// (a pipe is a FIFO).
const char* ReachWords(Reach reach);

// Whether the name is a file name of an existing disk file, which the
// program's own services can read as the run would.
bool IsDiskFile(const NameOnHost& name);

// Whether what the name delivers as an input can be known without waiting
// for anyone: a disk file, the null device.
bool DataForeseeable(const NameOnHost& name);

// Whether writing to the name as an output can only fail as a disk file
// does, which the dry run foresees; the null device takes everything.
bool OutputForeseeable(const NameOnHost& name);

}  // namespace check

#endif  // DROVALIN_CHECK_FORESIGHT_H_
