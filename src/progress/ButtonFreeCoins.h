#pragma once

#include "engine/Event.h"
#include "ui/BasicButton.h"

namespace hamfall {

/// Coins for watching a rewarded video: shown by the shop only while a video can be shown.
class ButtonFreeCoins : public BasicButton {
public:
    /// Shows the video when one can be shown, with this button as the only receiver of its reward.
    void OnButtonPress() override;
    /// The reward: the remote "Video_reward" coins, a jingle and the shop's counter run up.
    static void RewardEarned();

private:
    engine::Subscription reward;
};

}  // namespace hamfall
