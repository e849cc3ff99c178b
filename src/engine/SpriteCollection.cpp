/*
 * Turns a folder of SVG files into numbered sprites and hands out their pixels as images. Get
 * loads a collection once: Load hashes and measures the files, and the pixels follow at once if a
 * device is open, otherwise on the first ImageOf call. Both forms of ImageOf end in Pixels, which
 * tries the disk cache before it lets SvgRaster draw. Cache files are named by content hash, so
 * edited art misses its old entries. A definition's rasterScale says which device scale its image
 * was made for, and a mismatch leads to a new raster.
 */
#include "engine/SpriteCollection.h"

#include "engine/GamePaths.h"
#include "engine/Graphics.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/SvgRaster.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {

// The map owns the collections, so a pointer from Get holds until UnloadAll. The transparent
// comparison lets Get search with a string_view without building a string.
std::map<std::string, std::unique_ptr<SpriteCollection>, std::less<>>& Loaded() {
    static std::map<std::string, std::unique_ptr<SpriteCollection>, std::less<>> loaded;
    return loaded;
}

// Raising this throws every cached raster away (a change in how art is rasterised).
constexpr std::uint32_t kCacheVersion = 2;
constexpr char kCacheMagic[4] = {'H', 'F', 'P', 'X'};
constexpr int kMaxTextureSide = 4096;

// Binary mode leaves the bytes as they are on disk, so the hash does not depend on line-end
// translation. A file that cannot be opened reads as an empty string, with no error from here.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// `h` is the running hash: passing an earlier result carries on from it, which is how RasterKey
// adds a size to a content hash.
std::uint64_t Fnv1a(std::string_view bytes, std::uint64_t h = 1469598103934665603ull) {
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// Empty when there is no cache folder, which callers must test before using the path. The hash is
// padded to 16 hex digits: 255 with kind "px" gives "00000000000000ff.px".
std::string CachePath(std::uint64_t contentHash, const char* kind) {
    const std::string& dir = GamePaths::CacheDir();
    if (dir.empty()) return {};
    char name[64];
    std::snprintf(name, sizeof name, "%016llx.%s", static_cast<unsigned long long>(contentHash), kind);
    return (fs::path(dir) / "sprites" / name).string();
}

// The version is part of the key, so after a raise the old rasters are simply not found. A 64 by
// 32 raster adds "v2 64x32" to the content hash. The size files do not pass through here and
// outlive a raise.
std::uint64_t RasterKey(std::uint64_t contentHash, int width, int height) {
    char key[64];
    std::snprintf(key, sizeof key, "v%u %dx%d", kCacheVersion, width, height);
    return Fnv1a(key, contentHash);
}

// The SVG's own size, remembered by content so that a start-up with the cache parses no SVG.
std::optional<Vector2> CachedSize(const std::string& path) {
    std::ifstream in(path);
    float w = 0, h = 0;
    // A missing, cut-off or non-numeric file counts as a miss, and so does a size that is not
    // positive. `!(w > 0)` also catches NaN, which `w <= 0` would let through.
    if (!(in >> w >> h) || !(w > 0) || !(h > 0)) return std::nullopt;
    return Vector2{w, h};
}

// Nine significant digits read back as the same float: a rounded size would lay out a run with
// the cache unlike the run that made it.
std::string SizeText(Vector2 size) {
    char text[64];
    std::snprintf(text, sizeof text, "%.9g %.9g\n", static_cast<double>(size.x), static_cast<double>(size.y));
    return text;
}

// Fails silently: without the file, the next start measures the SVG again.
void WriteSmallFile(const std::string& path, const std::string& text) {
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    const std::string temp = path + ".tmp";
    {
        // The inner block destroys the stream before the rename, so the text is flushed and the
        // file closed by then.
        std::ofstream out(temp, std::ios::trunc);
        out << text;
        if (!out) {
            fs::remove(temp, ec);
            return;
        }
    }
    fs::rename(temp, path, ec);
    if (ec) fs::remove(temp, ec);
}

// A cached raster: magic, width, height, then the pixels. Anything else reads as a miss.
bool ReadCache(const std::string& path, int width, int height, std::vector<std::uint8_t>& rgba) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    char magic[4];
    std::int32_t size[2];
    if (!in.read(magic, 4) || std::memcmp(magic, kCacheMagic, 4) != 0) return false;
    // The stored size is checked although the key already covers it, so two keys that collide
    // cannot deliver pixels of the wrong dimensions.
    if (!in.read(reinterpret_cast<char*>(size), sizeof size) || size[0] != width || size[1] != height) return false;
    rgba.resize(static_cast<std::size_t>(width) * height * 4);
    if (!in.read(reinterpret_cast<char*>(rgba.data()), static_cast<std::streamsize>(rgba.size()))) return false;
    // The file must end right after the pixels. A 2 by 2 raster is 4 + 8 + 16 = 28 bytes; one byte
    // more makes it a miss.
    return in.peek() == std::char_traits<char>::eof();
}

void WriteCache(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    // Written aside and renamed, so a reader never sees half a file.
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        // Fixed 32-bit fields in the machine's own byte order; ReadCache reads them back in the
        // same order and width.
        const std::int32_t size[2] = {width, height};
        out.write(kCacheMagic, 4);
        out.write(reinterpret_cast<const char*>(size), sizeof size);
        out.write(reinterpret_cast<const char*>(rgba.data()), static_cast<std::streamsize>(rgba.size()));
        if (!out) {
            fs::remove(temp, ec);
            return;
        }
    }
    fs::rename(temp, path, ec);
    if (ec) fs::remove(temp, ec);
}

}  // namespace

SpriteCollection* SpriteCollection::Get(std::string_view collectionName) {
    auto& loaded = Loaded();
    if (auto it = loaded.find(collectionName); it != loaded.end()) return it->second.get();
    std::unique_ptr<SpriteCollection> c(new SpriteCollection(std::string(collectionName)));
    // A failed load is not remembered, so the next Get of that name looks for the folder again and
    // logs again.
    if (!c->Load(GamePaths::Asset(collectionName))) return nullptr;
    SpriteCollection* raw = c.get();
    loaded.emplace(std::string(collectionName), std::move(c));
    // Without a device only names, sizes and hashes are ready; ImageOf makes the pixels later.
    if (Graphics::IsOpen()) raw->RasteriseAll();
    return raw;
}

// Destroys the collections, so pointers from Get, Sprite and ImageOf must not be used afterwards.
// The next Get reads the folder afresh.
void SpriteCollection::UnloadAll() { Loaded().clear(); }

SpriteCollection::SpriteCollection(std::string n) : name(std::move(n)) {}

bool SpriteCollection::Load(const std::string& folder) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        Log::Error("There is no sprite collection '" + name + "' (" + folder + ")");
        return false;
    }
    std::vector<fs::path> files;
    // Subfolders are not entered, and the extension must be lower case. A folder that cannot be
    // listed yields no entries, and the load still succeeds with no sprites.
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".svg") files.push_back(entry.path());
    }
    // Directory order is unspecified; sorting is what makes the ids repeatable.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        const std::string text = ReadFile(file.string());
        const std::uint64_t hash = Fnv1a(text);
        // "size" files held sizes rounded to six decimals; they are left behind unread.
        const std::string sizeCache = CachePath(hash, "size2");
        std::optional<Vector2> size = sizeCache.empty() ? std::nullopt : CachedSize(sizeCache);
        if (!size) {
            size = SvgRaster::Size(text, file.string());
            if (!size) continue;  // the reader said why
            if (!sizeCache.empty()) WriteSmallFile(sizeCache, SizeText(*size));
        }
        SpriteDefinition def;
        def.contentHash = hash;
        def.name = file.stem().string();
        def.size = *size;
        def.file = file.string();
        // The id is the count before the push, so this line must stay ahead of push_back. Skipped
        // files use up no id: if the second of three files is unreadable, the third gets id 1.
        ids.emplace(def.name, static_cast<int>(sprites.size()));
        sprites.push_back(std::move(def));
    }
    return true;
}

int SpriteCollection::GetSpriteIdByName(std::string_view spriteName) const {
    if (spriteName.empty()) return -1;
    auto it = ids.find(spriteName);
    return it == ids.end() ? -1 : it->second;
}

const SpriteDefinition* SpriteCollection::Sprite(int id) const {
    return id >= 0 && id < Count() ? &sprites[static_cast<std::size_t>(id)] : nullptr;
}

Image* SpriteCollection::ImageOf(int id) {
    if (id < 0 || id >= Count() || !Graphics::IsOpen()) return nullptr;
    SpriteDefinition& s = sprites[static_cast<std::size_t>(id)];
    // rasterScale starts at 0, so the first request with a device open makes the image, and later
    // ones do so only after the scale has changed.
    if (s.rasterScale != Graphics::RasterScale()) Rasterise(s, Graphics::RasterScale());
    return s.image.get();
}

void SpriteCollection::RasteriseAll() {
    for (SpriteDefinition& s : sprites) {
        if (s.rasterScale != Graphics::RasterScale()) Rasterise(s, Graphics::RasterScale());
    }
}

void SpriteCollection::Rasterise(SpriteDefinition& s, float scale) {
    // Set before drawing, so art that fails is not tried again on every ImageOf call, only at
    // another scale.
    s.rasterScale = scale;
    // The size the sprite is drawn at, rounded as the canvas rounds it, so an unscaled sprite is
    // copied one to one; art too large for a texture is made smaller and stretched instead.
    int w = Graphics::RasterPixels(s.size.x), h = Graphics::RasterPixels(s.size.y);
    const float longest = std::max(s.size.x, s.size.y) * scale;
    if (longest > kMaxTextureSide) {
        // Shrinks both sides by one factor so the longer just fits. Art of 4096 by 1024 at scale 2
        // would need 8192 pixels; `fit` becomes 1 and the raster 4096 by 1024. The floor could
        // take a very thin side to 0, hence the minimum of 1.
        const float fit = scale * kMaxTextureSide / longest;
        w = std::max(1, static_cast<int>(std::floor(s.size.x * fit)));
        h = std::max(1, static_cast<int>(std::floor(s.size.y * fit)));
    }
    std::optional<std::vector<std::uint8_t>> rgba = Pixels(s, w, h);
    if (!rgba) {
        s.image.reset();
        return;
    }
    if (s.image) {
        // Refills the existing Image rather than replacing it, so pointers handed out earlier stay
        // valid across a scale change.
        s.image->SetPixels(w, h, std::move(*rgba));
    } else {
        s.image = std::make_shared<Image>(w, h, std::move(*rgba));
    }
    s.sized.clear();  // made at the old scale's sizes
}

// Gives the pixels at exactly `w` by `h`, or nothing when the art cannot be drawn. The key ignores
// the file name, so two files with identical text share a raster. The SVG is read again on a miss
// because Load keeps only its hash.
std::optional<std::vector<std::uint8_t>> SpriteCollection::Pixels(const SpriteDefinition& s, int w, int h) {
    const std::string cache = CachePath(RasterKey(s.contentHash, w, h), "px");
    std::vector<std::uint8_t> rgba;
    if (cache.empty() || !ReadCache(cache, w, h, rgba)) {
        std::optional<RgbaPixels> pixels = SvgRaster::Render(ReadFile(s.file), w, h, s.file);
        if (!pixels) return std::nullopt;
        rgba = std::move(pixels->rgba);
        if (!cache.empty()) WriteCache(cache, w, h, rgba);
    }
    return rgba;
}

Image* SpriteCollection::ImageOf(int id, int width, int height) {
    // Has to come first: it brings the sprite to the current scale and thereby clears `sized` of
    // rasters from the old one.
    Image* own = ImageOf(id);
    if (!own || (own->Width() == width && own->Height() == height)) return own;
    // Sizes no texture is made for fall back to the sprite's own image, as does a failed raster
    // below.
    if (width <= 0 || height <= 0 || width > kMaxTextureSide || height > kMaxTextureSide) return own;
    SpriteDefinition& s = sprites[static_cast<std::size_t>(id)];
    for (const auto& image : s.sized)
        if (image->Width() == width && image->Height() == height) return image.get();
    std::optional<std::vector<std::uint8_t>> rgba = Pixels(s, width, height);
    if (!rgba) return own;
    // A handful of sizes per sprite; one drawn at ever new sizes keeps only its latest.
    constexpr std::size_t kSizesKept = 4;
    // The front is the one made first, however recently it was used: with widths 10, 20, 30 and 40
    // kept, asking for 50 drops 10. A pointer to the dropped image may then dangle, so fetch it
    // anew for each use.
    if (s.sized.size() >= kSizesKept) s.sized.erase(s.sized.begin());
    s.sized.push_back(std::make_shared<Image>(width, height, std::move(*rgba)));
    return s.sized.back().get();
}

}  // namespace engine
