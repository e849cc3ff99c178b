/*
 * Clears the day's leftovers, then asks before restarting. The button goes off before the question
 * starts, so a second tap cannot ask again.
 */
#include "ui/ButtonRestart.h"

#include "game/GameManager.h"
#include "ui/CommandPatterns.h"

namespace hamfall {

namespace {

// Run on a yes; the second argument makes this restart count.
void RestartCounted() { CommandPatterns::RestartTheDay(true, true); }

}  // namespace

void ButtonRestart::OnButtonPress() {
    if (CommandPatterns::QuestionUp()) return;
    buttonEnabled = false;
    // The day's leftovers go whatever the answer.
    if (GameManager* gm = GameManager::GetInstance()) gm->RemoveGarbage();
    StartCoroutine(CommandPatterns::ActionWithConfirm(
        engine::Handle<BasicButton>(this), {CommandPatterns::kRestartQuestion, 240, false}, nullptr, RestartCounted));
}

}  // namespace hamfall
