/*
 * Hands NEXTDAY to the play state hook; with no hook set, the day goes on.
 */
#include "ui/ButtonDebugNextDay.h"

#include "game/GameManager.h"
#include "game/PlayState.h"

namespace hamfall {

void ButtonDebugNextDay::OnButtonPress() {
    if (const auto& set = GameManager::Hooks::Current().setPlayState) set(PlayState::NEXTDAY);
}

}  // namespace hamfall
