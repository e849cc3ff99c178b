/*
 * Sets the spawner's play state to NEXTDAY, and does nothing when there is no spawner.
 */
#include "ui/ButtonDebugNextDay.h"

#include "game/GameManager.h"
#include "game/PlayState.h"
#include "game/Spawn.h"

namespace hamfall {

void ButtonDebugNextDay::OnButtonPress() {
    if (Spawn* spawner = Spawn::GetInstance()) spawner->currentPlayState = PlayState::NEXTDAY;
}

}  // namespace hamfall
