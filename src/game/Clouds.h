#pragma once

#include "engine/Component.h"

namespace hamfall {

/// A cloud that drifts sideways and comes round again: past local x 1500 it goes back 3000.
class Clouds : public engine::Component {
public:
    /// Units per second (negative drifts left, and then it never wraps).
    float speed = 120;

    void FixedUpdate() override;
    void ReportFields(engine::Fields& f) const override;

    /// The next local x after one step of `dt` seconds at `speed`, wrapped.
    static float NextX(float x, float speed, float dt);
};

}  // namespace hamfall
