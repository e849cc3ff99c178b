/*
 * Polls the touch input each frame, rather than registering with the TouchManager, and flips a
 * two-image switch on a lift. Update changes the image and `switched` before it calls
 * OnButtonPress, so overrides read the new state. SetState changes the same two without that call,
 * which suits loading a stored value.
 */
#include "ui/BasicSwitch.h"

#include "combat/TouchManager.h"
#include "engine/Collider.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Sprite.h"
#include "game/GameAudioManager.h"
#include "ui/BasicButton.h"

namespace hamfall {

void BasicSwitch::Awake() {
    baseSprite = GetGameObject().GetComponent<engine::Sprite>();
    normalId = BasicButton::ImageId(baseSprite.Get(), imageNormal);
    selectedId = BasicButton::ImageId(baseSprite.Get(), imageSelected);
}

// Update's hit test needs this collider, so a subclass that overrides Start has to call this one.
void BasicSwitch::Start() { BasicButton::EnsureCollider(GetGameObject(), 0.2f); }

void BasicSwitch::Update() {
    // Two fingers at once are no switch gesture.
    if (engine::Input::TouchCount() != 1) return;
    const engine::Touch touch = engine::Input::GetTouch(0);
    const bool began = touch.phase == engine::TouchPhase::Began;
    const bool ended = touch.phase == engine::TouchPhase::Ended;
    if (!began && !ended) return;
    if (!TouchManager::HitsCollider(touch.position, GetGameObject().GetComponent<engine::Collider>())) return;
    if (!buttonEnabled || !isInteractive) return;
    if (began) {
        if (GameAudioManager* audio = GameAudioManager::GetInstance()) audio->PlaySound("BUTTONCLICK", false);
        return;
    }
    // Picked from the state before the flip: with `switched` false the switch is turning on, so
    // `selectedId` is shown, the same pairing as in SetState.
    BasicButton::ShowImage(baseSprite.Get(), switched ? normalId : selectedId);
    switched = !switched;
    OnButtonPress();
}

void BasicSwitch::SetState(bool switchedOn) {
    BasicButton::ShowImage(baseSprite.Get(), switchedOn ? selectedId : normalId);
    switched = switchedOn;
}

void BasicSwitch::ReportFields(engine::Fields& f) const {
    f("imageNormal", imageNormal)("imageSelected", imageSelected)("buttonEnabled", buttonEnabled)(
        "isInteractive", isInteractive)("normalId", normalId)("selectedId", selectedId)("switched", switched)(
        "showing", baseSprite ? baseSprite->SpriteId() : -1);
}

}  // namespace hamfall
