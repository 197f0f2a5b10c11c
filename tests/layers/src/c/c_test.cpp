// A test stands above everything: c's test including d is no loop c <-> d.
#include "d/d.h"
