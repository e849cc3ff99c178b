#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Vector3.h"
#include "game/ArrowTypes.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace hamfall {

class GameManager;

/// The pickup hanging under its balloon. Once the balloon has burst and the pickup falls fast,
/// it leaves its carrier and, in the play states that allow it, flies to where its goods go —
/// the arrow kind's button, the gun, or the slot of a treasure won back — and delivers them.
class Addon : public engine::Component {
public:
    /// The magic kinds of `addonType`.
    static constexpr int kLaserGuide = 0;
    static constexpr int kLife = 1;
    static constexpr int kCoins = 2;
    static constexpr int kNone = -1;

    /// Arrows, coins or 1 for a life or a laser guide.
    int amount = 5;
    ArrowTypes arrowType = ArrowTypes::normal;
    bool isMagic = false;
    /// The magic kind: 0 laser guide, 1 life, 2 coins, −1 none.
    int addonType = kNone;
    /// The scene object "ArrowButtonContainer", found when it starts.
    engine::Handle<engine::GameObject> target;
    engine::Handle<GameManager> Manager;
    /// It has left its carrier.
    bool released = false;

    // Settings of the template (content/pickups.json).
    /// Falling faster than this (units per second) means the balloon is gone.
    float releaseSpeed = 800;
    /// Depth of a released pickup, in front of the enemies.
    float releaseDepth = -160;
    /// Depth the flight ends at, in front of the buttons.
    float flightDepth = -285;
    /// Flight speed in units per second.
    float flightSpeed = 1600;
    /// Seconds of laser guide a laser pickup gives.
    float laserSeconds = 30;

    /// Finds "ArrowButtonContainer" and the game manager.
    void Start() override;
    /// Watches for the fall that sets it free.
    void FixedUpdate() override;
    void ReportFields(engine::Fields& f) const override;

    /// Sets `amount`, `arrowType`, `addonType` and `isMagic`.
    void SetUpAddon(int amnt, int arrType, int addnType, bool magic);
    /// Leaves the carrier and, in the play states that allow it, flies to the goods' place.
    void Release();
    /// Delivers the goods (only in the play states that allow it), then the pickup goes.
    void HarvestTheGoods();

    /// Whether pickups fly and deliver in this play state.
    static bool IsDeliveryState(int playState);
    /// Seconds of a flight from `from` to `to` at `speed` (0 for a speed of 0 or less).
    static float FlightTime(const engine::Vector3& from, const engine::Vector3& to, float speed);

private:
    /// A treasure was given back at release; the display is refreshed on delivery.
    bool treasureReturned = false;
    bool harvested = false;
    /// Where the flight goes; false when there is nowhere to go.
    bool FindDestination(engine::Vector3& out);
};

}  // namespace hamfall
