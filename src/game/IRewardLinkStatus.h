#pragma once

namespace hamfall {

/// Whether the game is linked to the reward platform, as the day opening asks before offering
/// the link. Installed where the link is part of the game; the fallback says there is no link,
/// so nothing is offered.
class IRewardLinkStatus {
public:
    struct Fallback;
    virtual ~IRewardLinkStatus() = default;

    /// Whether the link is part of this game at all.
    virtual bool Available() const = 0;
    /// Whether the player has authorized the platform.
    virtual bool IsPlatformAuthorized() const = 0;
};

struct IRewardLinkStatus::Fallback final : IRewardLinkStatus {
    bool Available() const override { return false; }
    bool IsPlatformAuthorized() const override { return false; }
};

}  // namespace hamfall
