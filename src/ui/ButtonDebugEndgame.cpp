/*
 * Writes the day count to the game manager, then NEXTDAY to the spawner, skipping whichever of
 * them is absent.
 */
#include "ui/ButtonDebugEndgame.h"

#include "game/GameManager.h"
#include "game/PlayState.h"
#include "game/Spawn.h"

namespace hamfall {

void ButtonDebugEndgame::OnButtonPress() {
    if (GameManager* gm = GameManager::GetInstance()) gm->EditProgress().SetDayCount(kLastOrdinaryDay);
    if (Spawn* spawner = Spawn::GetInstance()) spawner->currentPlayState = PlayState::NEXTDAY;
}

}  // namespace hamfall
