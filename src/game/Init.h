#pragma once

#include "engine/Component.h"
#include "engine/Routine.h"

namespace hamfall {

/// The start-up scene's one decision: the intro on the very first launch, the menu on every
/// later one (once the intro was seen or skipped).
class Init : public engine::Component {
public:
    /// Runs StartTheGame.
    void Start() override;

    /// Waits a frame, then until the game manager exists, then loads "_menu" when the flag
    /// "very_first_run" is set, else "_cartoon" (a plain load: there is no wipe to hide yet).
    engine::Routine StartTheGame();

    /// The scene the start-up goes to with the store as it is now.
    static const char* NextScene();
};

}  // namespace hamfall
