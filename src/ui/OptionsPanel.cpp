/*
 * Connects the option controls to the audio manager, the game manager and the gun. Awake() loads
 * the current volumes and control mode into the controls and attaches callbacks; those callbacks
 * pass changes on while the panel is open. SaveOptions() reads the sliders and the radio group
 * once more, applies them, has the game manager save and takes the panel off the stack. The
 * control mode has no callback here, so it changes only on OK.
 */
#include "ui/OptionsPanel.h"

#include "combat/GunHandler.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "game/GameAudioManager.h"
#include "game/GameManager.h"
#include "ui/BasicSwitch.h"
#include "ui/ButtonOK.h"
#include "ui/GenericRadioGroup.h"
#include "ui/GenericSlider.h"
#include "ui/PanelManager.h"

namespace hamfall {

void OptionsPanel::Awake() {
    PanelsBase::Awake();
    // Set after the base class's Awake(), so these values stand whatever it assigned. The panel
    // moves between y -1100 and 0 while its scale goes between 0.1 and 1.
    animSpeed = 0.5f;
    visibleDestPos = {0, 0, -270};
    hiddenDestPos = {0, -1100, -270};
    scaleToVisible = {1, 1, 1};
    scaleToHidden = {0.1f, 0.1f, 0.1f};

    // The callbacks hold a handle instead of `this`, so one that fires after the panel is gone
    // finds nothing and does nothing.
    engine::Handle<OptionsPanel> self(this);
    if (ButtonOK* ok = okButton.Get()) {
        ok->SetCallback([self] {
            if (OptionsPanel* p = self.Get()) p->SaveOptions();
        });
    } else {
        engine::Log::Error("OptionsPanel '" + Name() + "' has no OK button");
    }
    const GameAudioManager* audio = GameAudioManager::GetInstance();
    if (GenericSlider* music = musicSlider.Get()) {
        // The value goes in before the callback is attached, so loading it cannot come back as a
        // change; for the effects slider that would play the click.
        if (audio) music->SetValue(audio->musicVol);
        music->SetCallback([self](float v, bool updating) {
            if (OptionsPanel* p = self.Get()) p->UpdateMusicVolume(v, updating);
        });
    }
    if (GenericSlider* sfx = sfxSlider.Get()) {
        if (audio) sfx->SetValue(audio->sfxVol);
        sfx->SetCallback([self](float v, bool updating) {
            if (OptionsPanel* p = self.Get()) p->UpdateSfxVolume(v, updating);
        });
    }
    if (BasicSwitch* blood = bloodSwitch.Get()) {
        blood->SetCallback([self](int value) {
            if (OptionsPanel* p = self.Get()) p->SetViolence(value);
        });
    }
    // The group selects it when it starts.
    if (GenericRadioGroup* group = ctrlRadioGroup.Get()) group->DeafaultIndex = CurrentControlIndex();
}

int OptionsPanel::CurrentControlIndex() {
    const GameManager* gm = GameManager::GetInstance();
    return gm && gm->GetControl() ? 1 : 0;
}

void OptionsPanel::UpdateMusicVolume(float v, bool /*updating*/) {
    // Every report, so the music follows the knob while it moves.
    if (GameAudioManager* audio = GameAudioManager::GetInstance()) audio->SetMusicVolume(v);
}

void OptionsPanel::UpdateSfxVolume(float v, bool updating) {
    // A click per frame of the drag would be noise: one click, at the new volume, at the end.
    if (updating) return;
    if (GameAudioManager* audio = GameAudioManager::GetInstance()) {
        audio->SetSfxVolume(v);
        audio->PlaySound("BUTTONCLICK", false);
    }
}

// Takes effect at once, which is why SaveOptions() does not read the blood switch.
void OptionsPanel::SetViolence(int wannaseesomeblood) {
    if (GameManager* gm = GameManager::GetInstance()) gm->SetViolence(wannaseesomeblood);
}

void OptionsPanel::ApplyControlMode(int index) {
    GameManager* gm = GameManager::GetInstance();
    if (!gm) return;
    // Any index other than 0 counts as mode 1. The gun below is given the mode read back from the
    // game manager, so the two agree.
    gm->SetControl(index != 0);
    // In the menu there is no gun; the mode is read from the game when one is made.
    engine::GameObject* handle = engine::GameObject::Find("GunHandle");
    if (!handle) return;
    if (GunHandler* gun = handle->GetComponent<GunHandler>()) gun->SetControlMode(gm->GetControl() ? 1 : 0);
}

void OptionsPanel::SaveOptions() {
    if (GameAudioManager* audio = GameAudioManager::GetInstance()) {
        // Sets the volumes directly instead of through UpdateSfxVolume(), so OK plays no extra
        // click. All values are applied before SavePrefs() is called.
        if (const GenericSlider* music = musicSlider.Get()) audio->SetMusicVolume(music->GetValue());
        if (const GenericSlider* sfx = sfxSlider.Get()) audio->SetSfxVolume(sfx->GetValue());
    }
    if (const GenericRadioGroup* group = ctrlRadioGroup.Get()) ApplyControlMode(group->GetSelectedIndex());
    if (GameManager* gm = GameManager::GetInstance()) {
        gm->SavePrefs();
    } else {
        engine::Log::Warning("OptionsPanel: no game manager; the options are not stored");
    }
    // RemovePanel() takes whatever is on top, so this relies on the options being the topmost
    // panel.
    if (PanelManager* pm = PanelManager::GetInstance()) pm->RemovePanel();
}

void OptionsPanel::ReportFields(engine::Fields& f) const {
    f("musicSlider", musicSlider)("sfxSlider", sfxSlider)("ctrlRadioGroup", ctrlRadioGroup)("bloodSwitch", bloodSwitch)(
        "adBreaksSwitch", adBreaksSwitch)("okButton", okButton);
}

}  // namespace hamfall
