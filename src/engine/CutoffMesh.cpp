#include "engine/CutoffMesh.h"

#include "engine/Canvas.h"
#include "engine/Fields.h"
#include "engine/Image.h"
#include "engine/Log.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

// The mask is made at a fraction of the screen's size and stretched over it; the pattern's
// edges are smooth shapes, so this is plenty.
constexpr int kMaskDivisor = 2;

float Fract(float x) { return x - std::floor(x); }

}  // namespace

CutoffMesh::CutoffMesh() {
    material.SetColor("_Color", Color::Black());
    material.SetFloat("_Cutoff", 0);
}

CutoffMesh::~CutoffMesh() = default;

const std::vector<std::string>& CutoffMesh::PatternNames() {
    static const std::vector<std::string> names = {"Wipes/Radial", "Wipes/Diagonal", "Wipes/Blinds", "Wipes/Dots",
                                                   "Wipes/Spiral"};
    return names;
}

void CutoffMesh::SetPattern(std::string_view name) {
    const auto& names = PatternNames();
    if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end()) {
        Log::Warning("There is no wipe pattern '" + std::string(name) + "'");
        pattern.clear();
        return;
    }
    pattern = std::string(name);
}

float CutoffMesh::PatternValue(std::string_view name, float u, float v, float proportion) {
    // In square units: x across 0..1, y up 0..proportion. Values stay below 1, so a cut-off
    // of 1 draws nothing.
    const float x = u, y = v * proportion;
    const float cx = 0.5f, cy = proportion / 2;
    const float maxR = std::sqrt(cx * cx + cy * cy);
    float value = 1;
    if (name == "Wipes/Radial") {
        value = std::hypot(x - cx, y - cy) / maxR;  // closes like an iris on the centre
    } else if (name == "Wipes/Diagonal") {
        value = (x + v) / 2;
    } else if (name == "Wipes/Blinds") {
        value = 0.25f * v + 0.75f * Fract(v * 7);  // slats that close, top ones a little first
    } else if (name == "Wipes/Dots") {
        const float cells = 9;
        const float gx = Fract(x * cells) - 0.5f, gy = Fract(y * cells) - 0.5f;
        value = 0.8f * std::hypot(gx, gy) / 0.7072f + 0.2f * std::hypot(x - cx, y - cy) / maxR;
    } else if (name == "Wipes/Spiral") {
        const float angle = std::atan2(y - cy, x - cx) / (2 * std::numbers::pi_v<float>)+0.5f;
        const float r = std::hypot(x - cx, y - cy) / maxR;
        value = Fract(angle + r * 1.5f) * 0.5f + r * 0.5f;
    } else {
        return 1;
    }
    return std::clamp(value, 0.0f, 0.999f);
}

void CutoffMesh::Draw(Canvas& canvas) {
    const Color c = material.GetColor("_Color");
    const float cutoff = material.GetFloat("_Cutoff");
    if (c.a <= 0 || (!pattern.empty() && cutoff >= 1)) return;
    const int w = std::max(1, canvas.ScreenWidth() / kMaskDivisor);
    const int h = std::max(1, canvas.ScreenHeight() / kMaskDivisor);
    if (pattern.empty()) {
        if (!image || image->Width() != 1)
            image = std::make_unique<Image>(1, 1, std::vector<std::uint8_t>{255, 255, 255, 255});
        canvas.DrawFullScreen(*image, c);
        return;
    }
    const bool newValues = w != valuesWidth || h != valuesHeight || pattern != valuesPattern;
    if (newValues) {
        valuesWidth = w;
        valuesHeight = h;
        valuesPattern = pattern;
        values.resize(static_cast<std::size_t>(w) * h);
        const float proportion = static_cast<float>(h) / static_cast<float>(w);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                values[static_cast<std::size_t>(y) * w + x] =
                    PatternValue(pattern, (x + 0.5f) / w, 1 - (y + 0.5f) / h, proportion);
    }
    // The mask is remade only when the cut-off moves (or the pattern or size changed).
    if (newValues || !image || image->Width() != w || image->Height() != h || cutoff != builtCutoff) {
        builtCutoff = cutoff;
        // White where drawn; the colour comes in as the tint.
        std::vector<std::uint8_t> rgba(values.size() * 4, 255);
        for (std::size_t i = 0; i < values.size(); ++i) rgba[i * 4 + 3] = IsDrawn(values[i], cutoff) ? 255 : 0;
        if (image && image->Width() == w && image->Height() == h) {
            image->SetPixels(w, h, std::move(rgba));
        } else {
            image = std::make_unique<Image>(w, h, std::move(rgba));
        }
    }
    canvas.DrawFullScreen(*image, c);
}

void CutoffMesh::ReportFields(Fields& f) const {
    f("pattern", pattern)("_Color", material.GetColor("_Color"))("_Cutoff", material.GetFloat("_Cutoff"));
}

}  // namespace engine
