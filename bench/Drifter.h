#pragma once

#include "engine/Component.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace hamfall::bench {

// A little work per frame for a busy scene: drift along and keep a running sum.
class Drifter : public engine::Component {
public:
    float sum = 0;
    void Update() override {
        engine::Vector3 p = GetTransform().LocalPosition();
        p.x += 0.5f * engine::Time::DeltaTime();
        GetTransform().SetLocalPosition(p);
        sum += p.x;
    }
};

}  // namespace hamfall::bench
