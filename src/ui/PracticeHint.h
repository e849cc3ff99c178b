#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "game/PlayState.h"

#include <string>

namespace engine {
class TextLabel;
}

namespace hamfall {

/// The line under the top of the screen that says in words what a practice round asks for: how
/// the gun is worked in the chosen control mode until the first practice shot, then what to
/// shoot; in the dragon practice, how the dragon is fed and set off. Hidden outside the practices.
class PracticeHint : public engine::Component {
public:
    /// The label written; the object's own when not set.
    engine::Handle<engine::TextLabel> label;

    /// What the line says in `state`: `aimAnywhere` is control mode 1 (a finger that began
    /// anywhere aims), `shotFired` a practice arrow has left the gun. Empty: no line.
    static std::string TextFor(PlayState state, bool aimAnywhere, bool shotFired);

    void Start() override;
    void Update() override;
    void ReportFields(engine::Fields& f) const override;

private:
    engine::Subscription fired;
    bool shotFired = false;
};

}  // namespace hamfall
