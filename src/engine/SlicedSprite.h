#pragma once

#include "engine/Sprite.h"

namespace engine {

/// A sprite stretched to `dimensions` (world units) with its borders kept at their size: the
/// corners stay, the edges stretch one way, the middle both (panels, buttons, bars).
class SlicedSprite : public Sprite {
public:
    Vector2 dimensions{100, 100};
    /// Border widths in the sprite's own units: left, right, top, bottom.
    float borderLeft = 0, borderRight = 0, borderTop = 0, borderBottom = 0;

    void Draw(Canvas& canvas) override;
    void ReportFields(Fields& f) const override;
};

}  // namespace engine
