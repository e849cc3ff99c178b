/*
 * Sets up a panel that comes in from below and, on OK, carries out what its help was about before
 * it goes. Awake ties the button to Dismiss and gives the current control mode to the radio group;
 * Dismiss reads the group back, saves the choice and removes the panel.
 */
#include "ui/HelpPanel.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "game/GameManager.h"
#include "ui/ButtonOK.h"
#include "ui/GenericRadioGroup.h"
#include "ui/OptionsPanel.h"
#include "ui/PanelManager.h"
#include "ui/Radio.h"
#include "ui/RadioGroup.h"

namespace hamfall {

namespace {

// The second radio of the arrow selector gets a hand; it removes the hand when touched.
void PointAtSecondArrow() {
    // The selector is looked up by name; where there is none, nothing is pointed at and nothing
    // logged.
    engine::GameObject* container = engine::GameObject::Find("ArrowButtonContainer");
    if (!container) return;
    const RadioGroup* group = container->GetComponent<RadioGroup>();
    Radio* second = group && group->Buttons.size() > 1 ? group->Buttons[1].Get() : nullptr;
    if (!second) {
        engine::Log::Warning("HelpPanel: \"ArrowButtonContainer\" has no second arrow button to point at");
        return;
    }
    PanelManager* pm = PanelManager::GetInstance();
    if (!pm) return;
    if (engine::GameObject* hand = pm->InitHand(second->Name(), "TL", {0, 0, -10}, 0)) second->SetHand(hand);
}

}  // namespace

void HelpPanel::Awake() {
    PanelsBase::Awake();
    const float r = PanelManager::SizeRatio();
    // Set after the base class's Awake, so that nothing done there can replace these values. The
    // hidden place is 1100 units below the visible one.
    animSpeed = 0.5f;
    visibleDestPos = {0, 0, -260};
    hiddenDestPos = {0, -1100, -260};
    scaleToVisible = {r, r, 1};
    scaleToHidden = {0.1f, 0.1f, 0.1f};
    if (ButtonOK* ok = okButton.Get()) {
        // The button holds a handle, so a press after the panel is gone does nothing.
        engine::Handle<HelpPanel> self(this);
        ok->SetCallback([self] {
            if (HelpPanel* p = self.Get()) p->Dismiss();
        });
    } else {
        engine::Log::Error("HelpPanel '" + Name() + "' has no OK button");
    }
    // This has to come before the group's Start, which selects `DeafaultIndex`; set later, it
    // would leave another button lit.
    if (GenericRadioGroup* group = ctrlRadioGroup.Get()) group->DeafaultIndex = OptionsPanel::CurrentControlIndex();
}

void HelpPanel::Dismiss() {
    if (const GenericRadioGroup* group = ctrlRadioGroup.Get()) {
        // Stored as the options store it, so the choice outlives the day.
        OptionsPanel::ApplyControlMode(group->GetSelectedIndex());
        if (GameManager* gm = GameManager::GetInstance()) gm->SavePrefs();
    }
    if (helpId == kDoubleArrowHelp) PointAtSecondArrow();
    if (PanelManager* pm = PanelManager::GetInstance()) pm->RemovePanel();
}

void HelpPanel::ReportFields(engine::Fields& f) const {
    f("helpId", helpId)("okButton", okButton)("ctrlRadioGroup", ctrlRadioGroup);
}

}  // namespace hamfall
