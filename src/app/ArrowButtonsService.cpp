/*
 * Forwards selector calls to a RadioGroup found in one of two ways. Calls that carry only a kind
 * go to the group RadioGroup::GetArrowButtons returns; the others work on the object or component
 * passed in. FindSelector hands the group out as a plain Component, and later calls cast it back.
 * Where no group is found, nothing happens or the result is false or null.
 */
#include "app/ArrowButtonsService.h"

#include "engine/GameObject.h"
#include "ui/RadioGroup.h"

namespace hamfall {

void ArrowButtonsService::EnableArrowButton(int kind) {
    if (RadioGroup* group = RadioGroup::GetArrowButtons()) group->EnableButton(kind);
}

void ArrowButtonsService::UpdateArrowLabel(int kind) {
    if (RadioGroup* group = RadioGroup::GetArrowButtons()) group->UpdateRadioLabel(kind);
}

bool ArrowButtonsService::ClickArrowButton(int kind) {
    RadioGroup* group = RadioGroup::GetArrowButtons();
    return group && group->ClickButton(kind);
}

engine::Component* ArrowButtonsService::FindSelector(engine::GameObject& container) {
    return container.GetComponent<RadioGroup>();
}

void ArrowButtonsService::Clicked(engine::Component& selector, int kind) {
    // Casting the address makes a component of another type give null; casting the reference would
    // throw.
    if (auto* group = dynamic_cast<RadioGroup*>(&selector)) group->Clicked(kind);
}

void ArrowButtonsService::UpdateRadioLabel(engine::Component& selector, int kind) {
    if (auto* group = dynamic_cast<RadioGroup*>(&selector)) group->UpdateRadioLabel(kind);
}

bool ArrowButtonsService::ButtonPosition(engine::GameObject& container, int kind, engine::Vector3& out) {
    const RadioGroup* group = container.GetComponent<RadioGroup>();
    return group && group->ButtonPosition(kind, out);
}

}  // namespace hamfall
