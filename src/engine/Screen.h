#pragma once

namespace engine {

/// The size of the drawing surface in pixels (the window, or the offscreen target of a
/// headless run).
class Screen {
public:
    static int Width();
    static int Height();
    static void SetSize(int width, int height);
    /// Height divided by width.
    static float Proportion() { return static_cast<float>(Height()) / static_cast<float>(Width()); }

    /// Keeps the display awake (no screen saver, no dimming) while set, as during the intro.
    static void SetNeverSleep(bool neverSleep);
    static bool NeverSleep();

    /// Frames per second the window aims at; 0 or less: as fast as the display shows them.
    static void SetTargetFrameRate(int fps);
    static int TargetFrameRate();

    /// The drawing quality: 0 plain (nearest-pixel scaling), 1 smooth (linear filtering of
    /// textures made from then on).
    static void SetQualityLevel(int level);
    static int QualityLevel();

    /// Everything above back to how a process starts (a fresh start for the next test).
    static void Reset();
};

}  // namespace engine
