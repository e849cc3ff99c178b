/*
 * Draws a one-pixel white image over the full screen, so color alone decides the shade.
 */
#include "app/GalleryBackdrop.h"

#include "engine/Canvas.h"

namespace hamfall {

GalleryBackdrop::GalleryBackdrop() : image(1, 1, {255, 255, 255, 255}) {}

void GalleryBackdrop::Draw(engine::Canvas& canvas) { canvas.DrawFullScreen(image, color); }

}  // namespace hamfall
