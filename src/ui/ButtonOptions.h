#pragma once

#include "ui/BasicButton.h"

namespace hamfall {

/// Opens the options.
class ButtonOptions : public BasicButton {
public:
    /// Opens "OptionsPanel"; ignored while a question is up.
    void OnButtonPress() override;
};

}  // namespace hamfall
