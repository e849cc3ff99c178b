#pragma once

#include "engine/Vector2.h"

#include <SDL.h>

#include <map>

namespace engine {

/// What a window's SDL events mean for the game: pointer, touch and keys queued for the next
/// frame, the drawing size kept in step with the window, and F11 between a window and the
/// whole screen.
class WindowEvents {
public:
    /// `sizedByHand`: the whole screen is the window made borderless and as large as its
    /// display, for where nothing carries out SDL's request for it (an X server without a
    /// window manager). By default it is asked of the desktop.
    WindowEvents(SDL_Window* shownIn, SDL_Renderer* drawnBy, bool wholeScreen);
    WindowEvents(SDL_Window* shownIn, SDL_Renderer* drawnBy, bool wholeScreen, bool sizedByHand);

    /// Handles one event; returns false for the window's close.
    bool Handle(const SDL_Event& e);
    /// Between the whole screen and the window the game was in before.
    void ToggleFullscreen();
    /// The drawing size from the renderer, as the frame will be drawn.
    void RefreshSize();

    bool Fullscreen() const { return fullscreen; }
    bool SizedByHand() const { return sizedByHand; }
    /// True while a mouse button is held and the pointer is followed outside the window.
    bool Capturing() const { return heldButtons != 0; }

private:
    Vector2 ToPixels(int x, int y) const;
    Vector2 FingerPixels(float nx, float ny) const;
    int FingerId(SDL_FingerID finger);
    void MouseButton(const SDL_MouseButtonEvent& b);
    void ReleasePointer();
    void ApplyWholeScreen();

    SDL_Window* window;
    SDL_Renderer* renderer;
    bool fullscreen;
    bool sizedByHand;
    Uint32 heldButtons = 0;
    // The window's place and size before the whole screen, to come back to.
    SDL_Rect windowed{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 0, 0};
    std::map<SDL_FingerID, int> fingerIds;
};

}  // namespace engine
