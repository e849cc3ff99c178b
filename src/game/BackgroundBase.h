#pragma once

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Vector3.h"

#include <vector>

namespace engine {
class GameObject;
class Sprite;
}  // namespace engine

namespace hamfall {

class Tween;

/// A world behind the play: over the length of a day its sun moves from `sunStartPos` to
/// `sunDestPost` and its sprites are tinted from `startColor` towards the dusk colour
/// `destinationColor`. Without high quality its child "ExtraFX" is removed when it is made.
class BackgroundBase : public engine::Component {
public:
    engine::Handle<engine::GameObject> theSun;
    /// The sun's local positions at the start and the end of the day.
    engine::Vector3 sunStartPos;
    engine::Vector3 sunDestPost;
    std::vector<engine::Handle<engine::Sprite>> spritesToBeTinted;
    engine::Color startColor = engine::Color::White();
    engine::Color destinationColor = engine::Color::White();
    /// The tint applied last.
    engine::Color currentColor = engine::Color::White();
    /// The sun's tween (the sun's own when not set) and the tween that drives the dusk (this
    /// object's own when not set).
    engine::Handle<Tween> sunTween;
    engine::Handle<Tween> duskTween;
    engine::Handle<engine::Sprite> sunSprite;

    /// Starts the day's sky: the sun from its start and the tint from `startColor` to
    /// `destinationColor`, both over the day length in game time.
    void StartTweening();
    /// Tints every sprite of `spritesToBeTinted` with the colour's red, green and blue; each
    /// keeps its own alpha.
    void ChangeColor(engine::Color color);
    /// Every tinted sprite back to white (keeping its alpha), and the running dusk stopped, so
    /// the sky stays clear until the next `StartTweening`.
    void ResetColors();

    void Awake() override;
    void ReportFields(engine::Fields& f) const override;

private:
    Tween* SunTween();
    Tween* DuskTween();
};

}  // namespace hamfall
