#pragma once

#include "engine/Component.h"

namespace hamfall {

/// Marks the centre of mass of a template's body: on creation, the nearest body on this object
/// or above it takes this object's local position as its centre of mass.
class CenterOfMass : public engine::Component {
public:
    void Awake() override;
};

}  // namespace hamfall
