#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"

namespace engine {
class Collider;
class GameObject;
}  // namespace engine

namespace hamfall {

class GameManager;
class Spawn;

/// The trigger volume above the top of the view. Whatever reaches it has left the game: the
/// whole unit it belongs to is removed, and a boss ship that gets this far has escaped with
/// every treasure.
class TopTrigger : public engine::Component {
public:
    /// The day script and the game manager, taken when it starts.
    engine::Handle<Spawn> Spawner;
    engine::Handle<GameManager> Manager;

    /// Takes the day script and the game manager.
    void Start() override;
    /// A boss balloon or boss formation arriving in the boss fight steals all treasures; the
    /// topmost ancestor of what arrived is destroyed.
    void OnTriggerEnter(engine::Collider& other) override;
    void ReportFields(engine::Fields& f) const override;

    /// The unit `o` belongs to: its topmost ancestor (`o` itself without a parent), but never
    /// above a scene anchor ("Anchor_…") or the root `trigger` hangs under; nullptr when that
    /// unit is already going, lives across scene loads or is an anchor.
    static engine::GameObject* UnitOf(engine::GameObject& o, engine::GameObject& trigger);
};

}  // namespace hamfall
