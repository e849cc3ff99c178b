#pragma once

#include "engine/Component.h"

namespace hamfall {

/// One of the player's treasures, carried by a pig (tag "treasure"). A treasure that rises
/// above the visible top + 64 while it counts is stolen; one that a falling pig throws up
/// does not count for its first second.
class Treasure : public engine::Component {
public:
    /// Above the visible top, the margin after which a treasure is stolen.
    static constexpr int kEscapeMargin = 64;
    /// Seconds after a drop during which a treasure does not count as stolen.
    static constexpr float kGrace = 1;

    void Awake() override;
    /// Counts again once the grace is over; stolen (and gone) above the escape height.
    void FixedUpdate() override;
    /// Lets effects on the treasure play on.
    void OnDestroy() override;
    void ReportFields(engine::Fields& f) const override;

    /// The pig has dropped it: it does not count for a second of the fixed-step clock.
    void Deactivate();

    /// Visible top + 64.
    int escapeHeight = 0;
    bool isActive = true;
    /// Fixed-step clock time at which a dropped treasure counts again.
    float reactivationTime = 0;
};

}  // namespace hamfall
