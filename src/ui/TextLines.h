#pragma once

#include "engine/Color.h"

#include <string>

namespace hamfall {

/// One line of the credits: its text and colour.
struct TextLines {
    std::string id;
    engine::Color color = engine::Color::White();
};

}  // namespace hamfall
