/*
 * Draws one owned image at its object's world position, turned by the z angle and stretched by the
 * world scale; with no image set it draws nothing.
 */
#include "engine/Picture.h"

#include "engine/Canvas.h"
#include "engine/Fields.h"
#include "engine/Image.h"
#include "engine/Transform.h"

namespace engine {

Picture::Picture() = default;
Picture::~Picture() = default;

void Picture::SetPixels(RgbaPixels pixels) {
    image = std::make_unique<Image>(pixels.width, pixels.height, std::move(pixels.rgba));
}

void Picture::Clear() { image.reset(); }

void Picture::Draw(Canvas& canvas) {
    if (!image) return;
    const Transform& t = GetTransform();
    const Vector3 s = t.LossyScale();
    // A size of 256 under a scale of 0.5 covers 128 units.
    canvas.DrawImage(*image, t.Position(), {size.x * s.x, size.y * s.y}, t.EulerAngles().z, color);
}

void Picture::ReportFields(Fields& f) const { f("size", size)("hasPixels", image != nullptr)("color", color); }

}  // namespace engine
