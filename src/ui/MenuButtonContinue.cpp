/*
 * Shows the continue button as disabled from the start unless CanContinue() accepts the game
 * manager's state, and otherwise lets a press hand over to MenuScript. Awake() resolves the
 * disabled image's id because Start() needs it.
 */
#include "ui/MenuButtonContinue.h"

#include "engine/Fields.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "game/GameManager.h"
#include "game/MenuScript.h"
#include "ui/CommandPatterns.h"

namespace hamfall {

void MenuButtonContinue::Awake() {
    MenuButtonBase::Awake();
    disabledId = ImageId(baseSprite.Get(), imageDisabled);
}

void MenuButtonContinue::Start() {
    MenuButtonBase::Start();
    if (CanContinue(GameManager::GetInstance())) return;
    buttonEnabled = false;
    // Kept disabled when its menu level slides in.
    inactive = true;
    ShowImage(baseSprite.Get(), disabledId);
}

bool MenuButtonContinue::CanContinue(const GameManager* gm) {
    // Without a manager the answer is no. Day 0 fails, days 1 to 40 pass with up to 7 stolen
    // treasures, and an eighth treasure fails on any day.
    return gm && gm->GetDayCount() > 0 && gm->GetStolenTreasures() <= kLastTreasure && gm->GetDayCount() <= kLastDay;
}

void MenuButtonContinue::OnButtonPress() {
    if (CommandPatterns::NotInMenu()) return;
    buttonEnabled = false;
    if (MenuScript* menu = MenuScript::Find()) {
        menu->ContinueGame();
    } else {
        engine::Log::Warning("No MenuScript in the scene: ContinueGame is skipped");
    }
}

void MenuButtonContinue::ReportFields(engine::Fields& f) const {
    MenuButtonBase::ReportFields(f);
    f("imageDisabled", imageDisabled)("disabledId", disabledId);
}

}  // namespace hamfall
