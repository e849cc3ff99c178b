/*
 * Passes a touch that begins on the button to the radio group on its parent object. Awake()
 * resolves the image ids and Start() finds the group and makes sure of a collider, both of which
 * Update() relies on. Update() does not change `selected` itself; Select() and Deselect() do,
 * together with the image.
 */
#include "ui/GenericRadioButton.h"

#include "combat/TouchManager.h"
#include "engine/Collider.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Sprite.h"
#include "ui/BasicButton.h"
#include "ui/GenericRadioGroup.h"

namespace hamfall {

void GenericRadioButton::Awake() {
    baseSprite = GetGameObject().GetComponent<engine::Sprite>();
    normalId = BasicButton::ImageId(baseSprite.Get(), radioNormal);
    selectedId = BasicButton::ImageId(baseSprite.Get(), radioSelected);
    disabledId = BasicButton::ImageId(baseSprite.Get(), radioDisabled);
    // An id of -1 means there is no such image, and the sprite then keeps the one it has.
    if (disabled && disabledId != -1) BasicButton::ShowImage(baseSprite.Get(), disabledId);
}

void GenericRadioButton::Start() {
    if (engine::Transform* parent = GetTransform().Parent())
        containerScript = parent->GetGameObject().GetComponent<GenericRadioGroup>();
    BasicButton::EnsureCollider(GetGameObject(), 0.2f);
}

void GenericRadioButton::Update() {
    // With two or more fingers down the button does not react, even if one of them has just landed
    // on it.
    if (engine::Input::TouchCount() != 1) return;
    const engine::Touch touch = engine::Input::GetTouch(0);
    if (touch.phase != engine::TouchPhase::Began) return;
    if (!TouchManager::HitsCollider(touch.position, GetGameObject().GetComponent<engine::Collider>())) return;
    if (disabled) return;
    if (GenericRadioGroup* group = containerScript.Get()) group->Clicked(groupIndex);
}

void GenericRadioButton::Select() {
    // A repeated call changes nothing, and a disabled button keeps its image.
    if (disabled || selected) return;
    selected = true;
    BasicButton::ShowImage(baseSprite.Get(), selectedId);
}

void GenericRadioButton::Deselect() {
    if (disabled || !selected) return;
    selected = false;
    BasicButton::ShowImage(baseSprite.Get(), normalId);
}

void GenericRadioButton::Disable() {
    // `selected` keeps its value, and Select() and Deselect() return early while this is set.
    disabled = true;
    BasicButton::ShowImage(baseSprite.Get(), disabledId);
}

engine::Vector3 GenericRadioButton::GetPosition() const { return GetTransform().Position(); }

void GenericRadioButton::ReportFields(engine::Fields& f) const {
    f("disabled", disabled)("normalId", normalId)("selectedId", selectedId)("disabledId", disabledId)(
        "groupIndex", groupIndex)("selected", selected)("showing", baseSprite ? baseSprite->SpriteId() : -1);
}

}  // namespace hamfall
