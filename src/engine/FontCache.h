#pragma once

#include <string>

typedef struct _TTF_Font TTF_Font;

namespace engine {

/// The fonts labels draw with, each file read once per process and kept in memory, each face
/// opened once per pixel size and outline width. A face keeps its outline for good: changing a
/// face's outline throws away the glyphs it has already traced.
class FontCache {
public:
    /// "display", "body", "regular", "sans" or a path; a font that cannot be read or opened is
    /// said once in the log and the fallback font is used. nullptr when none can be opened.
    static TTF_Font* Get(const std::string& name, int pixels, int outline = 0);
    /// Closes every face and forgets every file (read again when next asked for).
    static void Clear();
};

}  // namespace engine
