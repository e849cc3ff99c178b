#pragma once

#include "engine/Event.h"

#include <functional>
#include <memory>
#include <string>

namespace Orvane::AdManagement {

/// A loaded interstitial or rewarded ad of the simulated ad network: shown once, as a house ad
/// card over everything, then spent. Its events are raised on the main thread.
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
public:
    enum class Kind { Interstitial, Rewarded };
    virtual ~FullScreenAd() = default;

    Kind GetKind() const { return kind; }
    const std::string& UnitId() const { return unitId; }
    /// Loaded, not yet shown and not destroyed.
    bool CanShowAd() const { return !shown && !destroyed; }
    bool IsDestroyed() const { return destroyed; }
    /// Frees the ad; an open card closes without a notice.
    void Destroy();

    engine::Event<> OnAdFullScreenContentOpened;
    engine::Event<> OnAdFullScreenContentClosed;
    engine::Event<std::string> OnAdFullScreenContentFailed;

    // The card's side: the player closed it, skipped it, or watched it to the end.
    void CardClosed();
    void CardWatched();

protected:
    FullScreenAd(Kind kind, std::string unitId) : kind(kind), unitId(std::move(unitId)) {}
    void Present(std::function<void(double)> onReward);

private:
    Kind kind;
    std::string unitId;
    bool shown = false;
    bool destroyed = false;
    std::function<void(double)> onReward;
};

}  // namespace Orvane::AdManagement
