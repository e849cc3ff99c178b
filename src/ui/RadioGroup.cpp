/*
 * Keeps one radio selected and the gun's arrow type in step with it. Touches come from the radios
 * and requests from the GameManager through its hooks; both end in `Clicked`. `Start` numbers the
 * radios by their place in `Buttons`, and that number also indexes the manager's ammunition and
 * upgrade lists.
 */
#include "ui/RadioGroup.h"

#include "engine/Fields.h"
#include "game/GameAudioManager.h"
#include "game/GameManager.h"
#include "ui/Radio.h"

namespace hamfall {

engine::Handle<RadioGroup> RadioGroup::hookedGroup;

void RadioGroup::Awake() {
    Manager = GameManager::GetInstance();
    // The game manager reaches the selector through its hooks while one is on screen.
    engine::Handle<RadioGroup> self = this;
    // The hooks are shared, so the group that wakes last takes them over, and `hookedGroup`
    // records which one that is.
    auto& hooks = GameManager::Hooks::Current();
    hooks.enableArrowButton = [self](int kind) {
        if (RadioGroup* g = self.Get())
            if (Radio* radio = g->At(kind)) radio->Enable();
    };
    hooks.updateArrowLabel = [self](int kind) {
        if (RadioGroup* g = self.Get()) g->UpdateRadioLabel(kind);
    };
    hooks.clickArrowButton = [self](int kind) {
        RadioGroup* g = self.Get();
        if (!g || !g->At(kind)) return false;
        g->Clicked(kind);
        return true;
    };
    hookedGroup = self;
}

void RadioGroup::OnDestroy() {
    // A group whose hooks were taken over leaves them alone; clearing them would cut off the newer
    // group.
    if (hookedGroup.Get() != this) return;
    hookedGroup.Reset();
    auto& hooks = GameManager::Hooks::Current();
    hooks.enableArrowButton = nullptr;
    hooks.updateArrowLabel = nullptr;
    hooks.clickArrowButton = nullptr;
}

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
        // A missing manager or a list that is too short counts as -1. Counts of 12, 0 and -1 give
        // a white 12, a red 0 and a disabled radio with no text.
        const int count = manager && i < static_cast<int>(manager->ammunition.size()) ? manager->ammunition[i] : -1;
        if (count == -1) {
            radio->Disable();
            radio->SetLabel(std::string());
        } else {
            radio->SetLabel(count);
        }
    }
    if (Radio* first = At(0)) first->Select();
    SetUpgrades();
}

void RadioGroup::Clicked(int index) {
    // Deselecting comes first, so a click on the current radio still ends with it selected.
    if (Radio* current = At(currentIndex)) current->Deselect();
    if (Radio* next = At(index)) next->Select();
    // A repeated click neither loads the gun again nor plays the sound.
    if (index == currentIndex) return;
    currentIndex = index;
    if (GameManager* manager = Manager.Get()) manager->SetArrowType(index);
    if (GameAudioManager* audio = GameAudioManager::GetInstance()) audio->PlaySound("AMMO_CHANGE", false);
}

void RadioGroup::UpdateRadioLabel(int index) {
    const GameManager* manager = Manager.Get();
    Radio* radio = At(index);
    // `At` has already turned a negative index into null, so only the upper bound of the
    // ammunition list is left to check.
    if (!manager || !radio || index >= static_cast<int>(manager->ammunition.size())) return;
    radio->SetLabel(manager->ammunition[index]);
}

void RadioGroup::SetUpgrades() {
    const GameManager* manager = Manager.Get();
    if (!manager) return;
    // The two lists may differ in length; `At` gives null for a kind without a radio.
    for (int i = 0; i < static_cast<int>(manager->arrowUpgradeStatus.size()); ++i)
        if (manager->arrowUpgradeStatus[i] == 1)
            if (Radio* radio = At(i)) radio->SetUpgrade();
}

void RadioGroup::ReportFields(engine::Fields& f) const { f("Buttons", Buttons)("currentIndex", currentIndex); }

}  // namespace hamfall
