#pragma once

#include "engine/Handle.h"
#include "ui/PanelsBase.h"

#include <string>

namespace hamfall {

class ButtonOK;
class GenericRadioGroup;

/// A one-page help panel shown at a day start when something new comes into play; OK closes
/// it. The one about the second arrow kind then points a hand at that kind's button. With a
/// control-mode group (the help after the gun practice) OK also takes and stores the mode.
class HelpPanel : public PanelsBase {
public:
    /// The help panel about the second arrow kind, which points at its button when closed.
    static constexpr const char* kDoubleArrowHelp = "help_double_arrow";

    /// The close button.
    engine::Handle<ButtonOK> okButton;
    /// The panel's id ("help_double_arrow" …), set by its template.
    std::string helpId;
    /// A choice of the gun's control mode, or none.
    engine::Handle<GenericRadioGroup> ctrlRadioGroup;

    /// The OK button's action: takes the control mode when there is a choice, points at the
    /// second arrow button after the double-arrow help, then closes the panel.
    void Dismiss();

    void Awake() override;
    void ReportFields(engine::Fields& f) const override;
};

}  // namespace hamfall
