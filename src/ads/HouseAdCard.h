#pragma once

#include "ads/IHouseAdContent.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Vector3.h"

#include <memory>
#include <string>

namespace engine {
class GameObject;
class TextLabel;
}  // namespace engine

namespace Orvane::AdManagement {

class FullScreenAd;

/// The house ad's card over the whole screen: a dark backdrop, the game's panel with one of the
/// cards the game supplies (its picture of the game's sprites, heading, words and goals with
/// their progress), and the controls. An interstitial's close button shows after a few
/// seconds; a rewarded ad counts down in words and with a bar, names what it pays, can be skipped
/// (no reward), and pays at the end, after which its close button shows. It counts real time, as the game stands still
/// beneath it.
class HouseAdCard : public engine::Component {
public:
    /// Builds the card for `ad` under the network's host object.
    static HouseAdCard* Open(const std::shared_ptr<FullScreenAd>& ad, float closeDelay, float rewardedLength);

    void Update() override;
    void LateUpdate() override;

    bool CloseShowing() const;
    bool SkipShowing() const;
    /// The whole seconds left on a rewarded ad's countdown (0 once paid).
    int SecondsLeft() const;
    void PressClose();
    void PressSkip();

    /// Cards are taken in turn across the run.
    static inline std::size_t nextCard = 0;
    /// Above every panel of the game (smaller z is nearer).
    static constexpr float kZ = -1000;

private:
    void Build();
    void FollowCamera();
    bool Hit(engine::Handle<engine::GameObject> button, engine::Vector3 world) const;

    std::weak_ptr<FullScreenAd> ad;
    bool rewarded = false;
    float closeDelay = 3;
    float length = 10;
    float elapsed = 0;
    bool paid = false;
    engine::Handle<engine::GameObject> backdrop, closeButton, skipButton;
    engine::Handle<engine::TextLabel> countdown;
    std::string countdownText;  // what the countdown says, before any fitting cut it
    engine::Handle<engine::GameObject> countdownFill;
};

}  // namespace Orvane::AdManagement
