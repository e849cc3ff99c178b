/*
 * Answers from the current LostTreasureDisplay, looked up on each call; without one, both methods
 * return null.
 */
#include "app/TreasureDisplayService.h"

#include "engine/GameObject.h"
#include "progress/LostTreasureDisplay.h"

namespace hamfall {

engine::GameObject* TreasureDisplayService::UpdateDisplay() {
    LostTreasureDisplay* display = LostTreasureDisplay::GetInstance();
    if (!display) return nullptr;
    // The refresh comes first, so the caller gets the object already updated.
    display->UpdateDisplay();
    return &display->GetGameObject();
}

engine::Sprite* TreasureDisplayService::GetTargetTreasureSprite(int index) {
    const LostTreasureDisplay* display = LostTreasureDisplay::GetInstance();
    return display ? display->GetTargetTreasureSprite(index) : nullptr;
}

}  // namespace hamfall
