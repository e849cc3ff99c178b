#pragma once

#include "engine/Vector2.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Image;

/// One sprite of a collection: its name, its size in world units (the SVG's own size), and its
/// pixels at the device's raster scale once rasterised.
struct SpriteDefinition {
    std::string name;
    Vector2 size;
    std::string file;
    std::uint64_t contentHash = 0;  // of the SVG text, the cache's key
    std::shared_ptr<Image> image;
    float rasterScale = 0;  // the scale `image` was made at; 0 before
    /// The same art rasterised at other pixel sizes it is drawn at (scaled objects), newest last.
    std::vector<std::shared_ptr<Image>> sized;
};

/// A named set of sprites: the SVG files of `assets/<name>/`, each file's name a sprite name.
/// Ids are the positions of the names in sorted order, so they are stable while the folder is.
/// With a drawing device open every sprite is rasterised when the collection loads, through a
/// disk cache keyed by the file's content and the scale.
class SpriteCollection {
public:
    /// The collection, loaded on first use; nullptr with an error line when there is no such
    /// folder.
    static SpriteCollection* Get(std::string_view name);
    /// Forgets every loaded collection (tests; a device change keeps them).
    static void UnloadAll();

    const std::string& Name() const { return name; }
    int Count() const { return static_cast<int>(sprites.size()); }
    /// The id of a sprite name; -1 for an empty or unknown name.
    int GetSpriteIdByName(std::string_view spriteName) const;
    /// The sprite of an id, nullptr outside the collection.
    const SpriteDefinition* Sprite(int id) const;
    /// The pixels of a sprite at the current raster scale (made now if they are not yet);
    /// nullptr without a device or for a bad id.
    Image* ImageOf(int id);
    /// The pixels of a sprite rasterised at exactly `width` × `height`, for a sprite drawn at a
    /// size other than its own; a few sizes are kept per sprite. nullptr as ImageOf.
    Image* ImageOf(int id, int width, int height);

    /// Rasterises every sprite that is not yet at the current scale.
    void RasteriseAll();

private:
    explicit SpriteCollection(std::string name);
    bool Load(const std::string& folder);
    void Rasterise(SpriteDefinition& sprite, float scale);
    static std::optional<std::vector<std::uint8_t>> Pixels(const SpriteDefinition& sprite, int width, int height);

    std::string name;
    std::vector<SpriteDefinition> sprites;
    std::map<std::string, int, std::less<>> ids;
};

}  // namespace engine
