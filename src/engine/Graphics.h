#pragma once

#include "engine/Color.h"
#include "engine/Png.h"

#include <string>

struct SDL_Renderer;
struct SDL_Window;

namespace engine {

struct DrawStats;

/// The drawing device: the window's renderer, or headless a software renderer over a memory
/// surface of Screen's size. Every frame is drawn back to front by world z (ties in creation
/// order) through the main camera.
class Graphics {
public:
    /// Headless: draws into memory of the screen's size.
    static bool OpenOffscreen();
    /// Windowed: draws with the window's renderer (made by the caller, which keeps it).
    static void UseRenderer(SDL_Renderer* renderer);
    static void Close();
    static bool IsOpen();
    /// Changes whenever the device changes, so textures know to remake themselves.
    static unsigned Generation();
    static SDL_Renderer* Renderer();

    /// The pixels per world unit that art is rasterised at: the screen's width over the
    /// camera's reference width (2048), fixed when the device opens.
    static float RasterScale();
    /// A length of art in world units as whole pixels at the raster scale: what art is
    /// rasterised at, so that drawn at its own size it is copied one to one (at least 1).
    static int RasterPixels(float worldLength);

    /// Clears to the background colour and draws every visible renderable.
    static void DrawFrame();
    /// The statistics of the last drawn frame (all zero before one).
    static const DrawStats& LastFrameStats();
    /// What the device shows now, opaque; empty pixels when nothing is open.
    static RgbaPixels ReadPixels();
    /// Writes what the device shows as a PNG; false with an error line on failure.
    static bool SaveScreenshot(const std::string& path);

    static void SetBackground(const Color& color);
    /// Closes the device and puts the background colour back.
    static void Reset();
};

}  // namespace engine
