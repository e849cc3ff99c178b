#pragma once

#include "engine/Component.h"
#include "engine/TextLabel.h"
#include "engine/Vector3.h"

#include <string>

namespace engine {
class GameObject;
}

namespace hamfall {

/// A short note beside a control that cannot be used now, saying why, with the refusal sound.
/// It lives as the control's child "DeniedNote" for a moment of real time (so it also shows
/// while the game is paused); another refusal on the same control replaces it instead of
/// piling notes up.
class DeniedNote : public engine::Component {
public:
    /// Real seconds a note stays.
    static constexpr float kShowTime = 1.8f;
    /// The refusal sound.
    static constexpr const char* kSound = "BUTTON_DENIED";
    /// The note object's name under its control.
    static constexpr const char* kObjectName = "DeniedNote";
    /// Line height of the note in the control's own units.
    static constexpr float kTextSize = 54;

    /// Plays the refusal sound and, when `text` is not empty, shows it at `offset` from the
    /// control (in the control's own space). Returns the note, or nullptr when there is no text.
    /// `anchor` places the text block against that point (lower left: it runs to the right).
    static DeniedNote* Show(engine::GameObject& control, const std::string& text, engine::Vector3 offset,
                            engine::TextAnchor anchor = engine::TextAnchor::MiddleCenter);
    /// The control's note on screen, or nullptr.
    static DeniedNote* Of(const engine::GameObject& control);

    /// Real seconds left.
    float timeLeft = kShowTime;

    void Update() override;
    void ReportFields(engine::Fields& f) const override;
};

}  // namespace hamfall
