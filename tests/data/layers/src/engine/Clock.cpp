// A layer fixture: the lowest layer, including only itself.
#include "engine/Clock.h"
