/*
 * Measures the screen in world units from two opposite corners seen by the main camera, or from
 * the reference width without a camera, and maps pixels into that rectangle.
 */
#include "ads/ScreenRect.h"

#include "engine/Camera.h"
#include "engine/Screen.h"

#include <algorithm>

namespace Orvane::AdManagement {

ScreenRect ScreenRect::Current() {
    ScreenRect r;
    // At least 1, since the sizes are divisors below.
    const float sw = static_cast<float>(std::max(1, engine::Screen::Width()));
    const float sh = static_cast<float>(std::max(1, engine::Screen::Height()));
    if (const engine::Camera* camera = engine::Camera::Main()) {
        r.lowerLeft = camera->ScreenToWorldPoint({0, 0});
        const engine::Vector3 upperRight = camera->ScreenToWorldPoint({sw, sh});
        r.width = upperRight.x - r.lowerLeft.x;
        r.height = upperRight.y - r.lowerLeft.y;
    } else {
        r.lowerLeft = {0, 0, 0};
        // Keeps the reference width and fits the height: 1920x1080 gives 2048 * 1080 / 1920 =
        // 1152, so about 1.067 units per pixel.
        r.height = r.width * sh / sw;
    }
    r.unitsPerPixel = r.height / sh;
    return r;
}

engine::Vector3 ScreenRect::ToWorld(float px, float py) const {
    return {lowerLeft.x + px * unitsPerPixel, lowerLeft.y + py * unitsPerPixel, 0};
}

}  // namespace Orvane::AdManagement
