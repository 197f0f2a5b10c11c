// b -> c; a header of its own folder does not count.
#include "b/b_detail.h"
#include "c/c.h"
