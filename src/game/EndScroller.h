#pragma once

#include "engine/Component.h"

namespace hamfall {

/// Rolls the closing credits of the winner scene upwards, by real time, over and over: from
/// local y −768 up to 6200, then from the start again.
class EndScroller : public engine::Component {
public:
    float _timeAtCurrentFrame = 0;
    float _timeAtLastFrame = 0;
    /// Real seconds between the last two fixed steps.
    float deltaTime = 0;

    static constexpr float kStartY = -768;
    static constexpr float kEndY = 6200;
    static constexpr float kSpeed = 110;

    void Start() override;
    void FixedUpdate() override;
    void ReportFields(engine::Fields& f) const override;
};

}  // namespace hamfall
