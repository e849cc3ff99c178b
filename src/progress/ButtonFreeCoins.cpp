/*
 * Trades a rewarded video for coins through the shop's hooks, doing nothing unless both hooks are
 * set and a video is ready.
 */
#include "progress/ButtonFreeCoins.h"

#include "game/Database.h"
#include "game/GameAudioManager.h"
#include "game/GameManager.h"
#include "progress/ArrowShopPanel.h"

namespace hamfall {

void ButtonFreeCoins::OnButtonPress() {
    const ArrowShopPanel::Hooks& h = ArrowShopPanel::Hooks::Current();
    if (!h.canShowRewarded || !h.canShowRewarded() || !h.showRewarded) return;
    // Captures nothing, so the reward does not depend on this button still existing when it is
    // earned.
    h.showRewarded([] { RewardEarned(); });
}

void ButtonFreeCoins::RewardEarned() {
    if (GameManager* gm = GameManager::GetInstance()) gm->AddCoins(Database::GetInt("Video_reward"));
    if (GameAudioManager* audio = GameAudioManager::GetInstance()) audio->PlaySound("TREASURE_COLLECTED", false);
    if (ArrowShopPanel* shop = ArrowShopPanel::Open()) shop->UpdateCoinsLabel();
}

}  // namespace hamfall
