#pragma once

#include "engine/Handle.h"

#include <vector>

namespace engine {
class GameObject;
}

namespace hamfall {

class DayStatistics;

/// The upgraded arrows of its own in flight, watched until their second effect goes off: the
/// one whose second tap is still to come, and whether each went off near balloons worth it.
class SpecialArrows {
public:
    struct Special {
        engine::Handle<engine::GameObject> arrow;
        int kind = 0;
        float worth = 0;
        float firedAt = 0;
    };

    /// Follows the upgraded arrows in flight and counts in `stats` where their effects go off.
    void Watch(DayStatistics& stats);
    /// The upgraded arrow whose second tap is still to come, nullptr for none.
    Special* Pending();
    void Clear() { specials.clear(); }
    int InFlight() const { return static_cast<int>(specials.size()); }

private:
    std::vector<Special> specials;
};

}  // namespace hamfall
