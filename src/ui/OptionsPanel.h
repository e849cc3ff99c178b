#pragma once

#include "engine/Handle.h"
#include "ui/PanelsBase.h"

namespace hamfall {

class BasicSwitch;
class ButtonOK;
class GenericRadioGroup;
class GenericSlider;

/// The options: music and effects volume, the gun's control mode and the blood switch. The
/// music follows its knob at once, the effects volume is taken (with a click to hear it) when
/// the finger lifts, blood changes at once; OK stores everything and closes.
class OptionsPanel : public PanelsBase {
public:
    /// The sliders, the control-mode group (index 0 and 1 are the gun's two modes), the blood
    /// switch (a ViolenceSwitch) and the OK button, set by the template.
    engine::Handle<GenericSlider> musicSlider;
    engine::Handle<GenericSlider> sfxSlider;
    engine::Handle<GenericRadioGroup> ctrlRadioGroup;
    engine::Handle<BasicSwitch> bloodSwitch;
    /// The ads between screens, on or off (the player's choice, kept at once).
    engine::Handle<BasicSwitch> adBreaksSwitch;
    engine::Handle<ButtonOK> okButton;

    /// The OK button's action: applies and stores every option, then closes the panel.
    void SaveOptions();

    /// Makes control mode `index` (0 or 1) the game's and the gun's, when there is a gun on
    /// "GunHandle"; not stored until the next save.
    static void ApplyControlMode(int index);
    /// The selected index a control-mode group starts at: the game's current mode.
    static int CurrentControlIndex();

    void Awake() override;
    void ReportFields(engine::Fields& f) const override;

private:
    void UpdateMusicVolume(float v, bool updating);
    void UpdateSfxVolume(float v, bool updating);
    void SetViolence(int wannaseesomeblood);
};

}  // namespace hamfall
