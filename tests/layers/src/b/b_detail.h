// Included from its own folder without a folder name.
#include "b.h"
