#pragma once

#include "engine/Handle.h"
#include "ui/PanelsBase.h"

namespace engine {
class GameObject;
class ParticleSystem;
class Template;
class TextLabel;
}  // namespace engine

namespace hamfall {

/// The panel of a lost day: says why it was lost and puts the day back to its restart point at
/// once, so whether the player restarts or leaves for the menu, the day's start is what stays.
class GameOverPanel : public PanelsBase {
public:
    static constexpr const char* kAllTreasuresStolen =
        "All treasures are stolen!\nTry it again,\nyou can do it better!";
    static constexpr const char* kShipEscaped = "Don't let the ship to escape!";

    engine::Handle<engine::GameObject> homeButton;
    engine::Handle<engine::GameObject> restartButton;
    /// The reason.
    engine::Handle<engine::TextLabel> label;
    engine::Handle<engine::TextLabel> coinLabel;
    int counterValue = 0;
    /// Stars to play behind the panel (a setting; none by default).
    const engine::Template* particleEffect = nullptr;
    engine::Handle<engine::GameObject> cStars;
    engine::Handle<engine::ParticleSystem> fallingStars;
    float _timeAtCurrentFrame = 0;
    float _timeAtLastFrame = 0;
    float deltaTime = 0;

    /// The reason shown for a loss with `stolenTreasures` stolen.
    static const char* ReasonFor(int stolenTreasures);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void ReportFields(engine::Fields& f) const override;
};

}  // namespace hamfall
