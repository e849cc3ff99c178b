#include "ui/ButtonRestart.h"

#include "game/GameManager.h"
#include "ui/CommandPatterns.h"

namespace hamfall {

namespace {

void RemoveTheDaysGarbage() {
    if (GameManager* gm = GameManager::GetInstance()) gm->RemoveGarbage();
}

// Run on a yes; the second argument makes this restart count.
void RestartCounted() { CommandPatterns::RestartTheDay(true, true); }

}  // namespace

void ButtonRestart::OnButtonPress() {
    if (CommandPatterns::QuestionUp() || !CommandPatterns::Claim(*this)) return;
    buttonEnabled = false;
    // The day's leftovers go only on a yes: a no must find the day as it was, pigs and boss
    // included, or it could be neither won nor lost.
    StartCoroutine(CommandPatterns::ActionWithConfirm(engine::Handle<BasicButton>(this),
                                                      {CommandPatterns::kRestartQuestion, 240, false},
                                                      RemoveTheDaysGarbage, RestartCounted));
}

}  // namespace hamfall
