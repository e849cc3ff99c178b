#pragma once

#include "combat/BigBoss2Ball.h"

namespace hamfall {

/// A ship under four big balloons: two on the poles, two on points of the hull, the second and
/// fourth behind shields; a three-row pyramid of pigs. It joins before it takes its essentials.
class BigBoss : public BigBoss2Ball {
public:
    void ReportFields(engine::Fields& f) const override;
    engine::Vector2 PyramidOrigin() const override { return {55, 55}; }

    /// The third and fourth big balloons and their joint objects.
    Part BigBalloon3, BigBalloon4;
    Part jBigBalloon3, jBigBalloon4;
    /// The points on the hull the outer strings hold.
    Part jShip1, jShip2;

protected:
    bool EssentialsFirst() const override { return false; }
    bool ReportsTheft() const override { return false; }
    void JoinStrings() override;
    std::vector<const Part*> BigBalloons() const override;
    std::vector<const Part*> BalloonJoints() const override;
    std::vector<const Part*> ShipPoints() const override;
    std::vector<const Part*> ShieldedBalloons() const override;
    std::vector<const Part*> HullIgnores() const override;
};

}  // namespace hamfall
