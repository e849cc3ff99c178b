#include "ui/ButtonMenu.h"

#include "game/GameManager.h"
#include "ui/CommandPatterns.h"

namespace hamfall {

namespace {

// The running day will be replayed: the manager fades the ambience and the boss sounds, saves
// the arrows of the day's start plus those bought since, and loads the menu.
void LeaveRunningDay() {
    if (GameManager* gm = CommandPatterns::BeginBackToMenu(false)) gm->LeaveRunningDayForMenu();
}

}  // namespace

void ButtonMenu::OnButtonPress() {
    if (CommandPatterns::QuestionUp() || !CommandPatterns::Claim(*this)) return;
    buttonEnabled = false;
    StartCoroutine(CommandPatterns::ActionWithConfirm(
        engine::Handle<BasicButton>(this), {CommandPatterns::kMainMenuQuestion, 240, false}, nullptr, LeaveRunningDay));
}

}  // namespace hamfall
