#pragma once

#include "engine/Component.h"

namespace hamfall {

/// Writes the score line as soon as the label exists, before the first day start refreshes it.
class ScoreLabelAutoUpdate : public engine::Component {
public:
    void Start() override;
};

}  // namespace hamfall
