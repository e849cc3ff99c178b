#include "ui/ButtonRestartGameOver.h"

#include "engine/Fields.h"
#include "ui/CommandPatterns.h"

namespace hamfall {

void ButtonRestartGameOver::OnButtonPress() {
    // The button stays enabled until the ad is over; one restart is enough.
    if (CommandPatterns::QuestionUp() || restarting || !CommandPatterns::Claim(*this)) return;
    restarting = true;
    StartCoroutine(ActionWithAd());
}

engine::Routine ButtonRestartGameOver::ActionWithAd() {
    co_await engine::NextFrame();
    co_await CommandPatterns::Interstitial();
    buttonEnabled = false;
    CommandPatterns::RestartTheDay(false, true);
    restarting = false;
}

void ButtonRestartGameOver::ReportFields(engine::Fields& f) const {
    BasicButton::ReportFields(f);
    f("restarting", restarting);
}

}  // namespace hamfall
