#pragma once

#include "engine/Component.h"

namespace hamfall {

/// A day that loses the focus or goes to the background pauses behind the pause panel, as the
/// pause button would, and stays paused until the player resumes. A loss during a wipe pauses
/// the day as soon as it starts playing, if the game is still away.
class PauseOnFocusLoss : public engine::Component {
public:
    bool pending = false;

    void OnApplicationFocus(bool focused) override;
    void OnApplicationPause(bool paused) override;
    void Update() override;
    void ReportFields(engine::Fields& f) const override;

private:
    void Away(const char* why);
    bool PauseNow();
    /// The log line of the pause to come.
    const char* reason = "";
};

}  // namespace hamfall
