#pragma once

#include "engine/Routine.h"
#include "ui/BasicButton.h"

namespace hamfall {

/// The game-over panel's restart: no question, as the day was already put back to its start.
class ButtonRestartGameOver : public BasicButton {
public:
    /// The restart is under way (waiting for its interstitial).
    bool restarting = false;

    void ReportFields(engine::Fields& f) const override;

    /// After any interstitial, restarts the day (counted); ignored while a question is up or a restart is under
    /// way.
    void OnButtonPress() override;

private:
    engine::Routine ActionWithAd();
};

}  // namespace hamfall
