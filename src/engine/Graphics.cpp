/*
 * Keeps one process-wide drawing device and draws the scene through it. OpenOffscreen or
 * UseRenderer closes the previous device, installs a renderer and lets Opened fix the raster
 * scale; DrawFrame then clears, sorts the active renderables and draws them through a Canvas.
 * ReadPixels and SaveScreenshot read back what the renderer holds. The state sits in a single
 * static Device without a lock, and the generation counter tells holders of textures that the
 * device has changed.
 */
#include "engine/Graphics.h"

#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Png.h"
#include "engine/Renderable.h"
#include "engine/Screen.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

struct Device {
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr;  // the offscreen target, when headless
    // True just for the software renderer made by OpenOffscreen. Close destroys the renderer on
    // this flag alone, so a caller's renderer is left to the caller.
    bool ownsRenderer = false;
    unsigned generation = 0;
    float rasterScale = 1;
    Color background{0.55f, 0.78f, 0.9f, 1};
    DrawStats lastFrame;
};

Device& D() {
    static Device device;
    return device;
}

// The art is laid out for a view 2048 units wide.
constexpr float kReferenceWidth = 2048;

// Call this once the renderer is set. The scale is measured here and not updated later: an output
// 1024 pixels wide gives 1024 / 2048 = 0.5, and an unknown width falls back to 1.
void Opened() {
    Device& d = D();
    ++d.generation;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(d.renderer, &w, &h);
    d.rasterScale = w > 0 ? static_cast<float>(w) / kReferenceWidth : 1;
}

Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

}  // namespace

bool Graphics::OpenOffscreen() {
    Close();
    Device& d = D();
    d.surface = SDL_CreateRGBSurfaceWithFormat(0, Screen::Width(), Screen::Height(), 32, SDL_PIXELFORMAT_RGBA32);
    if (!d.surface) {
        Log::Error(std::string("Cannot make the offscreen surface: ") + SDL_GetError());
        return false;
    }
    d.renderer = SDL_CreateSoftwareRenderer(d.surface);
    if (!d.renderer) {
        Log::Error(std::string("Cannot draw offscreen: ") + SDL_GetError());
        // Leaves the device fully closed again, so IsOpen stays false and no surface outlives the
        // failed attempt.
        SDL_FreeSurface(d.surface);
        d.surface = nullptr;
        return false;
    }
    d.ownsRenderer = true;
    Opened();
    return true;
}

void Graphics::UseRenderer(SDL_Renderer* renderer) {
    Close();
    D().renderer = renderer;
    D().ownsRenderer = false;
    Opened();
}

void Graphics::Close() {
    Device& d = D();
    // The software renderer draws into the surface, so it has to go before the surface is freed.
    if (d.renderer && d.ownsRenderer) SDL_DestroyRenderer(d.renderer);
    if (d.surface) SDL_FreeSurface(d.surface);
    d.renderer = nullptr;
    d.surface = nullptr;
    d.ownsRenderer = false;
    ++d.generation;  // textures of the old device are gone with it
}

bool Graphics::IsOpen() { return D().renderer != nullptr; }
unsigned Graphics::Generation() { return D().generation; }
SDL_Renderer* Graphics::Renderer() { return D().renderer; }
float Graphics::RasterScale() { return D().rasterScale; }
int Graphics::RasterPixels(float worldLength) {
    // At a scale of 0.5, a length of 10 gives 5 pixels, while 0.4 gives 0.2, rounds to 0 and is
    // raised to 1.
    return std::max(1, static_cast<int>(std::lround(worldLength * D().rasterScale)));
}
const DrawStats& Graphics::LastFrameStats() { return D().lastFrame; }
void Graphics::SetBackground(const Color& color) { D().background = color; }

void Graphics::Reset() {
    Close();
    // A fresh Device supplies the default colour, so it is written down in one place. The
    // generation is not put back: a repeated number could make an old texture look current.
    D().background = Device{}.background;
    D().rasterScale = 1;
    D().lastFrame = {};
}

void Graphics::DrawFrame() {
    Device& d = D();
    if (!d.renderer) return;
    SDL_SetRenderDrawBlendMode(d.renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(d.renderer, Byte(d.background.r), Byte(d.background.g), Byte(d.background.b), 255);
    SDL_RenderClear(d.renderer);
    const Camera* camera = Camera::Main();
    if (!camera) {
        // Without a camera the frame is just the background, and the statistics must not keep the
        // previous frame's counts.
        d.lastFrame = {};
        return;
    }

    int w = 0, h = 0;
    SDL_GetRendererOutputSize(d.renderer, &w, &h);
    Canvas canvas(d.renderer, *camera, w, h);

    struct Entry {
        float depth;
        std::uint64_t serial;
        Renderable* renderable;
    };
    // Static so that its capacity is reused from frame to frame; the pointers in it are good for
    // the current frame only, hence the clear.
    static std::vector<Entry> queue;
    queue.clear();
    for (Renderable* r : Renderable::All()) {
        if (r->IsDestroyed() || !r->IsActiveAndEnabled()) continue;
        queue.push_back({r->SortDepth(), r->CreationSerial(), r});
    }
    // Farther first; equal depths in creation order.
    std::sort(queue.begin(), queue.end(), [](const Entry& a, const Entry& b) {
        return a.depth != b.depth ? a.depth > b.depth : a.serial < b.serial;
    });
    for (const Entry& e : queue) {
        canvas.SetDrawer(e.renderable);
        e.renderable->Draw(canvas);
    }
    d.lastFrame = canvas.TakeStats();
}

RgbaPixels Graphics::ReadPixels() {
    Device& d = D();
    RgbaPixels pixels;
    if (!d.renderer) return pixels;
    SDL_GetRendererOutputSize(d.renderer, &pixels.width, &pixels.height);
    // Widening the first factor makes the whole product a size_t calculation instead of an int
    // one.
    pixels.rgba.resize(static_cast<std::size_t>(pixels.width) * pixels.height * 4);
    if (SDL_RenderReadPixels(d.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.rgba.data(), pixels.width * 4) != 0) {
        Log::Error("Cannot read the drawn frame: " + std::string(SDL_GetError()));
        return {};
    }
    for (std::size_t i = 3; i < pixels.rgba.size(); i += 4) pixels.rgba[i] = 255;  // the screen is opaque
    return pixels;
}

bool Graphics::SaveScreenshot(const std::string& path) {
    if (!D().renderer) {
        Log::Error("Cannot write the screenshot " + path + ": nothing is drawn");
        return false;
    }
    RgbaPixels pixels = ReadPixels();
    // ReadPixels has already logged its failure and returned no pixels, so no file is written in
    // that case.
    return !pixels.rgba.empty() && Png::Write(path, pixels);
}

}  // namespace engine
