/*
 * Works out a screen point from the main camera's visible height and moves the object there.
 */
#include "game/ScreenAnchor.h"

#include "engine/Camera.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"

namespace hamfall {

// With height 1536 the top centre is (1024, 1536), the left centre (0, 768) and the middle (1024,
// 768).
engine::Vector3 ScreenAnchor::PointFor(Side s, float height, float depth) {
    switch (s) {
        case Side::TOP_CENTER:
            return {1024, height, depth};
        case Side::LEFT_CENTER:
            return {0, height / 2, depth};
        case Side::MIDDLE_CENTER:
            break;
    }
    return {1024, height / 2, depth};
}

float ScreenAnchor::VisibleHeight() {
    const engine::Camera* cam = engine::Camera::Main();
    // A camera reporting no positive height also falls back to 1536.
    return cam && cam->VisibleHeight() > 0 ? cam->VisibleHeight() : 1536.0f;
}

void ScreenAnchor::Place() { GetTransform().SetPosition(PointFor(side, VisibleHeight(), z)); }

void ScreenAnchor::ReportFields(engine::Fields& f) const { f("side", static_cast<int>(side))("z", z); }

}  // namespace hamfall
