#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"

#include <string>

namespace engine {
class TextLabel;
}

namespace hamfall {

/// The line under the score plate on the final battle's day: it names the battle, which the
/// score line counts as day 40, and counts down the time the battle has left, m:ss. Hidden on
/// every other day.
class FinalBattleClock : public engine::Component {
public:
    /// The label written; the object's own when not set.
    engine::Handle<engine::TextLabel> label;

    /// `seconds` left as m:ss, whole seconds rounded up (0:00 only when the time is up).
    static std::string Countdown(float seconds);

    void Start() override;
    void Update() override;
    void ReportFields(engine::Fields& f) const override;
};

}  // namespace hamfall
