/*
 * Holds process-wide display settings in plain variables. Sleep and quality are also passed on to
 * SDL, while size and frame rate are only stored for others to read.
 */
#include "engine/Screen.h"

#include <SDL.h>

namespace engine {

namespace {
int width = 1920;
int height = 1080;
bool neverSleep = false;
int targetFrameRate = 0;
int qualityLevel = 1;
}  // namespace

int Screen::Width() { return width; }
int Screen::Height() { return height; }
void Screen::SetSize(int w, int h) {
    // Each side is checked alone: SetSize(800, 0) changes the width and keeps the height, so
    // neither can become zero.
    if (w > 0) width = w;
    if (h > 0) height = h;
}

void Screen::SetNeverSleep(bool never) {
    neverSleep = never;
    // Only a running video subsystem has a screen saver to hold off.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    if (never) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
}
bool Screen::NeverSleep() { return neverSleep; }

void Screen::SetTargetFrameRate(int fps) { targetFrameRate = fps; }
int Screen::TargetFrameRate() { return targetFrameRate; }

void Screen::SetQualityLevel(int level) {
    // Any level is forced to 0 or 1: -3 gives 0 and 5 gives 1.
    qualityLevel = level <= 0 ? 0 : 1;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, qualityLevel == 0 ? "0" : "1");
}
int Screen::QualityLevel() { return qualityLevel; }

void Screen::Reset() {
    width = 1920;
    height = 1080;
    // Goes through the setter so that SDL is put back too.
    SetNeverSleep(false);
    targetFrameRate = 0;
    SetQualityLevel(1);
}

}  // namespace engine
