#include "ui/ButtonRestartNextDay.h"

#include "ui/CommandPatterns.h"

namespace hamfall {

namespace {

// Playing a won day again is not a restart of a day that went wrong: not counted.
void PlayAgain() { CommandPatterns::RestartTheDay(true, false); }

}  // namespace

void ButtonRestartNextDay::OnButtonPress() {
    if (CommandPatterns::QuestionUp() || !CommandPatterns::Claim(*this)) return;
    buttonEnabled = false;
    StartCoroutine(CommandPatterns::ActionWithConfirm(
        engine::Handle<BasicButton>(this), {CommandPatterns::kRestartQuestion, 0, true}, nullptr, PlayAgain));
}

}  // namespace hamfall
