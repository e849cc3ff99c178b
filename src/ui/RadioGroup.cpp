/*
 * Keeps one choice among the arrow radios and passes it on to the game. Start numbers the radios
 * by their place in Buttons, and that number also indexes the manager's ammunition and upgrade
 * lists. Touches and ClickButton both end in Clicked, which moves the selection, sets the arrow
 * type and plays the sound.
 */
#include "ui/RadioGroup.h"

#include "engine/Fields.h"
#include "game/GameAudioManager.h"
#include "game/GameManager.h"
#include "ui/Radio.h"

namespace hamfall {

engine::Handle<RadioGroup> RadioGroup::arrowButtons;

void RadioGroup::Awake() {
    Manager = GameManager::GetInstance();
    // The game drives the selector made last while it lives.
    arrowButtons = this;
}

void RadioGroup::OnDestroy() {
    // A newer selector may have taken the static handle already, and it must keep it when this one
    // goes.
    if (arrowButtons.Get() == this) arrowButtons.Reset();
}

void RadioGroup::EnableButton(int index) {
    if (Radio* radio = At(index)) radio->Enable();
}

// Checks the index first, because Clicked stores whatever index it is given as the current one.
bool RadioGroup::ClickButton(int index) {
    if (!At(index)) return false;
    Clicked(index);
    return true;
}

bool RadioGroup::ButtonPosition(int index, engine::Vector3& out) const {
    const Radio* radio = At(index);
    if (!radio) return false;
    out = radio->GetPosition();
    return true;
}

// Gives null for an index out of range as well as for an entry whose radio is gone, so callers
// need just one check.
Radio* RadioGroup::At(int index) const {
    if (index < 0 || index >= static_cast<int>(Buttons.size())) return nullptr;
    return Buttons[index].Get();
}

void RadioGroup::Start() {
    if (Buttons.empty()) return;
    const GameManager* manager = Manager.Get();
    for (int i = 0; i < static_cast<int>(Buttons.size()); ++i) {
        Radio* radio = At(i);
        if (!radio) continue;
        radio->SetGroupIndex(i);
        // A kind beyond the end of the ammunition list counts as -1, which disables its radio and
        // blanks the label.
        const int count =
            manager && i < static_cast<int>(manager->GetAmmunition().size()) ? manager->GetAmmunition()[i] : -1;
        if (count == -1) {
            radio->Disable();
            radio->SetLabel(std::string());
        } else {
            radio->SetLabel(count);
        }
    }
    // Comes after the loop because Select ignores a disabled radio: a first kind with count -1
    // stays unselected.
    if (Radio* first = At(0)) first->Select();
    SetUpgrades();
}

void RadioGroup::Clicked(int index) {
    // Deselecting comes first, so a click on the current radio leaves it selected; the other order
    // would end with it deselected.
    if (Radio* current = At(currentIndex)) current->Deselect();
    if (Radio* next = At(index)) next->Select();
    if (index == currentIndex) return;
    currentIndex = index;
    if (GameManager* manager = Manager.Get()) manager->SetArrowType(index);
    if (GameAudioManager* audio = GameAudioManager::GetInstance()) audio->PlaySound("AMMO_CHANGE", false);
}

void RadioGroup::UpdateRadioLabel(int index) {
    const GameManager* manager = Manager.Get();
    Radio* radio = At(index);
    // At has already turned away negative indexes, so only the upper end of the ammunition list is
    // checked here.
    if (!manager || !radio || index >= static_cast<int>(manager->GetAmmunition().size())) return;
    radio->SetLabel(manager->GetAmmunition()[index]);
}

void RadioGroup::SetUpgrades() {
    const GameManager* manager = Manager.Get();
    if (!manager) return;
    // The upgrade list may be longer than Buttons; At gives null for the surplus entries.
    for (int i = 0; i < static_cast<int>(manager->GetArrowUpgradeStatus().size()); ++i)
        if (manager->GetArrowUpgradeStatus()[i] == 1)
            if (Radio* radio = At(i)) radio->SetUpgrade();
}

void RadioGroup::ReportFields(engine::Fields& f) const { f("Buttons", Buttons)("currentIndex", currentIndex); }

}  // namespace hamfall
