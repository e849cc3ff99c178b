#include "progress/ButtonFreeCoins.h"

#include "engine/Installed.h"
#include "game/Database.h"
#include "game/GameAudioManager.h"
#include "game/GameManager.h"
#include "progress/ArrowShopPanel.h"
#include "progress/IRewardedVideos.h"

namespace hamfall {

void ButtonFreeCoins::OnButtonPress() {
    IRewardedVideos& videos = engine::Installed<IRewardedVideos>::Get();
    if (!videos.CanShowRewarded()) return;
    videos.ShowRewarded([] { RewardEarned(); });
}

void ButtonFreeCoins::RewardEarned() {
    if (GameManager* gm = GameManager::GetInstance()) gm->AddCoins(Database::GetInt("Video_reward"));
    if (GameAudioManager* audio = GameAudioManager::GetInstance()) audio->PlaySound("TREASURE_COLLECTED", false);
    if (ArrowShopPanel* shop = ArrowShopPanel::Open()) shop->UpdateCoinsLabel();
}

}  // namespace hamfall
