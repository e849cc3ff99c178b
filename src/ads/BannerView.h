#pragma once

#include "ads/AdRequest.h"
#include "ads/AdSize.h"
#include "engine/Event.h"
#include "engine/Handle.h"

#include <memory>
#include <string>

namespace engine {
class GameObject;
}

namespace Orvane::AdManagement {

/// A banner of the simulated ad network: a strip of its size at one of the SDK's positions,
/// drawn once loaded and shown. Position codes: 0 top, 1 bottom, 2 top left, 3 top right,
/// 4 bottom left, 5 bottom right, 6 centre.
class BannerView : public std::enable_shared_from_this<BannerView> {
public:
    BannerView(std::string unitId, AdSize size, int positionCode);
    ~BannerView();
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    /// Loads an ad; the loaded or failed event follows after the network's delay. A second load
    /// while one is out replaces it.
    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    void Destroy();
    void SetPosition(int positionCode);

    const std::string& UnitId() const { return unitId; }
    AdSize Size() const { return size; }
    int PositionCode() const { return positionCode; }
    bool IsLoaded() const { return loaded; }
    bool IsShown() const { return shown; }
    bool IsDestroyed() const { return destroyed; }

    engine::Event<> OnBannerAdLoaded;
    engine::Event<std::string> OnBannerAdLoadFailed;

private:
    void UpdateStrip();

    std::string unitId;
    AdSize size;
    int positionCode;
    int loadSerial = 0;
    bool loaded = false;
    bool shown = false;
    bool destroyed = false;
    engine::Handle<engine::GameObject> strip;
};

}  // namespace Orvane::AdManagement
