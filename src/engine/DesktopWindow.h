#pragma once

struct SDL_Window;

namespace engine {

/// What the desktop around a window does with it.
class DesktopWindow {
public:
    /// Whether a request for the whole screen is carried out. On X11 only a window manager
    /// does it (one that names itself on the root window, as they all do); without one the
    /// request changes SDL's idea of the window's size and nothing on the screen.
    static bool TakesWholeScreenRequests(SDL_Window* window);
};

}  // namespace engine
