#pragma once

#include "engine/Routine.h"
#include "ui/BasicButton.h"

namespace hamfall {

/// The day summary's next button: pays the day (`callbackFn`) and goes on to the next day, after an interstitial
/// when one is ready.
class ButtonNext : public BasicButton {
public:
    /// Pays the day, closes the summary into TRANSITION and starts the next day.
    void Next();

    /// Goes on to the next day (after an interstitial when ads are ready); ignored while a question is up.
    void OnButtonPress() override;

private:
    engine::Routine NextRoutine();
};

}  // namespace hamfall
