#pragma once

#include "engine/Color.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

struct SDL_Renderer;

namespace engine {

class Camera;
class Image;

/// A rectangle in pixels of an image: x, y from its top left.
struct PixelRect {
    float x = 0, y = 0, w = 0, h = 0;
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
    void DrawImage(Image& image, const Vector3& center, Vector2 size, float angle, const Color& tint,
                   const PixelRect* source = nullptr);
    /// Draws part of an image into a rectangle given by its world-space lower-left corner and
    /// size, unturned (sliced sprites and clipped parts).
    void DrawImageRect(Image& image, const PixelRect& source, Vector2 worldLowerLeft, Vector2 worldSize,
                       const Color& tint);
    /// Draws an image over the whole screen.
    void DrawFullScreen(Image& image, const Color& tint);

private:
    SDL_Renderer* renderer;
    int screenWidth;
    int screenHeight;
    float pixelsPerUnit;
    Vector2 worldLowerLeft;  // the world point at the screen's bottom left
};

}  // namespace engine
