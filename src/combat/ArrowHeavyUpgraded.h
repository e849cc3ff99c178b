#pragma once

#include "combat/Arrow.h"

namespace engine {
class Template;
}

namespace hamfall {

/// The upgraded heavy arrow: when the player lifts a finger again while it flies, it lets go of
/// a heavy load that drops from where it is, in front of the balloons, and hits on its own (it
/// is a shot of its own, not part of the arrow's). The arrow flies on.
class ArrowHeavyUpgraded : public Arrow {
public:
    /// The dropped load's template.
    static constexpr const char* kDropPath = "Arrows/heavyDrop";
    /// The load drops in front of everything it can hit.
    static constexpr float kDropZ = -60;

    void Start() override;
    /// A finger lifted while the arrow still flies drops the load (once); the mouse's press
    /// does not count for this arrow.
    void Update() override;
    void ReportFields(engine::Fields& f) const override;

    /// Drops the load.
    void SpawnChildren();

    /// The dropped load.
    const engine::Template* childTemplate = nullptr;
    bool isTapped = false;
};

}  // namespace hamfall
