#pragma once

#include "engine/Png.h"
#include "engine/Vector2.h"

#include <optional>
#include <string>

namespace engine {

/// SVG art to pixels through librsvg.
class SvgRaster {
public:
    /// The SVG's own size (its width and height), nothing for a file that is not SVG.
    static std::optional<Vector2> Size(const std::string& svgText, const std::string& fileForMessages);
    /// Straight-alpha pixels of the whole document drawn `width` × `height` pixels large.
    static std::optional<RgbaPixels> Render(const std::string& svgText, int width, int height,
                                            const std::string& fileForMessages);
};

}  // namespace engine
