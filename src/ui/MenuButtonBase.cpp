/*
 * Slides and fades a menu button between two local positions, with presses shut off during the
 * move. Showing and hiding each give a tween a move, a colour change if there is a sprite, and a
 * delayed action, all timed by animSpeed; the action then settles buttonEnabled. The static pair
 * starts this on every object with the tag that carries such a button.
 */
#include "ui/MenuButtonBase.h"

#include "engine/Color.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Sprite.h"
#include "util/Tween.h"

namespace hamfall {

void MenuButtonBase::Awake() {
    // The slide always takes the same time, whatever the scene says.
    animSpeed = 0.5f;
    if (engine::GameObject* anchor = engine::GameObject::Find("Anchor_MC"))
        anchorPos = anchor->GetTransform().Position();
    // Cleared here, so a subclass must set it after this has run, as MenuButtonContinue does in
    // Start.
    inactive = false;
    BasicButton::Awake();
}

void MenuButtonBase::ShowButton() {
    buttonEnabled = false;
    GetTransform().SetLocalPosition(hiddenDestPos);
    engine::Color from = engine::Color::White();
    if (engine::Sprite* sprite = baseSprite.Get()) {
        // Only the alpha is zeroed, so the fade runs from the sprite's own tint, transparent, to
        // opaque white.
        from = sprite->GetColor();
        from.a = 0;
        sprite->SetColor(from);
    }
    Tween* tween = Tween::GetTween(this);
    tween->ChangeLocalPosition(hiddenDestPos, visibleDestPos, animSpeed, true);
    if (baseSprite) tween->ChangeColor(from, engine::Color{1, 1, 1, 1}, animSpeed, true);
    engine::Handle<MenuButtonBase> self(this);
    tween->InvokeAction(
        [self] {
            if (MenuButtonBase* button = self.Get()) button->ShowFinished();
        },
        animSpeed, true);
}

// An inactive button slides in with its group but stays disabled.
void MenuButtonBase::ShowFinished() { buttonEnabled = !inactive; }

void MenuButtonBase::HideButton() {
    buttonEnabled = false;
    Tween* tween = Tween::GetTween(this);
    // Starts from wherever the button is now, so hiding it halfway through its entrance causes no
    // jump.
    tween->ChangeLocalPosition(GetTransform().LocalPosition(), hiddenDestPos, animSpeed, true);
    if (engine::Sprite* sprite = baseSprite.Get())
        tween->ChangeColor(sprite->GetColor(), engine::Color{1, 1, 1, 0}, animSpeed, true);
    engine::Handle<MenuButtonBase> self(this);
    tween->InvokeAction(
        [self] {
            if (MenuButtonBase* button = self.Get()) button->HideFinished();
        },
        animSpeed, true);
}

void MenuButtonBase::HideFinished() { buttonEnabled = false; }

void MenuButtonBase::ShowChildren(std::string_view tag) {
    for (engine::GameObject* object : engine::GameObject::FindGameObjectsWithTag(tag))
        if (auto* button = object->GetComponent<MenuButtonBase>()) button->ShowButton();
}

void MenuButtonBase::HideChildren(std::string_view tag) {
    for (engine::GameObject* object : engine::GameObject::FindGameObjectsWithTag(tag))
        if (auto* button = object->GetComponent<MenuButtonBase>()) button->HideButton();
}

void MenuButtonBase::ReportFields(engine::Fields& f) const {
    BasicButton::ReportFields(f);
    f("animSpeed", animSpeed)("visibleDestPos", visibleDestPos)("hiddenDestPos", hiddenDestPos)("anchorPos", anchorPos)(
        "inactive", inactive)("destroyPanel", destroyPanel);
}

}  // namespace hamfall
