/*
 * Builds three pig rows on the BigBoss8Ball rigging and skips the hull step.
 */
#include "combat/BigBossMaster.h"

namespace hamfall {

int BigBossMaster::PyramidRows() const { return 3; }

bool BigBossMaster::HasHullStep() const { return false; }

}  // namespace hamfall
