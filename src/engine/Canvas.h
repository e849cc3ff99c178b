#pragma once

#include "engine/Color.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

#include <string>
#include <vector>

struct SDL_Renderer;

namespace engine {

class Camera;
class Image;
class Renderable;

/// A rectangle in pixels of an image: x, y from its top left.
struct PixelRect {
    float x = 0, y = 0, w = 0, h = 0;
};

/// A rectangle in whole device pixels, from the top left.
struct PixelBox {
    int x = 0, y = 0, w = 0, h = 0;
};

/// What one drawn frame cost the device: its copies, those that had to stretch (drawn at a
/// size other than their pixels' own, by any amount) and those that had to blend.
struct DrawStats {
    int draws = 0;
    int stretched = 0;
    int blended = 0;
    /// Who drew each stretched copy: the drawing object's name, in drawing order.
    std::vector<std::string> stretchedBy;
};

/// What a renderable draws through: world units in, device pixels out, via the main camera.
class Canvas {
public:
    Canvas(SDL_Renderer* renderer, const Camera& camera, int screenWidth, int screenHeight);

    /// Device pixels per world unit.
    float PixelsPerUnit() const { return pixelsPerUnit; }
    /// A world point in device pixels, origin top left, y down.
    Vector2 ToPixels(const Vector3& world) const;
    int ScreenWidth() const { return screenWidth; }
    int ScreenHeight() const { return screenHeight; }

    /// Draws (part of) an image centred on `center`, `size` world units large (a negative
    /// size mirrors), turned `angle` degrees counter-clockwise, its colour multiplied by `tint`.
    /// Unturned, it lands on whole pixels, and a size within rounding of the image's own pixels
    /// is drawn at exactly those.
    void DrawImage(Image& image, const Vector3& center, Vector2 size, float angle, const Color& tint,
                   const PixelRect* source = nullptr);
    /// Draws part of an image into a rectangle given by its world-space lower-left corner and
    /// size, unturned (sliced sprites and clipped parts).
    void DrawImageRect(Image& image, const PixelRect& source, Vector2 worldLowerLeft, Vector2 worldSize,
                       const Color& tint);
    /// Copies whole pixels `source` of an image into device pixels `target` (layouts that place
    /// their parts themselves: a part the size of its source is copied one to one).
    void DrawImageBox(Image& image, const PixelBox& source, const PixelBox& target, const Color& tint);
    /// Draws an image over the whole screen.
    void DrawFullScreen(Image& image, const Color& tint);

    /// The renderable whose draws follow, named in the statistics when one stretches.
    void SetDrawer(const Renderable* renderable) { drawer = renderable; }
    const DrawStats& Stats() const { return stats; }
    DrawStats TakeStats() { return std::move(stats); }

private:
    // Counts a copy of `srcW` × `srcH` pixels into `dstW` × `dstH`.
    void Count(Image& image, const Color& tint, float srcW, float srcH, float dstW, float dstH);

    SDL_Renderer* renderer;
    int screenWidth;
    int screenHeight;
    float pixelsPerUnit;
    Vector2 worldLowerLeft;  // the world point at the screen's bottom left
    const Renderable* drawer = nullptr;
    DrawStats stats;
};

}  // namespace engine
