#pragma once

#include "engine/Vector3.h"

namespace engine {
class Component;
class GameObject;
}  // namespace engine

namespace hamfall {

/// The arrow selector (one button per kind) as the lower layers drive it. Installed by the
/// application; without a selector nothing happens and nothing is found.
class IArrowButtons {
public:
    struct Fallback;
    virtual ~IArrowButtons() = default;

    // The selector the game manager drives: the one made last, while it lives.

    /// Enables the button of a kind.
    virtual void EnableArrowButton(int kind) = 0;
    /// Refreshes the count on the button of a kind.
    virtual void UpdateArrowLabel(int kind) = 0;
    /// Clicks the button of a kind, which selects the kind and loads it; false when there is no
    /// such button.
    virtual bool ClickArrowButton(int kind) = 0;

    // The selector on a given object (the gun and the pickups use "ArrowButtonContainer").

    /// The selector component on `container`; nullptr when it has none.
    virtual engine::Component* FindSelector(engine::GameObject& container) = 0;
    /// Clicks the button of a kind on a selector found with FindSelector.
    virtual void Clicked(engine::Component& selector, int kind) = 0;
    /// Refreshes the count on the button of a kind on a selector found with FindSelector.
    virtual void UpdateRadioLabel(engine::Component& selector, int kind) = 0;
    /// The position of the button of a kind on the selector on `container`; false when there is
    /// no such button.
    virtual bool ButtonPosition(engine::GameObject& container, int kind, engine::Vector3& out) = 0;
};

struct IArrowButtons::Fallback final : IArrowButtons {
    void EnableArrowButton(int) override {}
    void UpdateArrowLabel(int) override {}
    bool ClickArrowButton(int) override { return false; }
    engine::Component* FindSelector(engine::GameObject&) override { return nullptr; }
    void Clicked(engine::Component&, int) override {}
    void UpdateRadioLabel(engine::Component&, int) override {}
    bool ButtonPosition(engine::GameObject&, int, engine::Vector3&) override { return false; }
};

}  // namespace hamfall
