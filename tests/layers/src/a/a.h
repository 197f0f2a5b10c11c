// a -> b: the first include of the loop a -> b -> c -> a.
#include "b/b.h"
