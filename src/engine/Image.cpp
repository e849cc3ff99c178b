/*
 * Keeps an image's pixels in memory and makes an SDL texture from them when Texture is called. A
 * dirty flag marks pixels not yet uploaded, and the stored device generation tells whether the
 * texture belongs to the device now open. Because the pixels stay here, the texture can be rebuilt
 * after the device is reopened.
 */
#include "engine/Image.h"

#include "engine/Graphics.h"
#include "engine/Log.h"

#include <SDL.h>

namespace engine {

Image::Image(int w, int h, std::vector<std::uint8_t> pixels) : width(w), height(h), rgba(std::move(pixels)) {
    FindOpaque();
}

void Image::FindOpaque() {
    // Known while the pixels are at hand, so the texture can be drawn without blending later.
    opaque = width > 0 && height > 0 && rgba.size() >= static_cast<std::size_t>(width) * height * 4;
    // Alpha is the fourth byte of each pixel; the scan stops at the first one below 255.
    for (std::size_t i = 3; opaque && i < rgba.size(); i += 4) opaque = rgba[i] == 255;
}

Image::~Image() { ReleaseTexture(); }

void Image::SetPixels(int w, int h, std::vector<std::uint8_t> pixels) {
    // A texture's size is fixed when it is made, so only a change of size discards it; otherwise
    // the next upload overwrites it.
    if (w != width || h != height) ReleaseTexture();
    width = w;
    height = h;
    rgba = std::move(pixels);
    dirty = true;
    FindOpaque();
}

void Image::ReleaseTexture() {
    // A texture of a device that has since closed went with it.
    if (texture && deviceGeneration == Graphics::Generation() && Graphics::IsOpen()) SDL_DestroyTexture(texture);
    texture = nullptr;
}

SDL_Texture* Image::Texture() {
    if (!Graphics::IsOpen() || width <= 0 || height <= 0) return nullptr;
    // Only forgotten, not destroyed: it belonged to an earlier device.
    if (texture && deviceGeneration != Graphics::Generation()) texture = nullptr;
    if (!texture) {
        texture =
            SDL_CreateTexture(Graphics::Renderer(), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
        if (!texture) {
            Log::Error(std::string("Cannot make a texture: ") + SDL_GetError());
            return nullptr;
        }
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        deviceGeneration = Graphics::Generation();
        // A new texture is blank, even when these pixels were already uploaded to an earlier one.
        dirty = true;
    }
    // SDL reads height rows of width * 4 bytes, so a shorter buffer is never handed over and the
    // image stays dirty.
    if (dirty && rgba.size() >= static_cast<std::size_t>(width) * height * 4) {
        SDL_UpdateTexture(texture, nullptr, rgba.data(), width * 4);
        dirty = false;
    }
    return texture;
}

}  // namespace engine
