#pragma once

#include <cstdint>
#include <memory>
#include <vector>

struct SDL_Texture;

namespace engine {

/// Pixels in memory (straight-alpha RGBA, 8 bits a channel, rows top to bottom) and the
/// texture made from them for the current drawing device, made when first drawn.
class Image {
public:
    Image(int width, int height, std::vector<std::uint8_t> rgba);
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    int Width() const { return width; }
    int Height() const { return height; }
    const std::vector<std::uint8_t>& Pixels() const { return rgba; }
    /// No pixel is transparent at all: drawn untinted it covers what is under it, unblended.
    bool Opaque() const { return opaque; }
    /// Replaces the pixels (same size or not); the texture follows on the next draw.
    void SetPixels(int width, int height, std::vector<std::uint8_t> rgba);

    /// The texture on the current device, or nullptr when none is open. Engine drawing only.
    SDL_Texture* Texture();

private:
    void ReleaseTexture();
    void FindOpaque();

    int width;
    int height;
    std::vector<std::uint8_t> rgba;
    SDL_Texture* texture = nullptr;
    unsigned deviceGeneration = 0;
    bool dirty = true;
    bool opaque = false;
};

}  // namespace engine
