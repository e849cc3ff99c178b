#pragma once

namespace hamfall {

/// The link to the reward platform, as the arrow shop asks it which view to open on. Installed
/// by the application; without a link there is no error and nothing to collect.
class IRewardLink {
public:
    struct Fallback;
    virtual ~IRewardLink() = default;

    /// The link has an error to show (`PendingError`).
    virtual bool PendingError() const = 0;
    /// The link is authorised and has reward bundles to collect.
    virtual bool RewardsWaiting() const = 0;
};

struct IRewardLink::Fallback final : IRewardLink {
    bool PendingError() const override { return false; }
    bool RewardsWaiting() const override { return false; }
};

}  // namespace hamfall
