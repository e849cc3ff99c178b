#pragma once

#include "ui/GenericButton.h"

namespace hamfall {

/// The "yes" of a question: gives the answer 1 to the panel manager, which hides the question. A GenericButton, so
/// code that listens to its `onClick` or finds it as one keeps working.
class ConfirmYes : public GenericButton {
public:
    /// Answers 1 (yes).
    void OnButtonPress() override;
};

}  // namespace hamfall
