#pragma once

#include "engine/GameObject.h"

namespace hamfall {

/// Shows or hides the dragon as the day set-up decides it. Installed by the application; the
/// fallback only switches the dragon's object (`cheerleader`, the "Cheerleader" of the scene)
/// on or off.
class IDragonPresence {
public:
    struct Fallback;
    virtual ~IDragonPresence() = default;

    virtual void ShowDragon(engine::GameObject& cheerleader, bool shown) = 0;
};

struct IDragonPresence::Fallback final : IDragonPresence {
    void ShowDragon(engine::GameObject& cheerleader, bool shown) override { cheerleader.SetActive(shown); }
};

}  // namespace hamfall
