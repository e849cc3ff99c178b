#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Vector3.h"

namespace engine {
class GameObject;
}

namespace hamfall {

class Tween;

/// Moves a sun across the sky over the day and three clouds slowly across it (the scenes'
/// own skies, outside the worlds). Missing objects are skipped.
class TweenHandler : public engine::Component {
public:
    engine::Handle<engine::GameObject> Sun;
    engine::Handle<engine::GameObject> Cloud1;
    engine::Handle<engine::GameObject> Cloud2;
    engine::Handle<engine::GameObject> Cloud3;
    /// The objects' tweens; taken from the objects when not set.
    engine::Handle<Tween> sunTween;
    engine::Handle<Tween> cloudTween1;
    engine::Handle<Tween> cloudTween2;
    engine::Handle<Tween> cloudTween3;
    /// The sun's local and the clouds' world positions at creation.
    engine::Vector3 sunStart;
    engine::Vector3 cloud1Start;
    engine::Vector3 cloud2Start;
    engine::Vector3 cloud3Start;

    static constexpr engine::Vector3 kSunEnd{612, -604, 400};

    /// The sun from its start to its setting point over the day length (then `EndOfDay`), the
    /// clouds from their starts across the sky in 800, 700 and 650 seconds, all in game time.
    void ResetSunAndClouds();
    /// Called when the sun has set; nothing happens then.
    void EndOfDay() {}

    void Awake() override;
    void ReportFields(engine::Fields& f) const override;
};

}  // namespace hamfall
