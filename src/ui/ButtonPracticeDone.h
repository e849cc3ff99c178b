#pragma once

#include "engine/Event.h"
#include "engine/Routine.h"
#include "ui/BasicButton.h"

namespace hamfall {

/// The practice's ready button: ends the gun or the dragon practice, sets its flag and starts the real day (after
/// the control-mode help for the gun).
class ButtonPracticeDone : public BasicButton {
public:
    /// The dragon's flies when the real day begins.
    static constexpr int kFliesAfterPractice = 8;
    /// The flags of the two practices, set once each is done.
    static constexpr const char* kGunPracticeFlag = "gun_practice";
    static constexpr const char* kFluffyPracticeFlag = "fluffy_practice";
    /// The control-mode help shown after the gun practice.
    static constexpr const char* kControlHelpPanel = "practice_gun_ctrl";

    /// The gun practice was ended with this button, at this real time (seconds since start-up).
    static engine::Event<float>& GunPracticeEnded();

    /// Ends the practice and starts the day; ignored while a panel is up.
    void OnButtonPress() override;

private:
    engine::Routine ActionWithAd();
};

}  // namespace hamfall
