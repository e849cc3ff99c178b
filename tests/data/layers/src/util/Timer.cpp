// Allowed: engine is below util.
#include "engine/Clock.h"
