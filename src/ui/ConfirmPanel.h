#pragma once

#include "engine/Event.h"
#include "engine/Handle.h"
#include "ui/PanelsBase.h"

#include <string>

namespace engine {
class TextLabel;
}

namespace hamfall {

class GenericButton;

/// A yes/no question that rises from below while growing. Its buttons "ConfirmYes" and
/// "ConfirmNo" give the answer (1 or 0) to the panel manager, which hides it.
class ConfirmPanel : public PanelsBase {
public:
    engine::Handle<engine::TextLabel> label;

    void Awake() override;
    void OnDestroy() override;

    /// Sets the question's text, when the panel has a label.
    void SetLabel(const std::string& message);
    /// Moves the panel `xPos` sideways, shown and hidden.
    void SetHorizontalPos(float xPos);

private:
    engine::Handle<GenericButton> yesButton;
    engine::Handle<GenericButton> noButton;
    engine::EventToken yesToken;
    engine::EventToken noToken;
};

}  // namespace hamfall
