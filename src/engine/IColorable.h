#pragma once

#include "engine/Color.h"

namespace engine {

/// Anything with one read-write RGBA colour: the sprite and text components. Colour tweens
/// drive it.
class IColorable {
public:
    virtual ~IColorable() = default;
    virtual Color GetColor() const = 0;
    virtual void SetColor(const Color& color) = 0;
};

}  // namespace engine
