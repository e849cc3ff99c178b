/*
 * Plays the ad SDK's banner on the desktop with a strip built from the game's own sprites and
 * labels. LoadAd posts a delayed answer through MobileAdsSdk, and its outcome raises the loaded or
 * the failed event. The strip is visible only while the view is both loaded and shown, and
 * UpdateStrip applies that rule after each change. Destroy is final: later calls to LoadAd and
 * Show do nothing.
 */
#include "ads/BannerView.h"

#include "ads/HouseBannerStrip.h"
#include "ads/MobileAdsSdk.h"
#include "engine/GameObject.h"
#include "engine/SlicedSprite.h"
#include "engine/Sprite.h"
#include "engine/World.h"
#include "util/SceneBuilding.h"

namespace Orvane::AdManagement {

BannerView::BannerView(std::string unitId, AdSize size, int positionCode)
    : unitId(std::move(unitId)), size(size), positionCode(positionCode) {}

BannerView::~BannerView() { Destroy(); }

void BannerView::LoadAd(const AdRequest&) {
    if (destroyed) return;
    MobileAdsSdk::NoteRequest("banner", unitId);
    const int serial = ++loadSerial;
    // Needs a view owned by a shared_ptr; otherwise the lock below fails and the load is never
    // answered. After two calls in a row the serials are 1 and 2, so the first answer finds 1
    // against 2 and returns before it takes an outcome.
    std::weak_ptr<BannerView> self = weak_from_this();
    MobileAdsSdk::Post(MobileAdsSdk::Config().loadDelay, [self, serial] {
        auto view = self.lock();
        // A later load answers for this view; a destroyed one hears nothing.
        if (!view || view->destroyed || serial != view->loadSerial) return;
        const std::string error = MobileAdsSdk::NextLoadOutcome();
        if (error.empty()) {
            view->loaded = true;
            // On a first load this shows nothing yet, because shown is still false; the strip
            // appears when a listener calls Show.
            view->UpdateStrip();
            view->OnBannerAdLoaded.Invoke();
        } else {
            view->OnBannerAdLoadFailed.Invoke(error);
        }
    });
}

void BannerView::Show() {
    if (destroyed) return;
    shown = true;
    UpdateStrip();
}

void BannerView::Hide() {
    shown = false;
    UpdateStrip();
}

void BannerView::Destroy() {
    // The destructor calls this again after an explicit Destroy, so the second call must do
    // nothing.
    if (destroyed) return;
    destroyed = true;
    shown = false;
    if (engine::GameObject* o = strip.Get()) engine::Destroy(o);
    strip.Reset();
}

void BannerView::SetPosition(int code) {
    // Kept even without a strip, as UpdateStrip copies it into the one it builds.
    positionCode = code;
    if (engine::GameObject* o = strip.Get())
        if (auto* s = o->GetComponent<HouseBannerStrip>()) {
            s->positionCode = code;
            s->Place();
        }
}

void BannerView::UpdateStrip() {
    const bool visible = shown && loaded && !destroyed;
    engine::GameObject* o = strip.Get();
    if (!visible) {
        // Hiding only deactivates the strip, so a later Show reuses the same object.
        if (o) o->SetActive(false);
        return;
    }
    // Built the first time the banner becomes visible; a view that never loads or is never shown
    // creates no scene object.
    if (!o) {
        engine::World::BuildScope scope;
        o = hamfall::MakeChild("Banner " + unitId, {0, 0, HouseBannerStrip::kZ}, &MobileAdsSdk::Host()->GetTransform());
        auto* plate = o->AddComponent<engine::SlicedSprite>();
        plate->SetSprite("ui", "alert_plate");
        hamfall::AddSprite(hamfall::MakeChild("Picture", {0, 0, -1}, &o->GetTransform()), "ui", "pig_icon");
        hamfall::AddLabel(hamfall::MakeChild("Name", {0, 0, -1}, &o->GetTransform()), "HAMFALL", 26, "display",
                          hamfall::kInkColor);
        hamfall::AddLabel(hamfall::MakeChild("Line", {0, 0, -1}, &o->GetTransform()), "Save your treasures!", 20,
                          "body", hamfall::kInkColor);
        auto* s = o->AddComponent<HouseBannerStrip>();
        s->size = size;
        s->positionCode = positionCode;
        strip = o;
    }
    o->SetActive(true);
}

}  // namespace Orvane::AdManagement
