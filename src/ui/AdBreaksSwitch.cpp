/*
 * Ties a two-state switch to the ad manager's interstitial flag and to a stored preference. At the
 * start the live flag wins, and the preference is read only when there is no manager.
 */
#include "ui/AdBreaksSwitch.h"

#include "ads/AdManager.h"
#include "engine/PlayerPrefs.h"
#include "game/PrefKeys.h"

namespace hamfall {

void AdBreaksSwitch::Start() {
    BasicSwitch::Start();
    const Orvane::AdManagement::AdManager* ads = Orvane::AdManagement::AdManager::Instance.Get();
    SetState(ads ? ads->interstitialsEnabled : Wanted());
}

void AdBreaksSwitch::OnButtonPress() {
    // The base has already flipped `switched`, so this stores the new state.
    engine::PlayerPrefs::SetInt(PrefKeys::adBreaks.name, switched ? 1 : 0);
    engine::PlayerPrefs::Save();
    if (Orvane::AdManagement::AdManager* ads = Orvane::AdManagement::AdManager::Instance.Get())
        ads->interstitialsEnabled = switched;
    if (callbackFn) callbackFn(switched ? 1 : 0);
}

bool AdBreaksSwitch::Wanted() {
    return engine::PlayerPrefs::GetInt(PrefKeys::adBreaks.name, PrefKeys::adBreaks.defaultValue) != 0;
}

}  // namespace hamfall
