#pragma once

#include "engine/Component.h"
#include "engine/Routine.h"

#include <string>

namespace hamfall {

/// Esc on a desktop and the back key on a phone. In a day it is the pause button, and with the
/// pause panel up it resumes; in the main menu it is the back button of the level shown, and on
/// the first level it asks before quitting. With a question up it answers no; with another panel
/// up it is the button that closes it (the shop's back, the achievements' close, else OK).
class BackKey : public engine::Component {
public:
    enum class Where { DAY, MENU };

    Where where = Where::DAY;

    void Update() override;
    void ReportFields(engine::Fields& f) const override;

    /// What one press of the key does now.
    void Back();

    /// Whether this frame has a press of Esc or the phone's back key.
    static bool Pressed();
    /// Clicks the active button named `name` as a tap would; false when there is none to click.
    static bool PressButton(const std::string& name);

    static constexpr const char* kQuitQuestion = "Quit the game?";

private:
    engine::Routine AskToQuit();
    bool asking = false;
};

}  // namespace hamfall
