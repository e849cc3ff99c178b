#pragma once

#include "engine/Material.h"
#include "engine/Renderable.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Image;

/// A quad over the whole screen, drawn at its object's depth, in the colour "_Color" of its
/// material. With a pattern, only the pixels whose pattern value is at least "_Cutoff" are
/// drawn: moving the cut-off from 1 (nothing) to 0 (everything) wipes the pattern's shape
/// across the screen. Without a pattern it is a plain coloured veil.
class CutoffMesh : public Renderable {
public:
    CutoffMesh();
    ~CutoffMesh() override;

    Material& GetMaterial() { return material; }
    /// Uses a wipe pattern by its name (see PatternNames); an unknown name: a warning, no pattern.
    void SetPattern(std::string_view name);
    const std::string& Pattern() const { return pattern; }

    /// The names of the wipe patterns ("Wipes/Radial" …).
    static const std::vector<std::string>& PatternNames();
    /// The value of a pattern at a point of the screen (u, v from 0 to 1, v up), for the
    /// given screen proportions (height / width); 1 without a pattern.
    static float PatternValue(std::string_view name, float u, float v, float proportion);
    /// The cut-off rule: whether a pixel of that pattern value is drawn.
    static bool IsDrawn(float patternValue, float cutoff) { return patternValue >= cutoff; }

    void Draw(Canvas& canvas) override;
    void ReportFields(Fields& f) const override;

private:
    Material material{"CutoffMaterial"};
    std::string pattern;
    std::unique_ptr<Image> image;
    std::vector<float> values;  // the pattern at the mask's resolution
    int valuesWidth = 0, valuesHeight = 0;
    std::string valuesPattern;  // the pattern `values` hold
    float builtCutoff = -1;     // the cut-off `image` was made at
};

}  // namespace engine
