#pragma once

#include "game/ArrowTypes.h"
#include "game/MagicAddon.h"

#include <array>
#include <string>
#include <vector>

namespace hamfall {

/// The record of one day: its world, the formations it sends, its pickups, its pace, the
/// arrows it guarantees and its boss. Filled from content/days.json (see DayContent).
struct DayPrefs {
    /// The world of the day, 1 to 10.
    int backgroundNumber = 1;
    /// Three formation numbers favoured on this day, or none.
    std::vector<int> highlightedComplexes;
    /// The day's general pool of formations: the numbers from `unitRangeStart` to
    /// `unitRangeEnd`, both included.
    int unitRangeStart = 0;
    int unitRangeEnd = 0;
    /// Arrow kinds of the day's arrow pickups, one drawn per pickup; empty: no arrow pickups.
    std::vector<ArrowTypes> addonDistribution;
    /// Arrows in a bronze, silver and gold arrow pickup (three whenever there are arrow pickups).
    std::vector<int> addonAmounts;
    /// Seconds between magic pickups, and the time of the first.
    float magicAddonRate = 0;
    /// Kinds of the day's magic pickups, one drawn per pickup; empty: none.
    std::vector<MagicAddon> magicAddons;
    /// Speed factor of the day's balloons.
    float speedMultiplier = 1;
    /// Base seconds between formations.
    float defUnitFrequency = 4;
    /// Minimum arrows per kind at the start of the day (0: no minimum).
    std::array<int, kArrowKinds> InitialAmmo{};
    /// Formation hit points sent after which an arrow pickup comes.
    int hpUntilNextAddon = 0;
    /// The resource path of the day's boss formation template ("Bosses/BigBoss2Ball"); it is
    /// looked up when the boss is sent, so templates registered late still count.
    std::string dailyBoss;
};

}  // namespace hamfall
