#pragma once

#include "engine/Joint.h"

namespace engine {

/// Holds the connected body rigidly where it was, relative to this one, when connected.
class FixedJoint : public Joint {
public:
    void ReportFields(Fields& f) const override;

protected:
    void Build(b2World& world, const Frame& frame, b2Joint*& primary, b2Joint*& secondary) override;
};

}  // namespace engine
