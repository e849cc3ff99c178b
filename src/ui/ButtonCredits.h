#pragma once

#include "ui/BasicButton.h"

namespace hamfall {

/// Opens the credits.
class ButtonCredits : public BasicButton {
public:
    /// Opens "CreditsPanel"; ignored while a question is up.
    void OnButtonPress() override;
};

}  // namespace hamfall
