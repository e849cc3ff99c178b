/*
 * Runs the base start before applying the game's setting: no manager, or a value other than 1,
 * leaves the base state alone.
 */
#include "ui/ViolenceSwitch.h"

#include "game/GameManager.h"

namespace hamfall {

void ViolenceSwitch::Start() {
    BasicSwitch::Start();
    if (const GameManager* manager = GameManager::GetInstance(); manager && manager->GetViolence() == 1) SetState(true);
}

void ViolenceSwitch::OnButtonPress() {
    if (callbackFn) callbackFn(switched ? 1 : 0);
}

}  // namespace hamfall
