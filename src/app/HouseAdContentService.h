#pragma once

#include "ads/IHouseAdContent.h"

namespace hamfall {

/// What the house ads tell the player: a tip, a feature of the game, and the achievements the
/// player has still to reach, read from the live achievement manager when there is one.
class HouseAdContentService final : public Orvane::AdManagement::IHouseAdContent {
public:
    std::vector<Orvane::AdManagement::HouseAdText> Cards() const override;
};

}  // namespace hamfall
