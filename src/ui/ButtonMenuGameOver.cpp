#include "ui/ButtonMenuGameOver.h"

#include "game/GameManager.h"
#include "ui/CommandPatterns.h"

namespace hamfall {

namespace {

// The day was put back to its start when the panel opened; the arrows and progress are saved
// as they are.
void LeaveLostDay() {
    if (GameManager* gm = CommandPatterns::BeginBackToMenu(true)) gm->LeaveLostDayForMenu();
}

}  // namespace

void ButtonMenuGameOver::OnButtonPress() {
    if (!CommandPatterns::Claim(*this)) return;
    buttonEnabled = false;
    StartCoroutine(CommandPatterns::ActionWithConfirm(
        engine::Handle<BasicButton>(this), {CommandPatterns::kMainMenuQuestion, 0, true}, nullptr, LeaveLostDay));
}

}  // namespace hamfall
