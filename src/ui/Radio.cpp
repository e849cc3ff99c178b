/*
 * Runs one button of the arrow selector: its images, its label and its touches. Awake finds the
 * sprite, the label and the image numbers, and Start finds the group on the parent and registers a
 * collider under the object's name. A touch does not select the radio directly but goes through
 * the group, which calls back Select and Deselect. The flags disabled and selected decide which
 * image is shown.
 */
#include "ui/Radio.h"

#include "combat/TouchManager.h"
#include "engine/BoxCollider.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/TextLabel.h"
#include "game/GameManager.h"
#include "ui/BasicButton.h"
#include "ui/DeniedNote.h"
#include "ui/RadioGroup.h"
#include "util/View.h"

namespace hamfall {

void Radio::Awake() {
    handSprite.Reset();
    baseSprite = GetGameObject().GetComponent<engine::Sprite>();
    const engine::Sprite* sprite = baseSprite.Get();
    normalId = BasicButton::ImageId(sprite, radioNormal);
    selectedId = BasicButton::ImageId(sprite, radioSelected);
    disabledId = BasicButton::ImageId(sprite, radioDisabled);
    upgrNormalId = BasicButton::ImageId(sprite, upgradedNormal);
    upgrSelectedId = BasicButton::ImageId(sprite, upgradedSelected);
    label = GetGameObject().GetComponentInChildren<engine::TextLabel>(true);
    // An image number of -1 stands for no disabled image, and the sprite then keeps what it shows.
    if (disabled && disabledId != -1) BasicButton::ShowImage(baseSprite.Get(), disabledId);
    fingerId = -1;
}

void Radio::Start() {
    if (engine::Transform* parent = GetTransform().Parent())
        containerScript = parent->GetGameObject().GetComponent<RadioGroup>();
    // A collider already on the object is kept, so a button can bring its own touch area; the box
    // is only the fallback.
    engine::Collider* collider = GetGameObject().GetComponent<engine::Collider>();
    if (!collider) {
        auto* box = GetGameObject().AddComponent<engine::BoxCollider>();
        box->SetSize({117, 87.5f, 8});
        collider = box;
    }
    // The touch manager keeps this callback, so it holds a handle that turns null once the radio
    // is gone.
    engine::Handle<Radio> self(this);
    registered = TouchManager::Create()->RegisterCollider(Name(), collider, [self](const engine::Touch& touch) {
        if (Radio* radio = self.Get()) radio->OnPress(touch);
    });
    if (!registered)
        engine::Log::Warning("Radio '" + Name() + "' shares its name with another control and takes no touches");
}

void Radio::OnPress(const engine::Touch& /*touch*/) {
    // The count is -1 without a manager or when groupIndex lies outside the ammunition list, so
    // the list is not read out of bounds.
    const GameManager* manager = GameManager::GetInstance();
    const int count = manager && groupIndex >= 0 && groupIndex < static_cast<int>(manager->GetAmmunition().size())
                          ? manager->GetAmmunition()[groupIndex]
                          : -1;
    const bool hasAmmo = count > 0;
    const bool paused = manager && manager->GetState() == GameState::PAUSED;
    // While the game is paused neither branch runs: the touch selects nothing and shows no note,
    // but it still removes the hand below.
    if (!disabled && hasAmmo && !paused) {
        if (RadioGroup* group = containerScript.Get()) group->Clicked(groupIndex);
    } else if (!paused) {
        // A kind that cannot be chosen says why instead of ignoring the finger. The note runs
        // away from the nearer side of the screen, so that it never runs off it: to the right
        // from the button's left edge, or to the left from its right edge.
        const bool rightSide = GetTransform().Position().x > View::kWidth / 2;
        // Only x is mirrored: the offset (-60, 70, -20) becomes (60, 70, -20) on the right half of
        // the screen.
        const engine::Vector3 offset =
            rightSide ? engine::Vector3{-kNoteOffset.x, kNoteOffset.y, kNoteOffset.z} : kNoteOffset;
        // A disabled kind or a negative count gets the locked note; an enabled kind with exactly 0
        // arrows gets the empty one.
        DeniedNote::Show(GetGameObject(), disabled || count < 0 ? kLockedNote : kEmptyNote, offset,
                         rightSide ? engine::TextAnchor::LowerRight : engine::TextAnchor::LowerLeft);
    }
    // The hand has shown the way once the radio is touched, whatever came of it.
    if (engine::GameObject* hand = handSprite.Get()) engine::Destroy(hand);
    handSprite.Reset();
}

void Radio::Select() {
    if (disabled || selected) return;
    selected = true;
    BasicButton::ShowImage(baseSprite.Get(), selectedId);
}

void Radio::Deselect() {
    if (disabled || !selected) return;
    selected = false;
    BasicButton::ShowImage(baseSprite.Get(), normalId);
}

// Leaves selected as it was; from here on Select and Deselect do nothing until the radio is
// enabled.
void Radio::Disable() {
    disabled = true;
    BasicButton::ShowImage(baseSprite.Get(), disabledId);
}

void Radio::Enable() {
    if (selected) return;
    disabled = false;
    BasicButton::ShowImage(baseSprite.Get(), normalId);
}

void Radio::SetLabel(const std::string& text) {
    if (engine::TextLabel* text_ = label.Get()) {
        text_->SetText(text);
        text_->Commit();
    }
}

// Sets text and colour together, so a count of 5 turns red and 6 goes back to white. This
// overrides a colour set earlier through LabelColor.
void Radio::SetLabel(int count) {
    if (engine::TextLabel* text = label.Get()) {
        text->SetText(std::to_string(count));
        text->SetColor(count < kLowAmmo ? kLowAmmoColor : engine::Color::White());
        text->Commit();
    }
}

void Radio::LabelColor(const engine::Color& color) {
    if (engine::TextLabel* text = label.Get()) {
        text->SetColor(color);
        text->Commit();
    }
}

void Radio::SetHand(engine::GameObject* hand) { handSprite = hand; }

engine::Vector3 Radio::GetPosition() const { return GetTransform().Position(); }

// Replaces the image numbers themselves, so later calls to Select, Deselect and Enable show the
// upgraded images too. A disabled radio keeps its disabled image until it is enabled.
void Radio::SetUpgrade() {
    normalId = upgrNormalId;
    selectedId = upgrSelectedId;
    if (!disabled) BasicButton::ShowImage(baseSprite.Get(), selected ? selectedId : normalId);
}

void Radio::OnDestroy() {
    // If registration failed, the name belongs to another control, and unregistering it would take
    // away that control's touches.
    if (TouchManager* tracker = TouchManager::GetInstance(); tracker && registered) tracker->UnregisterCollider(Name());
}

void Radio::ReportFields(engine::Fields& f) const {
    f("disabled", disabled)("normalId", normalId)("selectedId", selectedId)("disabledId", disabledId)(
        "upgrSelectedId", upgrSelectedId)("upgrNormalId", upgrNormalId)("groupIndex", groupIndex)("selected", selected)(
        "fingerId", fingerId)("label", label ? label->Text() : std::string())(
        "showing", baseSprite ? baseSprite->SpriteId() : -1)("handSprite", handSprite);
}

}  // namespace hamfall
