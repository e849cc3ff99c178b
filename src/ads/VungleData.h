#pragma once

namespace Orvane::AdManagement::Common {

/// Vungle's reward; carried for the other builds, not read here.
struct VungleData {
    int rewardAmount = 0;
};

}  // namespace Orvane::AdManagement::Common
