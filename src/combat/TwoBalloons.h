#pragma once

#include "combat/BigBoss2Ball.h"

namespace hamfall {

/// The small ship of the first days: two big balloons on the poles, the second one shielded,
/// and a three-row pyramid standing low in the hull. It is strung and set up as BigBoss2Ball,
/// but joins before it takes its essentials.
class TwoBalloons : public BigBoss2Ball {
public:
    void ReportFields(engine::Fields& f) const override;
    engine::Vector2 PyramidOrigin() const override { return {55, 55}; }

protected:
    bool EssentialsFirst() const override { return false; }
    bool ReportsTheft() const override { return false; }
    std::vector<const Part*> HullIgnores() const override;
};

}  // namespace hamfall
