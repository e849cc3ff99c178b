#pragma once

#include "game/ITreasureDisplay.h"

namespace hamfall {

/// The lost-treasure display for the lower layers: forwards to the live LostTreasureDisplay.
class TreasureDisplayService final : public ITreasureDisplay {
public:
    engine::GameObject* UpdateDisplay() override;
    engine::Sprite* GetTargetTreasureSprite(int index) override;
};

}  // namespace hamfall
