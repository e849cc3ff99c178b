/*
 * Hands a URL to SDL once the address check and then the video check have passed, and logs the
 * outcome either way.
 */
#include "engine/ExternalLinks.h"

#include "engine/HttpSafety.h"
#include "engine/Log.h"

#include <SDL.h>

namespace engine {

bool ExternalLinks::Open(const std::string& url) {
    if (const auto refusal = HttpSafety::RefusalReason(url)) {
        Log::Warning("Link not opened: " + *refusal);
        return false;
    }
    // Zero means the video subsystem is not running, as in a headless run.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        Log::Info("Link not opened without a window: " + url);
        return false;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Warning("Link not opened: " + url + ": " + SDL_GetError());
        return false;
    }
    Log::Info("Link opened in the browser: " + url);
    return true;
}

}  // namespace engine
