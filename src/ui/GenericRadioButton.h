#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Vector3.h"

#include <string>

namespace engine {
class Sprite;
}

namespace hamfall {

class GenericRadioGroup;

/// One button of a plain radio group. It reads the device's only touch itself and selects
/// itself when that touch begins on it.
class GenericRadioButton : public engine::Component {
public:
    std::string radioNormal;
    std::string radioSelected;
    std::string radioDisabled;
    bool disabled = true;
    engine::Handle<engine::Sprite> baseSprite;
    int normalId = -1;
    int selectedId = -1;
    int disabledId = -1;
    int groupIndex = 0;
    bool selected = false;
    engine::Handle<GenericRadioGroup> containerScript;

    void SetGroupIndex(int i) { groupIndex = i; }
    void Select();
    void Deselect();
    void Disable();
    bool IsSelected() const { return selected; }
    /// The world position.
    engine::Vector3 GetPosition() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void ReportFields(engine::Fields& f) const override;
};

}  // namespace hamfall
