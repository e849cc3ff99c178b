#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Input.h"
#include "game/GameState.h"

#include <functional>
#include <string>

namespace engine {
class Collider;
class GameObject;
class Sprite;
}  // namespace engine

namespace hamfall {

/// A sprite that clicks: the press (a touch beginning on it, handed over by the TouchManager)
/// shows the pressed image, and the click happens when the finger lifts still over the
/// button. The base of every command button.
class BasicButton : public engine::Component {
public:
    std::string imageNormal;
    std::string imageSelected;
    bool buttonEnabled = true;
    /// Ignores presses while the game is PAUSED.
    bool standaloneButton = false;
    engine::Handle<engine::Sprite> baseSprite;
    int normalId = -1;
    int selectedId = -1;
    std::function<void()> callbackFn;
    /// Runs when a touch begins on the button while it takes no presses (`buttonEnabled` off),
    /// so a held-back button can say why; none by default.
    std::function<void()> refusedFn;
    int fingerId = -1;

    /// Stores an action for subclasses to run.
    void SetCallback(std::function<void()> action) { callbackFn = std::move(action); }
    /// Plays the click sound.
    void ButtonClickSound();
    /// The click action; nothing in the base.
    virtual void OnButtonPress() {}
    /// Clicks the button as a finger lifted over it would (the back key's way in); false when
    /// the button takes no clicks now.
    bool Press();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void ReportFields(engine::Fields& f) const override;

    // Shared by every control.
    /// The game's state; MENU while there is no game manager.
    static GameState CurrentGameState();
    /// The id of `name` in the sprite's collection, -1 for an empty or unknown name.
    static int ImageId(const engine::Sprite* sprite, const std::string& name);
    /// Shows image `id` on the sprite, if there is one.
    static void ShowImage(engine::Sprite* sprite, int id);
    /// The object's collider, or a new box collider of the sprite's size and depth `depth`.
    static engine::Collider* EnsureCollider(engine::GameObject& object, float depth);

protected:
    /// Whether this button holds the registration under its name (a duplicate name does not).
    bool registered = false;

    /// A touch has begun on the button's collider.
    void OnPress(const engine::Touch& touch);
    /// The holding finger lifted; `touch` is its last state while down.
    void OnRelease(const engine::Touch& touch);
};

}  // namespace hamfall
