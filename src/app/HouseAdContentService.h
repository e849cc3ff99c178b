#pragma once

#include "ads/IHouseAdContent.h"

namespace hamfall {

/// What the house ads tell the player: tips and features of the game with pictures from its art,
/// the achievements nearest their goal read from the live achievement manager when there is one,
/// and the rewarded video's pay, the remote "Video_reward".
class HouseAdContentService final : public Orvane::AdManagement::IHouseAdContent {
public:
    std::vector<Orvane::AdManagement::HouseAdText> Cards() const override;
    int RewardedCoins() const override;
};

}  // namespace hamfall
