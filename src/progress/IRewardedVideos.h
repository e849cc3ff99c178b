#pragma once

#include <functional>

namespace hamfall {

/// The rewarded videos of the ad service, as the shop's free-coins offer uses them. Installed
/// by the application; without an ad service no video can be shown.
class IRewardedVideos {
public:
    struct Fallback;
    virtual ~IRewardedVideos() = default;

    /// A rewarded video can be shown now (`CanShowRewarded`).
    virtual bool CanShowRewarded() const = 0;
    /// Shows a rewarded video; `onEarned` runs once, when the reward is earned. The latest
    /// caller is the only receiver.
    virtual void ShowRewarded(std::function<void()> onEarned) = 0;
};

struct IRewardedVideos::Fallback final : IRewardedVideos {
    bool CanShowRewarded() const override { return false; }
    void ShowRewarded(std::function<void()>) override {}
};

}  // namespace hamfall
