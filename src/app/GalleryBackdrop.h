#pragma once

#include "engine/Color.h"
#include "engine/Image.h"
#include "engine/Renderable.h"

namespace hamfall {

/// A flat sky over the whole screen behind a gallery's scene.
class GalleryBackdrop : public engine::Renderable {
public:
    GalleryBackdrop();
    engine::Color color{0.45f, 0.68f, 0.9f, 1};
    void Draw(engine::Canvas& canvas) override;

private:
    engine::Image image;
};

}  // namespace hamfall
