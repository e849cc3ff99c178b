#pragma once

#include "engine/Handle.h"
#include "ui/BasicButton.h"

#include <string>

namespace engine {
class TextLabel;
}

namespace hamfall {

/// Buys one stolen treasure back; enabled only while a treasure is stolen.
class ButtonAddLife : public BasicButton {
public:
    /// The sprite shown while the offer is disabled.
    std::string imageDisabled;
    int price = 0;
    /// The price label.
    engine::Handle<engine::TextLabel> theLabel;
    int disabledId = -1;

    void Awake() override;
    void Start() override;
    void ReportFields(engine::Fields& f) const override;
    /// The purchase through the open shop, then the enabled check again.
    void OnButtonPress() override;
    /// Whether the offer can be bought now.
    static bool Available();
    /// Enabled with its normal sprite when available, else disabled with `imageDisabled`.
    void CheckEnabled();
};

}  // namespace hamfall
