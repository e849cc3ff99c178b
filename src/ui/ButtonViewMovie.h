#pragma once

#include "ui/BasicButton.h"

namespace hamfall {

/// The menu's button that plays the intro again.
class ButtonViewMovie : public BasicButton {
public:
    /// Fades "MENUMUSIC" out and loads "_cartoon"; ignored while a panel is up.
    void OnButtonPress() override;

    static constexpr float kMusicFade = 0.8f;
};

}  // namespace hamfall
