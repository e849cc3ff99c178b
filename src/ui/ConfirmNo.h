#pragma once

#include "ui/GenericButton.h"

namespace hamfall {

/// The "no" of a question: gives the answer 0 to the panel manager, which hides the question. A GenericButton, so
/// code that listens to its `onClick` or finds it as one keeps working.
class ConfirmNo : public GenericButton {
public:
    /// Answers 0 (no).
    void OnButtonPress() override;
};

}  // namespace hamfall
