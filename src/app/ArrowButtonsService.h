#pragma once

#include "game/IArrowButtons.h"

namespace hamfall {

/// The arrow selector for the lower layers: forwards to the live RadioGroup (the one made last
/// for the manager's calls, the one on the given object for the gun's and the pickups').
class ArrowButtonsService final : public IArrowButtons {
public:
    void EnableArrowButton(int kind) override;
    void UpdateArrowLabel(int kind) override;
    bool ClickArrowButton(int kind) override;
    engine::Component* FindSelector(engine::GameObject& container) override;
    void Clicked(engine::Component& selector, int kind) override;
    void UpdateRadioLabel(engine::Component& selector, int kind) override;
    bool ButtonPosition(engine::GameObject& container, int kind, engine::Vector3& out) override;
};

}  // namespace hamfall
