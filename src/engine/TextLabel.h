#pragma once

#include "engine/IColorable.h"
#include "engine/Renderable.h"
#include "engine/Vector2.h"

#include <array>
#include <memory>
#include <string>

namespace engine {

class Image;

/// Where a label's text block sits against its object's position.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class TextAlignment { Left, Center, Right };

/// A colour gradient from the top of a line to its bottom, with an outline; the inline codes
/// "^0" … "^9" switch the text after them to gradient 0 … 9.
struct TextStyle {
    Color top = Color::White();
    Color bottom = Color::White();
    Color outline = Color::Clear();
};

/// Text drawn with a font of the system's font packages. Set the fields, then `Commit` (a
/// changed text is also committed when next drawn). `size` is the height of a line in world
/// units; `lineSpacing` adds that many line heights between lines. The style codes are never
/// shown; text before any code is drawn in the plain colour.
class TextLabel : public Renderable, public IColorable {
public:
    TextLabel();
    ~TextLabel() override;

    /// "display" (rounded script for titles), "body" (bold hand-lettered), "regular", or a path.
    std::string font = "body";
    float size = 48;
    float lineSpacing = 0;
    TextAnchor anchor = TextAnchor::MiddleCenter;
    TextAlignment alignment = TextAlignment::Center;
    /// An outline in the plain colour's style, in world units (0: none).
    float outlineWidth = 0;
    Color outlineColor = Color::Black();
    /// Drawn in capitals (the letters a to z), whatever case the text has: a look, so the text
    /// itself stays as it was given.
    bool capitals = false;

    const std::string& Text() const { return text; }
    void SetText(std::string value);
    /// Renders the text now (when a device is open), so its size is known.
    void Commit();

    Color GetColor() const override { return color; }
    void SetColor(const Color& c) override { color = c; }

    /// The text without its style codes.
    static std::string StripStyleCodes(std::string_view text);
    /// The size of the committed text in world units (0, 0 before a commit with a device).
    Vector2 RenderedSize() const;
    /// The text's size in world units as laid out at a fixed raster scale, with or without a
    /// device: what a layout fits by, so a run that draws lays out (and plays) like one that
    /// does not. Within a pixel or so of RenderedSize at any window size.
    Vector2 MeasuredSize() const;

    /// The committed image (shared by labels of the same look), or nullptr.
    const Image* RenderedImage() const { return image.get(); }

    /// The gradients of the codes "^0" … "^9", for every label.
    static std::array<TextStyle, 10>& Styles();
    /// The default gradients again, every opened font closed (reopened when next drawn) and the
    /// rendered images forgotten.
    static void ResetShared();

    void Draw(Canvas& canvas) override;
    void ReportFields(Fields& f) const override;

private:
    std::string text;
    Color color = Color::White();
    /// Shared with every label of the same look, through the cache of rendered text.
    std::shared_ptr<Image> image;
    /// Everything the image is made from, to tell when it must be made again.
    struct Look {
        std::string font;
        float size = 0, lineSpacing = 0, outlineWidth = 0;
        TextAlignment alignment = TextAlignment::Center;
        Color outlineColor;
        bool capitals = false;
        std::string text;
    };
    Look committed;
    float committedScale = 0;

    bool LookChanged() const;

    /// Raster pixels per world unit that MeasuredSize lays out at: about a full-HD window's.
    static constexpr float kMeasureScale = 1;
    struct Layout;
    Layout LayOut(float scale) const;
    std::string CacheKey(const Layout& layout) const;
};

}  // namespace engine
