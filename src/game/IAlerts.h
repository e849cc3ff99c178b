#pragma once

#include "engine/Color.h"
#include "engine/Vector3.h"

#include <string>

namespace hamfall {

/// The messages over the sky (combos, alerts, the day's title) as the layers under the
/// interface raise them. Installed by the application; without a live alert display nothing
/// shows.
class IAlerts {
public:
    struct Fallback;
    virtual ~IAlerts() = default;

    /// A combo message at `pos` (the default place when zero), with its sound.
    virtual void DisplayCombo(const std::string& message, engine::Vector3 pos = {0, 0, 0}) = 0;
    /// A message pulsing in `textColor` at `pos`.
    virtual void FlashMessage(const std::string& message, engine::Color textColor, engine::Vector3 pos) = 0;
    /// The day's title.
    virtual void DisplayDay(int dayNumber) = 0;
};

struct IAlerts::Fallback final : IAlerts {
    void DisplayCombo(const std::string&, engine::Vector3) override {}
    void FlashMessage(const std::string&, engine::Color, engine::Vector3) override {}
    void DisplayDay(int) override {}
};

}  // namespace hamfall
