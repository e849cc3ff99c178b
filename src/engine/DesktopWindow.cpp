/*
 * Tells whether an X11 window manager is present by reading one property of the root window; with
 * another video driver, or in a build without X11, the answer is true at once.
 */
#include "engine/DesktopWindow.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace engine {

bool DesktopWindow::TakesWholeScreenRequests(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    // Other systems (Wayland, the dummy driver) carry it out themselves.
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    Display* display = info.info.x11.display;
    // True means look up only: None comes back when no client has ever created the atom, so the
    // property cannot be set.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                          &format, &count, &left, &data);
    const bool named = status == Success && type == XA_WINDOW && count == 1;
    if (data) XFree(data);
    return named;
#else
    (void)window;
    return true;
#endif
}

}  // namespace engine
