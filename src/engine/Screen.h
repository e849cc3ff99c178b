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
};

} // namespace engine
