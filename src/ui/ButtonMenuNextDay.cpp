#include "ui/ButtonMenuNextDay.h"

#include "game/GameManager.h"
#include "ui/CommandPatterns.h"

namespace hamfall {

namespace {

// The day counts as done: score plus the day's score, the next day, arrows and progress saved.
void LeaveFinishedDay() {
    if (GameManager* gm = CommandPatterns::BeginBackToMenu(true)) gm->LeaveFinishedDayForMenu();
}

}  // namespace

void ButtonMenuNextDay::OnButtonPress() {
    if (CommandPatterns::QuestionUp() || !CommandPatterns::Claim(*this)) return;
    buttonEnabled = false;
    engine::Handle<ButtonMenuNextDay> self(this);
    // The summary's callback pays the day's coins, before the ad and before anything is saved.
    auto payTheDay = [self] {
        if (ButtonMenuNextDay* button = self.Get(); button && button->callbackFn) button->callbackFn();
    };
    StartCoroutine(CommandPatterns::ActionWithConfirm(
        engine::Handle<BasicButton>(this), {CommandPatterns::kMainMenuQuestion, 0, true}, payTheDay, LeaveFinishedDay));
}

}  // namespace hamfall
