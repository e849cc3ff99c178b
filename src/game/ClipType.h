#pragma once

#include "engine/Component.h"
#include "game/AudioGroup.h"

namespace hamfall {

/// Sits on every playing source and tells the sound manager the group of its clip.
class ClipType : public engine::Component {
public:
    ClipType() = default;
    explicit ClipType(AudioGroup type) : type(type) {}

    void ReportFields(engine::Fields& f) const override;

    AudioGroup type = AudioGroup::SFX;
};

}  // namespace hamfall
