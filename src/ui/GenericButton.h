#pragma once

#include "engine/Event.h"
#include "ui/BasicButton.h"

namespace hamfall {

/// A button whose action is whatever listens to `onClick`.
class GenericButton : public BasicButton {
public:
    engine::Event<> onClick;

    /// Raises `onClick`.
    void OnButtonPress() override;
};

}  // namespace hamfall
