/*
 * Turns SDL events into queued input and application broadcasts, with Handle as the way in for
 * each event. Positions are converted to drawing pixels with y counted from the bottom, using the
 * Screen size that RefreshSize sets, so that size has to be current before a pointer event is
 * converted. The whole screen is either asked of SDL or made by hand; both ways share the
 * `fullscreen` flag and the stored window rectangle.
 */
#include "engine/WindowEvents.h"

#include "engine/Application.h"
#include "engine/DesktopWindow.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Screen.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace engine {

namespace {

// Names are queued in lower case, such as "left shift". The unsigned char matters: std::tolower is
// undefined for negative values, which bytes of non-English key names can be.
std::string KeyName(SDL_Keycode key) {
    std::string name = SDL_GetKeyName(key);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name;
}

// Every button other than left and right becomes 2, so the middle and side buttons share one index
// and one held bit.
int ButtonIndex(Uint8 button) { return button == SDL_BUTTON_LEFT ? 0 : button == SDL_BUTTON_RIGHT ? 1 : 2; }

}  // namespace

WindowEvents::WindowEvents(SDL_Window* shownIn, SDL_Renderer* drawnBy, bool wholeScreen)
    : WindowEvents(shownIn, drawnBy, wholeScreen, !DesktopWindow::TakesWholeScreenRequests(shownIn)) {
    if (sizedByHand)
        Log::Info("Window: no window manager takes the whole screen; F11 sizes the window to the display instead");
}

WindowEvents::WindowEvents(SDL_Window* shownIn, SDL_Renderer* drawnBy, bool wholeScreen, bool byHand)
    : window(shownIn), renderer(drawnBy), fullscreen(wholeScreen), sizedByHand(byHand) {
    // The window is made as a window: that is what F11 comes back to from a start on the whole
    // screen, whichever way the whole screen is made.
    SDL_GetWindowPosition(window, &windowed.x, &windowed.y);
    SDL_GetWindowSize(window, &windowed.w, &windowed.h);
    // Only after the place and size are stored, since this changes both.
    if (fullscreen) ApplyWholeScreen();
    RefreshSize();
}

void WindowEvents::RefreshSize() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    Screen::SetSize(w, h);
}

// Window points to drawing pixels (they differ on HiDPI screens). A point outside the window
// (a held drag pulled past its edge) stays outside: the gun takes its whole pull from it.
Vector2 WindowEvents::ToPixels(int x, int y) const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window, &ww, &wh);
    // A window of 800 by 600 points drawn at 1600 by 1200 pixels has a factor of 2, so (100, 50)
    // becomes (200, 1100). The floor of 1 prevents a division by zero.
    const float sx = static_cast<float>(Screen::Width()) / static_cast<float>(std::max(ww, 1));
    const float sy = static_cast<float>(Screen::Height()) / static_cast<float>(std::max(wh, 1));
    return {static_cast<float>(x) * sx, static_cast<float>(Screen::Height()) - static_cast<float>(y) * sy};
}

// SDL gives fingers as fractions of the window from the top left, so the window's size in points
// is not needed. At 1600 by 1200, (0.25, 0.25) becomes (400, 900).
Vector2 WindowEvents::FingerPixels(float nx, float ny) const {
    return {nx * static_cast<float>(Screen::Width()), (1 - ny) * static_cast<float>(Screen::Height())};
}

// Gives each finger the smallest number not in use, and the same one until it lifts. With 0 and 1
// down, lifting 0 leaves 1 as it is and the next finger becomes 0.
int WindowEvents::FingerId(SDL_FingerID finger) {
    auto it = fingerIds.find(finger);
    if (it != fingerIds.end()) return it->second;
    int id = 0;
    while (std::any_of(fingerIds.begin(), fingerIds.end(), [&](const auto& e) { return e.second == id; })) ++id;
    fingerIds[finger] = id;
    return id;
}

void WindowEvents::MouseButton(const SDL_MouseButtonEvent& b) {
    const bool down = b.type == SDL_MOUSEBUTTONDOWN;
    const int index = ButtonIndex(b.button);
    // While a button is held the pointer is followed past the window's edge, so that a drag
    // (the gun pulled back towards the bottom) keeps going where the window ends.
    const Uint32 before = heldButtons;
    // One bit per button. Left down, right down, left up, right up gives 1, 3, 2, 0: capture
    // starts at the 1 and ends only at the 0, so letting go of one of two buttons does not cut a
    // drag short.
    heldButtons = down ? heldButtons | (1u << index) : heldButtons & ~(1u << index);
    if (before == 0 && heldButtons != 0) SDL_CaptureMouse(SDL_TRUE);
    if (before != 0 && heldButtons == 0) SDL_CaptureMouse(SDL_FALSE);
    // The move is queued ahead of the button, so that the press or release comes after the pointer
    // has reached its place.
    Input::QueueMouseMove(ToPixels(b.x, b.y));
    Input::QueueMouseButton(index, down);
}

// Ends the capture without queuing a button release.
void WindowEvents::ReleasePointer() {
    if (heldButtons == 0) return;
    heldButtons = 0;
    SDL_CaptureMouse(SDL_FALSE);
}

void WindowEvents::ToggleFullscreen() {
    // Stored only when leaving the window; on the way back the rectangle would be the whole
    // screen's and the old one would be lost.
    if (!fullscreen) {
        SDL_GetWindowPosition(window, &windowed.x, &windowed.y);
        SDL_GetWindowSize(window, &windowed.w, &windowed.h);
    }
    // Flipped first, because ApplyWholeScreen reads the flag as the state wanted and sets it back
    // to false if the display's size cannot be had.
    fullscreen = !fullscreen;
    ApplyWholeScreen();
    // A window manager answers with a size change; without one none comes.
    RefreshSize();
}

void WindowEvents::ApplyWholeScreen() {
    if (sizedByHand) {
        SDL_Rect display{0, 0, 0, 0};
        // SDL returns a negative index on failure; the first display is used then.
        const int index = std::max(0, SDL_GetWindowDisplayIndex(window));
        if (fullscreen && SDL_GetDisplayBounds(index, &display) == 0) {
            SDL_SetWindowBordered(window, SDL_FALSE);
            SDL_SetWindowPosition(window, display.x, display.y);
            SDL_SetWindowSize(window, display.w, display.h);
            SDL_RaiseWindow(window);
            return;
        }
        if (fullscreen)
            Log::Warning(std::string("Window: the display's size is unknown; staying in the window: ") +
                         SDL_GetError());
        // Reached when going back to the window and also when the display's size is unknown.
        // Clearing the flag in the second case keeps Fullscreen() true to what is shown and lets
        // the restore below run.
        fullscreen = false;
        SDL_SetWindowBordered(window, SDL_TRUE);
    } else {
        // The desktop kind of full screen keeps the display's current mode.
        SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    }
    // Without a window manager nothing gives the window its old size and place back.
    if (!fullscreen && windowed.w > 0 && windowed.h > 0) {
        // The stored size starts at 0 by 0, so the test above skips a rectangle that was never
        // filled in.
        SDL_SetWindowSize(window, windowed.w, windowed.h);
        SDL_SetWindowPosition(window, windowed.x, windowed.y);
    }
}

bool WindowEvents::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            ReleasePointer();
            return false;
        case SDL_MOUSEMOTION:
            // SDL can also report touches as mouse events under this id. They are dropped here and
            // for the buttons, or one finger would be queued both as a touch and as a mouse.
            if (e.motion.which != SDL_TOUCH_MOUSEID) Input::QueueMouseMove(ToPixels(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID) MouseButton(e.button);
            break;
        case SDL_FINGERDOWN:
            Input::SetTouchSupported(true);
            Input::QueueFingerDown(FingerId(e.tfinger.fingerId), FingerPixels(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERMOTION:
            Input::QueueFingerMove(FingerId(e.tfinger.fingerId), FingerPixels(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERUP:
            // The number is looked up before the entry is erased; the other way round FingerId
            // would add the finger anew. Erasing frees the number for the next finger.
            Input::QueueFingerUp(FingerId(e.tfinger.fingerId), FingerPixels(e.tfinger.x, e.tfinger.y));
            fingerIds.erase(e.tfinger.fingerId);
            break;
        case SDL_KEYDOWN:
            // Repeats are ignored, so holding F11 switches once. The key is still queued for the
            // game like any other.
            if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) ToggleFullscreen();
            if (!e.key.repeat) Input::QueueKey(KeyName(e.key.keysym.sym), true);
            break;
        case SDL_KEYUP:
            Input::QueueKey(KeyName(e.key.keysym.sym), false);
            break;
        case SDL_WINDOWEVENT:
            // One resize can raise both events; RefreshSize just reads the current size again, so
            // a second call changes nothing.
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
                RefreshSize();
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) Application::BroadcastFocus(true);
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Application::BroadcastFocus(false);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            Application::BroadcastPause(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            Application::BroadcastPause(false);
            break;
        default:
            break;
    }
    return true;
}

}  // namespace engine
