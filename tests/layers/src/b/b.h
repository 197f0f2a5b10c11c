// b -> c; a header of its own folder does not count for the folders, but
// b.h and b_detail.h include each other: a loop of files.
#include "b/b_detail.h"
#include "c/c.h"
