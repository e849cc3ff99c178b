#pragma once

#include "engine/IColorable.h"
#include "engine/Png.h"
#include "engine/Renderable.h"
#include "engine/Vector2.h"

#include <memory>

namespace engine {

class Image;

/// A decoded image drawn centred on its object, `size` world units large (a QR code).
class Picture : public Renderable, public IColorable {
public:
    Picture();
    ~Picture() override;

    Vector2 size{256, 256};
    void SetPixels(RgbaPixels pixels);
    /// Shows nothing again.
    void Clear();
    bool HasPixels() const { return image != nullptr; }

    Color GetColor() const override { return color; }
    void SetColor(const Color& c) override { color = c; }

    void Draw(Canvas& canvas) override;
    void ReportFields(Fields& f) const override;

private:
    std::unique_ptr<Image> image;
    Color color = Color::White();
};

}  // namespace engine
