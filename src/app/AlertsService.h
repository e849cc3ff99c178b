#pragma once

#include "game/IAlerts.h"

namespace hamfall {

/// The alerts for the lower layers: forwards to the live AlertDisplay.
class AlertsService final : public IAlerts {
public:
    void DisplayCombo(const std::string& message, engine::Vector3 pos) override;
    void FlashMessage(const std::string& message, engine::Color textColor, engine::Vector3 pos) override;
    void DisplayDay(int dayNumber) override;
};

}  // namespace hamfall
