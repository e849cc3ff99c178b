#pragma once

#include "engine/Component.h"

namespace hamfall {

/// Turns its object about z by `rSpeed` degrees every frame (per frame, not per second: a
/// decoration that spins with the frame rate).
class Rotate : public engine::Component {
public:
    float rSpeed = -0.3f;

    void Update() override;
    void ReportFields(engine::Fields& f) const override;
};

}  // namespace hamfall
