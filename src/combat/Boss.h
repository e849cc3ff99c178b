#pragma once

#include "combat/BaseComplex.h"

namespace hamfall {

/// A ship under four balloons, each on its own point of the hull, carrying a single pig. Unlike
/// the big ships it sets its ignored collisions up on creation and leaves its escape to the
/// triggers.
class Boss : public BaseComplex {
public:
    /// The single pig stands this far above the ship's position.
    static constexpr float kPigHeight = 100;

    void ReportFields(engine::Fields& f) const override;

    /// The balloons.
    Part Balloon1, Balloon2, Balloon3, Balloon4;
    /// The ship's body.
    Part Ship;
    /// The joint objects at the balloons' strings.
    Part jBalloon1, jBalloon2, jBalloon3, jBalloon4;
    /// The points on the hull the strings hold.
    Part jShip1, jShip2, jShip3, jShip4;

protected:
    /// Joins the strings, puts the pig aboard and makes the overlapping parts pass through
    /// each other.
    void SetUpParts() override;
};

}  // namespace hamfall
