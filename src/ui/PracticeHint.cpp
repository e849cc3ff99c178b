#include "ui/PracticeHint.h"

#include "combat/GunHandler.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/TextLabel.h"
#include "game/GameManager.h"
#include "game/Spawn.h"

namespace hamfall {

namespace {

PlayState CurrentState() {
    const Spawn* spawn = Spawn::GetInstance();
    return spawn ? spawn->currentPlayState : PlayState::PAUSED;
}

}  // namespace

std::string PracticeHint::TextFor(PlayState state, bool aimAnywhere, bool shotFired) {
    if (state == PlayState::PRACTICE_GUN) {
        if (shotFired) return "Pop the balloons!";
        // Mode 0 takes only a finger that begins on the gun, and aims as it is pulled back.
        return aimAnywhere ? "Drag anywhere to aim, let go to shoot" : "Pull the gun back and let go to shoot";
    }
    // The dragon comes to its practice fed: its meter is full, and flies shot fill it again.
    if (state == PlayState::PRACTICE_FLUFFY) return "Meter full? Touch the dragon! Shoot flies to feed it";
    return "";
}

void PracticeHint::Start() {
    if (!label) label = GetGameObject().GetComponent<engine::TextLabel>();
    fired = GunHandler::PracticeArrowFired().Listen([this] {
        if (CurrentState() == PlayState::PRACTICE_GUN) shotFired = true;
    });
    Update();
}

void PracticeHint::Update() {
    engine::TextLabel* l = label.Get();
    if (!l) return;
    const PlayState state = CurrentState();
    // A new gun practice (the round played again) starts from the first shot.
    if (state != PlayState::PRACTICE_GUN) shotFired = false;
    const GameManager* gm = GameManager::GetInstance();
    const std::string text = TextFor(state, gm && gm->GetControl(), shotFired);
    l->SetEnabled(!text.empty());
    if (!text.empty() && text != l->Text()) l->SetText(text);
}

void PracticeHint::ReportFields(engine::Fields& f) const { f("label", label)("shotFired", shotFired); }

}  // namespace hamfall
