#pragma once

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/IColorable.h"

namespace hamfall::testing {

/// The smallest colorable: a component holding one colour, standing in for sprites and texts.
class TestColorable : public engine::Component, public engine::IColorable {
public:
    engine::Color color = engine::Color::White();
    engine::Color GetColor() const override { return color; }
    void SetColor(const engine::Color& c) override { color = c; }
};

}  // namespace hamfall::testing
