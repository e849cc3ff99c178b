#pragma once

#include "engine/Color.h"

#include <vector>

namespace engine {

/// One colour of a gradient at a time from 0 to 1.
struct GradientKey {
    float time = 0;
    Color color;
};

/// Colours (alpha included) over a span of 0 to 1, blended linearly between keys and held
/// beyond the first and last: a particle's colour over its life.
class Gradient {
public:
    /// White, opaque, throughout.
    Gradient() = default;
    explicit Gradient(std::vector<GradientKey> keys);

    /// The colour at `t`.
    Color Evaluate(float t) const;
    const std::vector<GradientKey>& Keys() const { return keys; }

    /// One colour throughout.
    static Gradient Constant(const Color& color);
    /// From `from` at 0 to `to` at 1.
    static Gradient Between(const Color& from, const Color& to);

private:
    std::vector<GradientKey> keys;
};

}  // namespace engine
