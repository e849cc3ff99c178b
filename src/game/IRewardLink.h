#pragma once

namespace hamfall {

/// The link to the reward platform as the layers under it ask about it: the day opening before
/// offering the link, the arrow shop choosing the view it opens on. The link implements it
/// where it is part of the game; the fallback says there is no link, so nothing is offered, no
/// error is pending and nothing waits to be collected.
class IRewardLink {
public:
    struct Fallback;
    virtual ~IRewardLink() = default;

    /// Whether the link is part of this game at all.
    virtual bool Available() const = 0;
    /// Whether the player has authorized the platform.
    virtual bool IsPlatformAuthorized() const = 0;
    /// The link has an error to show (`PendingError`).
    virtual bool PendingError() const = 0;
    /// The link is authorized and has reward bundles to collect.
    virtual bool RewardsWaiting() const = 0;
};

struct IRewardLink::Fallback final : IRewardLink {
    bool Available() const override { return false; }
    bool IsPlatformAuthorized() const override { return false; }
    bool PendingError() const override { return false; }
    bool RewardsWaiting() const override { return false; }
};

}  // namespace hamfall
