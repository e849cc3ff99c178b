#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// Straight-alpha RGBA pixels, rows top to bottom.
struct RgbaPixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

/// PNG files, and only PNG: nothing here guesses a format from the data.
class Png {
public:
    /// Writes the pixels as an 8-bit RGBA PNG; false with an error line on failure.
    static bool Write(const std::string& path, const RgbaPixels& pixels);
    /// Decodes a PNG held in memory. Images larger than maxWidth × maxHeight, or data that is
    /// not a whole PNG, give nothing and an error line.
    static std::optional<RgbaPixels> Decode(const std::vector<std::uint8_t>& data, int maxWidth = 4096,
                                            int maxHeight = 4096);
};

}  // namespace engine
