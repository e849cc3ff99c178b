/*
 * Strings the ship just as BigBoss does, then logs that it has spawned.
 */
#include "combat/BigBoss4Ball.h"

#include "engine/GameObject.h"
#include "engine/Log.h"

namespace hamfall {

void BigBoss4Ball::JoinStrings() {
    BigBoss::JoinStrings();
    engine::Log::Info("Boss spawned: " + GetGameObject().Name());
}

}  // namespace hamfall
