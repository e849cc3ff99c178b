#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"

namespace engine {
class Collider;
struct Bounds;
}  // namespace engine

namespace hamfall {

class GameManager;
class Spawn;

/// The trigger volume below the bottom of the view. A treasure that falls into it is saved, a
/// pig scores, a boss ship that falls into it in the boss fight ends the day won; the topmost
/// ancestor of what arrived is destroyed.
class BottomTrigger : public engine::Component {
public:
    /// A treasure fell back and is saved.
    static engine::Event<>& TreasureCollected();
    /// A pig fell out of the view (not after the game is lost).
    static engine::Event<>& PigKilled();

    /// Points for a pig that falls out of the view.
    static constexpr int kPigPoints = 300;
    /// A fallen boss scores this per day played, the current one included.
    static constexpr int kBossPointsPerDay = 500;

    /// The day script and the game manager, taken when it starts.
    engine::Handle<Spawn> Spawner;
    engine::Handle<GameManager> Manager;

    /// Below this height a part has fallen past the trigger without meeting it: something
    /// falling fast enough crosses the volume between two steps.
    static constexpr float kFellPastBelow = -2500;
    /// Seconds of game time between two looks for formations that fell past.
    static constexpr float kFellPastInterval = 0.5f;

    /// Takes the day script and the game manager.
    void Start() override;
    /// Saves a treasure, scores a pig or a fallen boss, then destroys the topmost ancestor.
    void OnTriggerEnter(engine::Collider& other) override;
    /// Now and then takes the formations whose balloons are gone and whose every part fell past
    /// the trigger, as if they had met it: left behind, they would stand in the sky's count of
    /// formations for good (the final battle waits for that count to come to nothing).
    void FixedUpdate() override;
    /// Whether `root` is a formation with no balloon left and every part below kFellPastBelow.
    static bool FellPast(const engine::GameObject& root);
    /// Whether `c`, a solid collider of a falling body, is wholly below the top of `area` (the
    /// trigger's box) and outside its x or depth span, where no fall meets the box. (What fell
    /// through the box between two steps is the business of FellPast.)
    static bool FellBeside(const engine::Collider& c, const engine::Bounds& area);
    void ReportFields(engine::Fields& f) const override;

private:
    /// A unit that arrived: a pig scores, a boss ship that fell ends the day won; then it goes.
    void TakeUnit(engine::GameObject& unit);
    /// Takes, as if they had met the trigger, the falling bodies that FellBeside it: thrown out of
    /// the side of the view they would fall for ever, never removed nor scored.
    void TakeWhatFellBeside();
    float nextLook = 0;
};

}  // namespace hamfall
