/*
 * Keeps a string of the process's own beside SDL's clipboard: writes reach that string first and
 * SDL only once its video subsystem is up, while reads prefer SDL and fall back to the string.
 */
#include "engine/Clipboard.h"

#include "engine/Log.h"

#include <SDL.h>

namespace engine {

namespace {

std::string& Local() {
    static std::string text;
    return text;
}

bool VideoRuns() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

}  // namespace

bool Clipboard::SetText(const std::string& text) {
    Local() = text;
    if (!VideoRuns()) return true;
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        Log::Warning(std::string("Clipboard: the text was not copied: ") + SDL_GetError());
        return false;
    }
    return true;
}

std::string Clipboard::GetText() {
    if (!VideoRuns() || !SDL_HasClipboardText()) return Local();
    char* text = SDL_GetClipboardText();
    if (!text) return Local();
    std::string out(text);
    // SDL allocates this buffer for the caller, so it is released once copied.
    SDL_free(text);
    return out;
}

void Clipboard::Reset() { Local().clear(); }

}  // namespace engine
