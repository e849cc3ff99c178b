#pragma once

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Input.h"
#include "engine/Vector3.h"

#include <string>

namespace engine {
class GameObject;
class Sprite;
class TextLabel;
}  // namespace engine

namespace hamfall {

class RadioGroup;

/// One arrow kind's button in the game screen's selector, with its ammunition count. A touch
/// beginning on it (through the TouchManager) selects its kind when that kind has arrows.
class Radio : public engine::Component {
public:
    std::string radioNormal;
    std::string radioSelected;
    std::string radioDisabled;
    std::string upgradedNormal;
    std::string upgradedSelected;
    bool disabled = true;
    engine::Handle<engine::Sprite> baseSprite;
    int normalId = -1;
    int selectedId = -1;
    int disabledId = -1;
    int upgrSelectedId = -1;
    int upgrNormalId = -1;
    engine::Handle<engine::TextLabel> label;
    int groupIndex = 0;
    bool selected = false;
    int fingerId = -1;
    engine::Handle<RadioGroup> containerScript;
    /// A pointing hand placed on this radio; removed by the next touch on it.
    engine::Handle<engine::GameObject> handSprite;

    /// Counts below this are drawn in red.
    static constexpr int kLowAmmo = 6;
    static constexpr engine::Color kLowAmmoColor{1, 0.2f, 0.2f, 1};
    /// What a tap on a kind not yet owned, or on one without arrows, says above the button.
    static constexpr const char* kLockedNote = "Not yet!\nFind it in the shop";
    static constexpr const char* kEmptyNote = "No arrows left!\nBuy more in the shop";
    static constexpr engine::Vector3 kNoteOffset{-60, 70, -20};

    void SetGroupIndex(int i) { groupIndex = i; }
    /// Sets the label's text.
    void SetLabel(const std::string& text);
    /// Shows an ammunition count, red when low.
    void SetLabel(int count);
    /// Sets the label's colour.
    void LabelColor(const engine::Color& color);
    void Select();
    void Deselect();
    void Disable();
    void Enable();
    bool IsSelected() const { return selected; }
    /// Attaches a pointing hand.
    void SetHand(engine::GameObject* hand);
    /// The world position.
    engine::Vector3 GetPosition() const;
    /// From now on shows the upgraded images.
    void SetUpgrade();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void ReportFields(engine::Fields& f) const override;

private:
    bool registered = false;
    void OnPress(const engine::Touch& touch);
};

}  // namespace hamfall
