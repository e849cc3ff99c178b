#pragma once

#include "engine/Component.h"

namespace hamfall {

/// Gives its object's colour the colour of its parent's, every frame: a part of a picture drawn
/// apart from it (a sprite over the picture's art) that must fade and tint with it.
class ParentColor : public engine::Component {
public:
    void LateUpdate() override;
};

}  // namespace hamfall
