/*
 * Looks up the FinalBoss on the given object at each call and keeps no state. Without one, escape
 * and restart do nothing and the defeat query answers false.
 */
#include "app/FinalBossService.h"

#include "combat/FinalBoss.h"
#include "engine/GameObject.h"

namespace hamfall {

void FinalBossService::FinalEscape(engine::GameObject& king) {
    if (FinalBoss* boss = king.GetComponent<FinalBoss>()) boss->FinalEscape();
}

void FinalBossService::RestartBoss(engine::GameObject& king) {
    if (FinalBoss* boss = king.GetComponent<FinalBoss>()) boss->RestartBoss();
}

bool FinalBossService::IsFinalBossDefeated(const engine::GameObject& king) const {
    const FinalBoss* boss = king.GetComponent<FinalBoss>();
    return boss && boss->isDefeated;
}

}  // namespace hamfall
