#pragma once

#include "engine/Component.h"
#include "engine/Vector3.h"

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <string>

namespace engine {
class GameObject;
}

namespace hamfall {

/// A player that plays by itself through the same touches a person makes: it leaves the intro,
/// starts or continues a game from the menu, answers the day's panels, and in a day aims at the
/// balloon most likely to get away (leading it for the arrow's flight), fires, and now and then
/// changes the arrow kind. It lives across scene loads; `--autoplay` makes one, and the menu can
/// use it as an attract mode.
class AutoPlayer : public engine::Component {
public:
    /// Seconds of real time between two decisions (a person's reaction).
    float thinkInterval = 0.12f;
    /// Seconds between shots; a little over the gun's reload.
    float shotInterval = 0.52f;
    /// Length of the pull, enough for the gun's full turn.
    float pullLength = 300;
    /// Arrow speed until one is seen in flight (units per second).
    float arrowSpeed = 2500;

    int shots = 0;
    int taps = 0;
    std::string lastAction;

    /// The one autoplayer, made on first call and kept across scene loads.
    static AutoPlayer* Enable();
    static AutoPlayer* GetInstance();

    void Update() override;
    void OnDestroy() override;
    void ReportFields(engine::Fields& f) const override;

    /// Where to pull to, from `gun`, so that an arrow flies from `gun` towards `target`: the gun
    /// turns to the pull's angle and shoots away from it (control mode 0), or towards the finger
    /// (control mode 1).
    static engine::Vector3 PullPoint(engine::Vector3 gun, engine::Vector3 target, bool anywhereMode, float pull);
    /// Where a target at `position` moving at `velocity` will be met by an arrow of `speed`
    /// leaving `from` (a few rounds of refinement; the position itself when no meeting is found).
    static engine::Vector3 Lead(engine::Vector3 from, engine::Vector3 position, engine::Vector3 velocity, float speed);
    /// The arrow kind for a target of `targetHP` with `neighbours` balloons close by, from the
    /// arrows owned per kind (-1 or 0: none) and the kind loaded now.
    static int KindFor(const std::array<int, 5>& ammo, int current, int targetHP, int neighbours);

private:
    struct Step {
        int frames = 1;  // frames to wait before this step
        enum class Phase { DOWN, MOVE, UP } phase = Phase::DOWN;
        engine::Vector3 at;
    };

    /// Taps the active object named `name` (or its copy) if it takes touches; true when tapped.
    bool TapObject(const std::string& name);
    void Tap(engine::Vector3 at);
    bool HandlePanels();
    bool HandleMenus();
    bool PlayTheDay();
    engine::GameObject* ChooseTarget(engine::Vector3& velocity);
    void RunGesture();

    std::deque<Step> gesture;
    int waitFrames = 0;
    float nextThink = 0;
    float nextShot = 0;
    std::map<std::uint64_t, engine::Vector3> lastSeen;
    float lastSeenTime = 0;
    float observedSpeed = 0;
};

}  // namespace hamfall
