#pragma once

#include "combat/BigBoss.h"

namespace hamfall {

/// A ship under six big balloons: two on each pole and one on each hull point, the third,
/// fourth and sixth behind shields; a three-row pyramid. It takes its essentials first.
class BigBoss6Ball : public BigBoss {
public:
    void ReportFields(engine::Fields& f) const override;
    engine::Vector2 PyramidOrigin() const override { return {85, 105}; }

    /// The fifth and sixth big balloons and their joint objects.
    Part BigBalloon5, BigBalloon6;
    Part jBigBalloon5, jBigBalloon6;

protected:
    bool EssentialsFirst() const override { return true; }
    void JoinStrings() override;
    std::vector<const Part*> BigBalloons() const override;
    std::vector<const Part*> BalloonJoints() const override;
    std::vector<const Part*> ShieldedBalloons() const override;
};

}  // namespace hamfall
