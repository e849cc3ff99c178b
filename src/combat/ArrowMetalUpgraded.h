#pragma once

#include "combat/Arrow.h"

namespace engine {
class Template;
}

namespace hamfall {

/// The upgraded metal arrow: tapped again in flight, it bursts into a ring of twelve shurikens
/// and flies on. The shurikens report to it, so the whole burst is one shot: one accuracy entry
/// and one combo, made when the last of them is done.
class ArrowMetalUpgraded : public Arrow {
public:
    /// The shuriken's template.
    static constexpr const char* kShurikenPath = "Arrows/shuriken";
    /// Shurikens in the ring, one every 30 degrees.
    static constexpr int kChildren = 12;
    static constexpr float kChildStep = 30;
    /// Each shuriken is slower than its template by up to this much, so the ring frays.
    static constexpr float kSpeedSpread = 500;
    /// Each spins at up to this many degrees a second.
    static constexpr float kMaxSpin = 1000;

    void Start() override;
    /// A tap while the arrow still flies bursts it (once).
    void Update() override;
    void ReportFields(engine::Fields& f) const override;

    /// The burst: twelve shurikens from where the arrow is, each reporting to it.
    void SpawnChildren();

    /// The shuriken.
    const engine::Template* childTemplate = nullptr;
    bool isTapped = false;
};

}  // namespace hamfall
