/*
 * Sets the day before the play state, so whatever handles NEXTDAY finds day 39; a missing manager
 * skips just the day.
 */
#include "ui/ButtonDebugEndgame.h"

#include "game/GameManager.h"
#include "game/PlayState.h"

namespace hamfall {

void ButtonDebugEndgame::OnButtonPress() {
    if (GameManager* gm = GameManager::GetInstance()) gm->dayCount = kLastOrdinaryDay;
    if (const auto& set = GameManager::Hooks::Current().setPlayState) set(PlayState::NEXTDAY);
}

}  // namespace hamfall
