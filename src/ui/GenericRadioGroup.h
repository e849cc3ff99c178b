#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"

#include <vector>

namespace hamfall {

class GenericRadioButton;

/// A plain radio group (the control mode in the options): exactly one button selected, read
/// by its owner through GetSelectedIndex().
class GenericRadioGroup : public engine::Component {
public:
    std::vector<engine::Handle<GenericRadioButton>> Buttons;
    /// The button selected at start; the owner may set it before then.
    int DeafaultIndex = 0;
    int currentIndex = 0;

    /// Selects button `idx` without deselecting the current one; out of range is ignored.
    void SetIndex(int idx);
    /// Moves the selection to button `index`.
    void Clicked(int index);
    int GetSelectedIndex() const { return currentIndex; }

    void Start() override;
    void ReportFields(engine::Fields& f) const override;

private:
    GenericRadioButton* At(int index) const;
};

}  // namespace hamfall
