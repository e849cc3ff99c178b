#pragma once

#include "engine/Component.h"

#include <string>

namespace hamfall {

/// Placed once in a day scene: when it starts it logs the analytics event "day{0}_start" with
/// the day number.
class LogDay : public engine::Component {
public:
    /// The event name for a day: "day3_start".
    static std::string EventName(int dayCount);

    void Start() override;
};

}  // namespace hamfall
