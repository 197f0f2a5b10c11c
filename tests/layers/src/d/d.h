// d stands on the loop but is not part of it.
#include "a/a.h"
#include "c/c.h"
