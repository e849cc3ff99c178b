/*
 * Turns RgbaPixels into PNG files and PNG bytes back into pixels through libpng's simplified
 * png_image interface. Both directions start from a zeroed png_image with its version set, and log
 * an error and stop at the first failure. Decoding reads the header first, so the size limits
 * apply before the pixel buffer is allocated.
 */
#include "engine/Png.h"

#include "engine/Log.h"

#include <png.h>

#include <cstdio>
#include <cstring>

namespace engine {

bool Png::Write(const std::string& path, const RgbaPixels& pixels) {
    // The cast widens the product before it can overflow an int; 2 x 3 pixels need at least 24
    // bytes.
    if (pixels.width <= 0 || pixels.height <= 0 ||
        pixels.rgba.size() < static_cast<std::size_t>(pixels.width) * pixels.height * 4) {
        Log::Error("Cannot write " + path + ": no pixels");
        return false;
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(pixels.width);
    image.height = static_cast<png_uint_32>(pixels.height);
    image.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&image, path.c_str(), 0, pixels.rgba.data(), 0, nullptr)) {
        Log::Error("Cannot write " + path + ": " + image.message);
        return false;
    }
    return true;
}

std::optional<RgbaPixels> Png::Decode(const std::vector<std::uint8_t>& data, int maxWidth, int maxHeight) {
    static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The length is tested first so that memcmp never reads past a short buffer.
    if (data.size() < 8 || std::memcmp(data.data(), kSignature, 8) != 0) {
        Log::Error("The image is not a PNG");
        return std::nullopt;
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data.data(), data.size())) {
        Log::Error(std::string("Cannot read the PNG: ") + image.message);
        return std::nullopt;
    }
    if (image.width == 0 || image.height == 0 || image.width > static_cast<png_uint_32>(maxWidth) ||
        image.height > static_cast<png_uint_32>(maxHeight)) {
        Log::Error("The PNG is " + std::to_string(image.width) + "x" + std::to_string(image.height) +
                   ", larger than allowed");
        // A begun read holds libpng state that must be released when leaving before the finish
        // call.
        png_image_free(&image);
        return std::nullopt;
    }
    image.format = PNG_FORMAT_RGBA;
    RgbaPixels out;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    // The size macro depends on the format, so that has to be set before this.
    out.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
        Log::Error(std::string("Cannot decode the PNG: ") + image.message);
        png_image_free(&image);
        return std::nullopt;
    }
    return out;
}

}  // namespace engine
