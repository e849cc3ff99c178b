/*
 * Evaluates a piecewise linear colour ramp whose keys are sorted once, at construction, so that
 * each lookup can use a binary search.
 */
#include "engine/Gradient.h"

#include <algorithm>

namespace engine {

Gradient::Gradient(std::vector<GradientKey> k) : keys(std::move(k)) {
    // Stable, so keys with equal times keep the order they were given in, which makes a hard
    // colour step possible.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const GradientKey& a, const GradientKey& b) { return a.time < b.time; });
}

Color Gradient::Evaluate(float t) const {
    if (keys.empty()) return Color::White();
    if (t <= keys.front().time) return keys.front().color;
    if (t >= keys.back().time) return keys.back().color;
    // With keys at 0, 0.5 and 1, t = 0.6 finds the key at 1 and blends 0.2 of the way from the one
    // at 0.5.
    auto next = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const GradientKey& k) { return v < k.time; });
    const GradientKey& a = *(next - 1);
    const GradientKey& b = *next;
    const float span = b.time - a.time;
    return span > 0 ? Color::LerpUnclamped(a.color, b.color, (t - a.time) / span) : b.color;
}

Gradient Gradient::Constant(const Color& color) { return Gradient({{0, color}}); }

Gradient Gradient::Between(const Color& from, const Color& to) { return Gradient({{0, from}, {1, to}}); }

}  // namespace engine
