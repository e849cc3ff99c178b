#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Vector3.h"

#include <vector>

namespace hamfall {

class GameManager;
class Radio;

/// The arrow-type selector: one Radio per arrow kind, indexed by `ArrowTypes`. Selecting one
/// loads its kind into the gun.
class RadioGroup : public engine::Component {
public:
    std::vector<engine::Handle<Radio>> Buttons;
    int currentIndex = 0;
    engine::Handle<GameManager> Manager;

    /// Selects the radio at `index`; a new kind is loaded and announced with a sound.
    void Clicked(int index);
    /// The selected kind.
    int GetSelectedArrowType() const { return currentIndex; }
    /// Shows the current ammunition count of one kind.
    void UpdateRadioLabel(int index);
    /// Shows the upgraded images of every upgraded kind.
    void SetUpgrades();
    /// Enables the button of a kind, if there is one.
    void EnableButton(int index);
    /// Clicks the button of a kind; false when there is no such button.
    bool ClickButton(int index);
    /// The position of the button of a kind; false when there is no such button.
    bool ButtonPosition(int index, engine::Vector3& out) const;

    /// The game's arrow buttons: the group made last, while it lives; nullptr when none does.
    static RadioGroup* GetArrowButtons() { return arrowButtons.Get(); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void ReportFields(engine::Fields& f) const override;

private:
    Radio* At(int index) const;
    static engine::Handle<RadioGroup> arrowButtons;
};

}  // namespace hamfall
