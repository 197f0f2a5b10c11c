// c -> a closes the loop.
#include "a/a.h"
