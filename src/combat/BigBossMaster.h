#pragma once

#include "combat/BigBoss8Ball.h"

namespace hamfall {

/// The master ship: strung and shielded as BigBoss8Ball, with a three-row pyramid. Its hull's
/// colliders are left to touch every part, as they always have.
class BigBossMaster : public BigBoss8Ball {
public:
    int PyramidRows() const override;

protected:
    bool HasHullStep() const override;
};

}  // namespace hamfall
