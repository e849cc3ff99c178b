#pragma once

#include "engine/Sprite.h"

namespace engine {

/// A sprite of which only a rectangle shows: `clipBottomLeft` to `clipTopRight`, each from
/// (0, 0) at the sprite's lower left to (1, 1) at its upper right (bars that fill up).
class ClippedSprite : public Sprite {
public:
    Vector2 clipBottomLeft{0, 0};
    Vector2 clipTopRight{1, 1};

    void Draw(Canvas& canvas) override;
    void ReportFields(Fields& f) const override;
};

}  // namespace engine
