/*
 * Closes the arrow shop after telling listeners about the press, and lets the shop hold the button
 * back by disabling and fading it.
 */
#include "ui/ButtonArrowShopBack.h"

#include "engine/Color.h"
#include "engine/Sprite.h"
#include "ui/CommandPatterns.h"

namespace hamfall {

engine::Event<const engine::GameObject&>& ButtonArrowShopBack::Pressed() {
    // One event serves all back buttons, so a listener has to compare the object it is handed with
    // its own.
    static engine::Event<const engine::GameObject&> e;
    return e;
}

void ButtonArrowShopBack::OnButtonPress() {
    if (CommandPatterns::QuestionUp()) return;
    Pressed().Invoke(GetGameObject());
    CommandPatterns::RemovePanel();
}

void ButtonArrowShopBack::DisableButton() {
    buttonEnabled = false;
    SetAlpha(kDisabledAlpha);
}

void ButtonArrowShopBack::EnableButton() {
    buttonEnabled = true;
    SetAlpha(1);
}

void ButtonArrowShopBack::SetAlpha(float alpha) {
    engine::Sprite* sprite = baseSprite.Get();
    if (!sprite) return;
    engine::Color c = sprite->GetColor();
    c.a = alpha;
    sprite->SetColor(c);
}

}  // namespace hamfall
