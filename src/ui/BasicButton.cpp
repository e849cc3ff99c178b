/*
 * Implements the press-and-lift click that command buttons share. Start registers the collider
 * with the TouchManager under the object's name; a touch then reaches OnPress, which notes the
 * finger, hooks its lift and shows the pressed image. OnRelease restores the image and calls Press
 * if the finger is still over the collider. The touch callbacks hold a handle rather than a raw
 * pointer, so one that fires after the button is gone does nothing.
 */
#include "ui/BasicButton.h"

#include "combat/TouchManager.h"
#include "engine/BoxCollider.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SlicedSprite.h"
#include "engine/Sprite.h"
#include "engine/SpriteCollection.h"
#include "game/GameAudioManager.h"
#include "game/GameManager.h"

namespace hamfall {

GameState BasicButton::CurrentGameState() {
    const GameManager* manager = GameManager::GetInstance();
    return manager ? manager->GetState() : GameState::MENU;
}

int BasicButton::ImageId(const engine::Sprite* sprite, const std::string& name) {
    if (!sprite || name.empty() || !sprite->Collection()) return -1;
    return sprite->Collection()->GetSpriteIdByName(name);
}

void BasicButton::ShowImage(engine::Sprite* sprite, int id) {
    if (sprite) sprite->SetSpriteId(id);
}

// An existing collider is returned as it is, whatever `depth` says. Otherwise a sliced sprite is
// measured by its dimensions and a plain one by its size; an object with neither gets a box of 100
// by 100.
engine::Collider* BasicButton::EnsureCollider(engine::GameObject& object, float depth) {
    if (auto* collider = object.GetComponent<engine::Collider>()) return collider;
    engine::Vector2 size{100, 100};
    if (auto* sliced = object.GetComponent<engine::SlicedSprite>()) {
        size = sliced->dimensions;
    } else if (auto* sprite = object.GetComponent<engine::Sprite>()) {
        size = sprite->Size();
    }
    auto* box = object.AddComponent<engine::BoxCollider>();
    box->SetSize({size.x, size.y, depth});
    return box;
}

void BasicButton::Awake() {
    baseSprite = GetGameObject().GetComponent<engine::Sprite>();
    normalId = ImageId(baseSprite.Get(), imageNormal);
    selectedId = ImageId(baseSprite.Get(), imageSelected);
}

void BasicButton::Start() {
    engine::Collider* collider = EnsureCollider(GetGameObject(), 0.2f);
    engine::Handle<BasicButton> self(this);
    registered = TouchManager::Create()->RegisterCollider(Name(), collider, [self](const engine::Touch& touch) {
        if (BasicButton* button = self.Get()) button->OnPress(touch);
    });
    if (!registered)
        engine::Log::Warning("Button '" + Name() + "' shares its name with another control and takes no touches");
}

void BasicButton::OnPress(const engine::Touch& touch) {
    const GameState state = CurrentGameState();
    // Tested for touches only: Press does not look at `standaloneButton`, so a click from the back
    // key passes while the game is paused.
    if (standaloneButton && state == GameState::PAUSED) return;
    if (engine::Input::TouchCount() == 0 || state == GameState::TRANSITION) return;
    if (!buttonEnabled) {
        if (refusedFn) refusedFn();
        return;
    }
    // A button answers one finger; a second one landing on it keeps the first.
    if (fingerId == -1) fingerId = touch.fingerId;
    engine::Handle<BasicButton> self(this);
    if (TouchManager* tracker = TouchManager::GetInstance()) {
        // Set for the finger held in `fingerId`, so when a second finger lands, the lift of the
        // first one still decides the click.
        tracker->SetCallbackForTracker(fingerId, [self](const engine::Touch& last) {
            if (BasicButton* button = self.Get()) button->OnRelease(last);
        });
    }
    ShowImage(baseSprite.Get(), selectedId);
}

void BasicButton::OnRelease(const engine::Touch& touch) {
    const bool over = TouchManager::HitsCollider(touch.position, GetGameObject().GetComponent<engine::Collider>());
    // Done before Press, so an action that disables the button still leaves it with the normal
    // image. A button disabled while held keeps the pressed image, and Press then refuses the
    // click.
    if (buttonEnabled) ShowImage(baseSprite.Get(), normalId);
    if (over) Press();
    fingerId = -1;
}

bool BasicButton::Press() {
    // During a transition the click is dropped silently, without running `refusedFn`.
    if (CurrentGameState() == GameState::TRANSITION) return false;
    if (!buttonEnabled) {
        if (refusedFn) refusedFn();
        return false;
    }
    ButtonClickSound();
    OnButtonPress();
    return true;
}

void BasicButton::ButtonClickSound() {
    if (GameAudioManager* audio = GameAudioManager::GetInstance()) audio->PlaySound("BUTTONCLICK", false);
}

void BasicButton::OnDestroy() {
    if (TouchManager* tracker = TouchManager::GetInstance()) {
        // Only its own registration: another control may hold the name.
        if (registered) tracker->UnregisterCollider(Name());
        // A finger may still be down when the button goes, for instance when its panel closes, so
        // its tracking ends here.
        if (fingerId != -1) tracker->StopTracking(fingerId);
    }
}

void BasicButton::ReportFields(engine::Fields& f) const {
    f("imageNormal", imageNormal)("imageSelected", imageSelected)("buttonEnabled", buttonEnabled)(
        "standaloneButton", standaloneButton)("normalId", normalId)("selectedId", selectedId)("fingerId", fingerId)(
        "showing", baseSprite ? baseSprite->SpriteId() : -1);
}

}  // namespace hamfall
