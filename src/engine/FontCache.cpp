#include "engine/FontCache.h"

#include "engine/Log.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <tuple>
#include <vector>

namespace engine {

namespace {

const char* FontFile(const std::string& name) {
    if (name == "display") return "/usr/share/fonts/truetype/leckerli-one/LeckerliOne-Regular.ttf";
    if (name == "body") return "/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf";
    if (name == "regular") return "/usr/share/fonts/opentype/comic-neue/ComicNeue-Regular.otf";
    if (name == "sans") return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    return name.c_str();
}

constexpr const char* kFallbackFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

struct Store {
    // Whole font files: FreeType reads its faces from here instead of the disk, glyph by glyph.
    std::map<std::string, std::vector<char>> files;
    std::map<std::tuple<std::string, int, int>, TTF_Font*> faces;
    std::set<std::string> failed;
    bool started = false;
};

// Never destroyed: the faces read their file's bytes, and they are kept open to the end.
Store& Shared() {
    static Store& store = *new Store;
    return store;
}

// The file's bytes, read on first use; nullptr (with the reason) when it cannot be read.
const std::vector<char>* FileBytes(const std::string& path, std::string& error) {
    auto& files = Shared().files;
    if (auto it = files.find(path); it != files.end()) return &it->second;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the file";
        return nullptr;
    }
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.empty()) {
        error = "an empty file";
        return nullptr;
    }
    return &files.emplace(path, std::move(bytes)).first->second;
}

TTF_Font* OpenFace(const std::string& path, int pixels, int outline, std::string& error) {
    const std::vector<char>* bytes = FileBytes(path, error);
    if (!bytes) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    TTF_Font* face = rw ? TTF_OpenFontRW(rw, 1, pixels) : nullptr;
    if (!face) {
        error = TTF_GetError();
        return nullptr;
    }
    if (outline > 0) TTF_SetFontOutline(face, outline);
    return face;
}

}  // namespace

TTF_Font* FontCache::Get(const std::string& name, int pixels, int outline) {
    Store& s = Shared();
    if (!s.started) {
        if (TTF_Init() != 0) {
            Log::Error(std::string("Cannot start the font renderer: ") + TTF_GetError());
            return nullptr;
        }
        s.started = true;
    }
    const auto key = std::make_tuple(name, pixels, outline);
    if (auto it = s.faces.find(key); it != s.faces.end()) return it->second;
    std::string error;
    TTF_Font* face = OpenFace(FontFile(name), pixels, outline, error);
    if (!face) {
        // Said once per font: its other sizes and outlines fall back quietly.
        if (s.failed.insert(name).second)
            Log::Error("Cannot open the font '" + name + "' (" + FontFile(name) + "): " + error +
                       "; using the fallback font");
        face = OpenFace(kFallbackFont, pixels, outline, error);
    }
    s.faces[key] = face;
    return face;
}

void FontCache::Clear() {
    Store& s = Shared();
    for (auto& [key, face] : s.faces)
        if (face) TTF_CloseFont(face);
    s.faces.clear();
    s.files.clear();
    s.failed.clear();
}

}  // namespace engine
