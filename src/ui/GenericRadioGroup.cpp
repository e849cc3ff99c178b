/*
 * Numbers its buttons at the start and moves the selection when one of them reports that number
 * back through Clicked; `currentIndex` is what the owner reads.
 */
#include "ui/GenericRadioGroup.h"

#include "engine/Fields.h"
#include "ui/GenericRadioButton.h"

namespace hamfall {

// Null for an index outside the list as well as for an empty handle, so callers test just the
// result.
GenericRadioButton* GenericRadioGroup::At(int index) const {
    if (index < 0 || index >= static_cast<int>(Buttons.size())) return nullptr;
    return Buttons[index].Get();
}

void GenericRadioGroup::Start() {
    if (Buttons.empty()) return;
    for (int i = 0; i < static_cast<int>(Buttons.size()); ++i)
        if (GenericRadioButton* button = At(i)) button->SetGroupIndex(i);
    if (GenericRadioButton* button = At(DeafaultIndex)) button->Select();
    currentIndex = DeafaultIndex;
}

void GenericRadioGroup::Clicked(int index) {
    // Deselecting comes first so that a click on the current button lights it again: Select
    // ignores a button still marked selected.
    if (GenericRadioButton* current = At(currentIndex)) current->Deselect();
    if (GenericRadioButton* next = At(index)) next->Select();
    currentIndex = index;
}

void GenericRadioGroup::SetIndex(int idx) {
    if (idx < 0 || idx >= static_cast<int>(Buttons.size())) return;
    currentIndex = idx;
    if (GenericRadioButton* button = At(idx)) button->Select();
}

void GenericRadioGroup::ReportFields(engine::Fields& f) const {
    f("Buttons", Buttons)("DeafaultIndex", DeafaultIndex)("currentIndex", currentIndex);
}

}  // namespace hamfall
