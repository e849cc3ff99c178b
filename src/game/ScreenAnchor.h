#pragma once

#include "engine/Component.h"
#include "engine/Vector3.h"

namespace hamfall {

/// Keeps its object on a point of the visible screen, so that what hangs under it stays in view
/// whatever the screen's shape: the camera always shows the full width of 2048 and a height that
/// follows the screen, from y 0 up.
class ScreenAnchor : public engine::Component {
public:
    enum class Side { MIDDLE_CENTER, TOP_CENTER, LEFT_CENTER };

    Side side = Side::MIDDLE_CENTER;
    /// The depth the anchor keeps.
    float z = 0;

    void Awake() override { Place(); }
    void LateUpdate() override { Place(); }
    void ReportFields(engine::Fields& f) const override;

    /// The point of `side` for a visible height `height`.
    static engine::Vector3 PointFor(Side side, float height, float z);
    /// The visible height of the main camera; 1536 without one.
    static float VisibleHeight();

private:
    void Place();
};

}  // namespace hamfall
