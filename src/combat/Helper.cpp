#include "combat/Helper.h"

// Every function is inline in the header; this unit keeps the header compiled on its own.
