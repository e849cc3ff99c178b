#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Orvane::AdManagement {

class FullScreenAd;

/// The desktop's stand-in for the mobile ads SDK: a simulated ad network whose ads are the
/// game's own house ads. It starts after a delay, loads ads after a delay, fills or fails as
/// its settings say, and raises every event from its own component's frame call, on the main
/// thread. It lives on a scene object of its own that survives scene loads.
class MobileAdsSdk : public engine::Component {
public:
    /// The network's behaviour; tests and trials set it to make every path happen.
    struct Settings {
        float initializeDelay = 0.5f;  ///< real seconds until Initialize reports
        float loadDelay = 1.5f;        ///< real seconds until a load succeeds or fails
        bool fill = true;              ///< false: every load fails with "No fill"
        bool failLoads = false;        ///< every load fails with a network error
        bool failShows = false;        ///< every show fails instead of opening
        /// The outcomes of the next loads, taken in order before the rules above: "" loads,
        /// any other text fails with it as the message.
        std::deque<std::string> nextLoads;
        float interstitialCloseDelay = 3;  ///< real seconds before an interstitial's close button shows
        float rewardedLength = 10;         ///< real seconds a rewarded ad runs before it pays
        double rewardAmount = 1;
    };

    static Settings& Config();
    /// Back to the defaults: not initialised, nothing pending or open (tests).
    static void Reset();

    static void SetRaiseAdEventsOnMainThread(bool value) { raiseOnMainThread = value; }
    static bool RaisesAdEventsOnMainThread() { return raiseOnMainThread; }
    /// Starts the network; `done` runs once it has started (at once when it already has).
    static void Initialize(std::function<void()> done);
    static bool IsInitialized() { return initialized; }

    /// Runs `call` from the network's frame call once `delay` real seconds have passed, never in
    /// the frame it was asked for.
    static void Post(float delay, std::function<void()> call);
    /// The load outcome of the next request: empty when it loads, else the failure message.
    static std::string NextLoadOutcome();
    /// Every ad asked for so far, as "<kind> <unit>" ("interstitial ca-app-pub-3940…").
    static const std::vector<std::string>& Requests() { return requests; }
    static void NoteRequest(const std::string& kind, const std::string& unitId);
    /// Full-screen ads asked to show so far, opened or failed.
    static int ShowCount() { return shows; }
    static void NoteShow() { ++shows; }

    /// The full-screen ad whose card is open, or none. While one is open it covers the screen
    /// and takes all input.
    static std::shared_ptr<FullScreenAd> OpenAd();
    static bool IsShowingFullScreenAd() { return OpenAd() != nullptr; }
    /// Opens the card of `ad` (the ad's own Show calls this).
    static void OpenCard(const std::shared_ptr<FullScreenAd>& ad);
    static void CloseCard(const FullScreenAd& ad);
    /// The player's presses, as the card's buttons make them: false when the button is not
    /// showing yet.
    static bool PressClose();
    static bool PressSkip();

    /// The scene object all of the network's drawing hangs under (made when first needed).
    static engine::GameObject* Host();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct Pending {
        double due;
        int frame;
        std::function<void()> call;
    };
    static inline bool raiseOnMainThread = false;
    static inline bool initialized = false;
    static inline bool initializing = false;
    static inline std::vector<std::function<void()>> initWaiters;
    static inline std::vector<Pending> pending;
    static inline std::vector<std::string> requests;
    static inline int shows = 0;
    static inline engine::Handle<MobileAdsSdk> instance;
    static inline std::weak_ptr<FullScreenAd> openAd;
};

}  // namespace Orvane::AdManagement
