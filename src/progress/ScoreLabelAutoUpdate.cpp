/*
 * Asks the game manager, if there is one, to update the score label at Start.
 */
#include "progress/ScoreLabelAutoUpdate.h"

#include "game/GameManager.h"

namespace hamfall {

void ScoreLabelAutoUpdate::Start() {
    if (GameManager* gm = GameManager::GetInstance()) gm->UpdateScoreLabel();
}

}  // namespace hamfall
