#include "progress/ButtonFreeCoins.h"

#include "ads/AdManager.h"
#include "game/Database.h"
#include "game/GameAudioManager.h"
#include "game/GameManager.h"
#include "progress/ArrowShopPanel.h"

namespace hamfall {

void ButtonFreeCoins::OnButtonPress() {
    using Orvane::AdManagement::AdManager;
    AdManager* ads = AdManager::GetInstance();
    if (!AdManager::AdsReady() || !ads->CanShowRewarded()) return;
    // This button is the reward's only receiver, and it pays once per video: the amount the
    // network names is not the game's price of a video.
    ads->OnRewardEarnedEvent.Clear();
    reward = ads->OnRewardEarnedEvent.Listen([this](int) {
        reward.Reset();
        RewardEarned();
    });
    ads->ShowRewarded();
}

void ButtonFreeCoins::RewardEarned() {
    if (GameManager* gm = GameManager::GetInstance()) gm->AddCoins(Database::GetInt("Video_reward"));
    if (GameAudioManager* audio = GameAudioManager::GetInstance()) audio->PlaySound("TREASURE_COLLECTED", false);
    if (ArrowShopPanel* shop = ArrowShopPanel::Open()) shop->UpdateCoinsLabel();
}

}  // namespace hamfall
