#pragma once

#include "game/IRewardLink.h"

namespace hamfall {

/// The platform link as the day opening and the arrow shop ask about it.
class RewardLinkService final : public IRewardLink {
public:
    bool Available() const override;
    bool IsPlatformAuthorized() const override;
    bool PendingError() const override;
    bool RewardsWaiting() const override;
};

}  // namespace hamfall
