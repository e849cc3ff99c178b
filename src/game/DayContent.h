#pragma once

#include "game/BackgroundManager.h"
#include "game/DayPrefs.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace hamfall {

/// One formation of the numbering that the day records use: its number (the template is
/// "Formations/<number>"), its kind and the variant of that kind.
struct FormationEntry {
    int number = 0;
    std::string kind;
    std::string variant;
};

/// The day script as designer data, read from content/days.json: the forty day records, the
/// gearbox, the first day's length, the bounds of the fly interval, the help panels of each day,
/// the formation numbering and the boss templates the records may name. Every value is checked
/// as it is read: a bad one is logged with its day and field and replaced by a safe one, so a
/// broken file never stops the game.
class DayContent {
public:
    static constexpr int kDays = 40;
    static constexpr const char* kFileName = "days.json";

    /// The day records, index 0 to 39; always exactly forty.
    std::vector<DayPrefs> days;
    /// Speed factor per gear 0 to 3, rising with the gear.
    std::array<float, 4> gearbox{1, 1, 1, 1};
    /// Seconds of the first day.
    float initialDayLength = 45;
    /// Bounds of the random interval between flies, seconds.
    float flyRateMin = 15;
    float flyRateMax = 25;
    /// Which help panels open which day.
    std::vector<HelpPanels> helpPanelsDaily;
    /// The formation numbering, by rising number; never empty.
    std::vector<FormationEntry> formations;
    /// The resource paths of the boss templates the records may name; never empty.
    std::vector<std::string> bosses;
    /// False when the file could not be read at all (the days are plain stand-ins then).
    bool fromFile = false;

    /// Reads the day script from a file.
    static DayContent Load(const std::string& path);
    /// Reads the game's own content/days.json.
    static DayContent LoadGameContent();
    /// Reads the day script from JSON text; `source` names it in the log.
    static DayContent Parse(std::string_view text, const std::string& source);

    /// The resource path of formation `number`: "Formations/<number>".
    static std::string FormationPath(int number);
    /// Whether `number` is in the formation numbering.
    bool HasFormation(int number) const;
    /// The largest formation number, -1 when there is none.
    int LargestFormationNumber() const;
};

}  // namespace hamfall
