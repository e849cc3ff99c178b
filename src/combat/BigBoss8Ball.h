#pragma once

#include "combat/BigBoss6Ball.h"

namespace hamfall {

/// A ship under eight big balloons: two clusters of three, each knotted to a pole, and one on
/// each hull point; the fourth, fifth, sixth and eighth behind shields; a two-row pyramid. It
/// takes its essentials first.
class BigBoss8Ball : public BigBoss6Ball {
public:
    void ReportFields(engine::Fields& f) const override;
    int PyramidRows() const override { return 2; }

    /// The seventh and eighth big balloons and their joint objects.
    Part BigBalloon7, BigBalloon8;
    Part jBigBalloon7, jBigBalloon8;
    /// The knots where three strings meet.
    Part jClusterLeft, jClusterRight;

protected:
    void JoinStrings() override;
    std::vector<const Part*> BigBalloons() const override;
    std::vector<const Part*> BalloonJoints() const override;
    std::vector<const Part*> ShieldedBalloons() const override;
    /// The hull lets the poles, hull points, balloons and the cluster balloons' joints through
    /// (the two single balloons' joints hang clear of it).
    std::vector<const Part*> HullIgnores() const override;
};

}  // namespace hamfall
