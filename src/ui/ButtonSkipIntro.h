#pragma once

#include "engine/Event.h"
#include "ui/BasicButton.h"

namespace hamfall {

/// Skips the intro: it counts as seen, its music fades and the menu is wiped in.
class ButtonSkipIntro : public BasicButton {
public:
    /// Reports the intro as seen (when "Intro" has an IntroScript), fades "INTROMUSIC" out and
    /// loads "_menu".
    void OnButtonPress() override;
    /// Stops taking presses once the intro's ending has begun.
    void Awake() override;

private:
    engine::Subscription ending;
};

}  // namespace hamfall
