/*
 * Closes the arrow shop once the arrow check has run, and fades the button while it is disabled.
 */
#include "ui/ButtonArrowShopBack.h"

#include "engine/Color.h"
#include "engine/Sprite.h"
#include "ui/CommandHooks.h"
#include "ui/CommandPatterns.h"

namespace hamfall {

void ButtonArrowShopBack::OnButtonPress() {
    if (CommandPatterns::QuestionUp()) return;
    // The check comes while the shop is still open; with no hook set, the panel just closes.
    if (const auto& check = CommandHooks::Current().checkArrowAmounts) check(GetGameObject());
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
    // Starting from the current colour keeps the tint.
    engine::Color c = sprite->GetColor();
    c.a = alpha;
    sprite->SetColor(c);
}

}  // namespace hamfall
