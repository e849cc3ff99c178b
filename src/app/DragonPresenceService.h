#pragma once

#include "game/IDragonPresence.h"

namespace hamfall {

/// The dragon for the day set-up: the live Fluffy shows or hides itself; without one the
/// dragon's object is only switched, as the fallback does.
class DragonPresenceService final : public IDragonPresence {
public:
    void ShowDragon(engine::GameObject& cheerleader, bool shown) override;
};

}  // namespace hamfall
