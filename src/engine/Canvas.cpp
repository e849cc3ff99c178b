/*
 * Draws images through SDL, taking most positions in world units and turning them into pixels. The
 * constructor works out the scale and the world's lower left corner once from the camera, so a
 * canvas holds only for that camera position, view size and screen size. Each draw method returns
 * early when there is nothing to show, sets the tint on the texture, settles the pixel rectangles,
 * passes them to Count for the statistics and then copies.
 */
#include "engine/Canvas.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Renderable.h"
#include "engine/Transform.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Clamping comes first because a value outside 0 to 1 would not fit the byte; 0.5 gives 127.5,
// rounded to 128.
Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Whether an image drawn with this tint needs blending: not when it has no transparent pixel
// and the tint keeps it opaque, so the device copies instead of mixing.
bool Blends(const Image& image, const Color& tint) { return !image.Opaque() || tint.a < 1; }

// SDL keeps these settings on the texture from one draw to the next, so all of them are set before
// every copy, or an earlier tint would show. False means fully transparent: the caller skips the
// draw.
bool Tint(SDL_Texture* texture, const Image& image, const Color& tint) {
    if (tint.a <= 0) return false;
    SDL_SetTextureColorMod(texture, Channel(tint.r), Channel(tint.g), Channel(tint.b));
    SDL_SetTextureAlphaMod(texture, Channel(tint.a));
    SDL_SetTextureBlendMode(texture, Blends(image, tint) ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    return true;
}

// A drawn length in pixels: the image's own when the asked one is within rounding of it (the
// art was rasterised for this size), else the nearest whole one.
int Snap(float length, int own) {
    // The extra thousandth matters at the half: 64.5 against an own length of 64 stays 64, where
    // lround would give 65.
    if (std::fabs(length - static_cast<float>(own)) <= 0.5f + 1e-3f) return own;
    return std::max(1, static_cast<int>(std::lround(length)));
}

}  // namespace

Canvas::Canvas(SDL_Renderer* r, const Camera& camera, int w, int h) : renderer(r), screenWidth(w), screenHeight(h) {
    // A size of 0 would divide by zero in the next line.
    const float size = camera.orthographicSize > 0 ? camera.orthographicSize : 1;
    // With h = 720 and a size of 576 this is 720 / 1152 = 0.625 pixels per unit, so 1280 pixels
    // show 2048 units.
    pixelsPerUnit = static_cast<float>(h) / (2 * size);
    const Vector3 c = camera.GetTransform().Position();
    worldLowerLeft = {c.x - static_cast<float>(w) / pixelsPerUnit / 2, c.y - size};
}

// World y grows upward and pixel y downward: the view's bottom edge lands on row screenHeight and
// its top edge on row 0.
Vector2 Canvas::ToPixels(const Vector3& world) const {
    return {(world.x - worldLowerLeft.x) * pixelsPerUnit,
            static_cast<float>(screenHeight) - (world.y - worldLowerLeft.y) * pixelsPerUnit};
}

void Canvas::Count(Image& image, const Color& tint, float srcW, float srcH, float dstW, float dstH) {
    ++stats.draws;
    if (Blends(image, tint)) ++stats.blended;
    // Turned images come with unrounded lengths, so for them even a fraction of a pixel counts as
    // stretched.
    if (srcW == dstW && srcH == dstH) return;
    ++stats.stretched;
    stats.stretchedBy.push_back(drawer ? drawer->GetGameObject().Name() : std::string());
}

void Canvas::DrawImage(Image& image, const Vector3& center, Vector2 size, float angle, const Color& tint,
                       const PixelRect* source) {
    SDL_Texture* texture = image.Texture();
    if (!texture || size.x == 0 || size.y == 0 || !Tint(texture, image, tint)) return;
    const Vector2 p = ToPixels(center);
    const float w = std::fabs(size.x) * pixelsPerUnit;
    const float h = std::fabs(size.y) * pixelsPerUnit;
    // Cheap cull: the farthest a turned rectangle reaches from its centre is half its diagonal.
    const float reach = 0.5f * std::sqrt(w * w + h * h);
    if (p.x + reach < 0 || p.y + reach < 0 || p.x - reach > screenWidth || p.y - reach > screenHeight) return;
    SDL_Rect src{0, 0, image.Width(), image.Height()};
    if (source) {
        src = {static_cast<int>(source->x), static_cast<int>(source->y), static_cast<int>(std::ceil(source->w)),
               static_cast<int>(std::ceil(source->h))};
    }
    int flip = SDL_FLIP_NONE;
    // A negative size mirrors the image along that axis; w and h above took only its magnitude.
    if (size.x < 0) flip |= SDL_FLIP_HORIZONTAL;
    if (size.y < 0) flip |= SDL_FLIP_VERTICAL;
    // Whole turns, negative ones included, take the upright path, where the rectangle sits on
    // whole pixels.
    if (std::fmod(angle, 360.0f) == 0) {
        const int dw = Snap(w, src.w), dh = Snap(h, src.h);
        // The corner is found from the snapped length, not from w and h, so the image stays
        // centred on p to within rounding.
        const SDL_Rect dst{static_cast<int>(std::lround(p.x - static_cast<float>(dw) / 2)),
                           static_cast<int>(std::lround(p.y - static_cast<float>(dh) / 2)), dw, dh};
        Count(image, tint, static_cast<float>(src.w), static_cast<float>(src.h), static_cast<float>(dw),
              static_cast<float>(dh));
        if (flip == SDL_FLIP_NONE) {
            SDL_RenderCopy(renderer, texture, &src, &dst);
        } else {
            SDL_RenderCopyEx(renderer, texture, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
        }
        return;
    }
    // Left in fractions of a pixel, so a turning image moves smoothly. Without a given pivot SDL
    // turns it about the middle of this rectangle, which is p.
    const SDL_FRect dst{p.x - w / 2, p.y - h / 2, w, h};
    Count(image, tint, static_cast<float>(src.w), static_cast<float>(src.h), w, h);
    // World angles turn counter-clockwise with y up; the device's turn clockwise with y down.
    SDL_RenderCopyExF(renderer, texture, &src, &dst, -angle, nullptr, static_cast<SDL_RendererFlip>(flip));
}

void Canvas::DrawImageRect(Image& image, const PixelRect& source, Vector2 lowerLeft, Vector2 size, const Color& tint) {
    SDL_Texture* texture = image.Texture();
    if (!texture || size.x <= 0 || size.y <= 0 || source.w <= 0 || source.h <= 0 || !Tint(texture, image, tint)) return;
    // Edges go to whole pixels, each from its own rounding, so rectangles that share an edge
    // (the parts of a sliced sprite) meet without a gap or an overlap.
    const Vector2 topLeft = ToPixels({lowerLeft.x, lowerLeft.y + size.y, 0});
    const Vector2 bottomRight = ToPixels({lowerLeft.x + size.x, lowerLeft.y, 0});
    // Two parts meeting at 10.4 both round that edge to 10: one ends there and the other starts
    // there. Rounding a width instead could move the far edge by a pixel.
    const int left = static_cast<int>(std::lround(topLeft.x)), right = static_cast<int>(std::lround(bottomRight.x));
    const int top = static_cast<int>(std::lround(topLeft.y)), bottom = static_cast<int>(std::lround(bottomRight.y));
    // A part from 10.1 to 10.4 has both edges at 10 and is left out; widening it to one pixel, as
    // Snap does, would overlap its neighbour.
    if (right <= left || bottom <= top) return;
    SDL_Rect dst{left, top, right - left, bottom - top};
    // Source edges are rounded one by one too, so neighbouring parts share the same image column
    // or row; a part that rounds to nothing still reads one pixel.
    const int sx0 = static_cast<int>(std::lround(source.x)), sx1 = static_cast<int>(std::lround(source.x + source.w));
    const int sy0 = static_cast<int>(std::lround(source.y)), sy1 = static_cast<int>(std::lround(source.y + source.h));
    SDL_Rect src{sx0, sy0, std::max(1, sx1 - sx0), std::max(1, sy1 - sy0)};
    Count(image, tint, static_cast<float>(src.w), static_cast<float>(src.h), static_cast<float>(dst.w),
          static_cast<float>(dst.h));
    SDL_RenderCopy(renderer, texture, &src, &dst);
}

// The target is already in whole device pixels, so neither the camera's mapping nor any rounding
// applies.
void Canvas::DrawImageBox(Image& image, const PixelBox& source, const PixelBox& target, const Color& tint) {
    if (source.w <= 0 || source.h <= 0 || target.w <= 0 || target.h <= 0) return;
    SDL_Texture* texture = image.Texture();
    if (!texture || !Tint(texture, image, tint)) return;
    const SDL_Rect src{source.x, source.y, source.w, source.h}, dst{target.x, target.y, target.w, target.h};
    Count(image, tint, static_cast<float>(src.w), static_cast<float>(src.h), static_cast<float>(dst.w),
          static_cast<float>(dst.h));
    SDL_RenderCopy(renderer, texture, &src, &dst);
}

void Canvas::DrawFullScreen(Image& image, const Color& tint) {
    SDL_Texture* texture = image.Texture();
    if (!texture || !Tint(texture, image, tint)) return;
    Count(image, tint, static_cast<float>(image.Width()), static_cast<float>(image.Height()),
          static_cast<float>(screenWidth), static_cast<float>(screenHeight));
    // Null rectangles stand for the whole texture and the whole target, so an image of other
    // proportions is distorted, not cropped.
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
}

}  // namespace engine
