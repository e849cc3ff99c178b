/*
 * Turns the JSON day script into a `DayContent` with a full list of days, even when the text is
 * damaged or cannot be read. `Load` fetches the text and `Parse` lets one `Reader` fill a single
 * `DayContent` section by section; a value that cannot be used is logged with its place, then
 * replaced or left out, and reading goes on. The order of sections matters: formations and bosses
 * come first, because each day is checked against them and takes its fallbacks from them. Text
 * that is missing or is no JSON object leads to `StandInContent`, which builds plain days from the
 * same `StandIn` record that `ReadDay` starts with.
 */
#include "game/DayContent.h"

#include "engine/Format.h"
#include "engine/GamePaths.h"
#include "engine/JsonText.h"
#include "engine/Log.h"
#include "game/GameManager.h"
#include "game/PrefKeys.h"
#include "util/ContentFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <filesystem>
#include <set>

namespace hamfall {

namespace {

using nlohmann::json;

// A day script is a few dozen kilobytes; anything far larger is not one.
constexpr std::uintmax_t kMaxFileBytes = 4 * 1024 * 1024;
// The upper bound for a day's `backgroundNumber`. The warning text in `ReadDay` spells out "1 to
// 10" itself, so the two have to change together.
constexpr int kWorlds = 10;
constexpr int kPickupTiers = 3;
// Faster than this the script would bury the screen in formations (or pickups) every step.
constexpr float kShortestUnitInterval = 0.5f;
// In seconds, and compared only on days that list magic pickups: with none, a rate of 0 is
// accepted quietly.
constexpr float kShortestMagicInterval = 1;
// These two also fill in for a single missing bound, so a script that gives only one of the fly
// rates is checked against the other default.
constexpr float kDefaultFlyRateMin = 15;
constexpr float kDefaultFlyRateMax = 25;
// What a record falls back to when a value is unusable: a plain, gentle day.
constexpr float kStandInUnitInterval = 4;
// Used when the script lists no usable formation; the entry gets number 0, which every day's pool
// then falls back to.
constexpr const char* kStandInFormationKind = "Basic";
constexpr const char* kStandInBoss = "Bosses/TwoBalloons";

// Each key of a day record is looked up here, and one that is not listed draws a warning. A field
// newly read in `ReadDay` has to be added as well, or it would be read and still reported as
// ignored. "notes" is accepted but not read.
const std::set<std::string, std::less<>> kDayMembers = {"dayCount",          "notes",
                                                        "backgroundNumber",  "highlightedComplexes",
                                                        "unitRangeStart",    "unitRangeEnd",
                                                        "addonDistribution", "addonAmounts",
                                                        "magicAddonRate",    "magicAddons",
                                                        "speedMultiplier",   "defUnitFrequency",
                                                        "InitialAmmo",       "hpUntilNextAddon",
                                                        "dailyBoss"};

// Keeps a warning on one short line even when the faulty value is a whole nested list: the JSON
// text is cut after 40 bytes and "..." is appended. Strings keep their JSON quotes, so "5" and 5
// can be told apart in the log.
std::string Shorten(const json& value) {
    std::string text = value.dump();
    constexpr std::size_t kMax = 40;
    if (text.size() > kMax) text = text.substr(0, kMax) + "...";
    return text;
}

// Reads one document and logs its faults, each with where it is.
class Reader {
public:
    // `source` serves only to name the document in warnings. The reader holds no other state:
    // results go into the `DayContent` handed to each method.
    explicit Reader(std::string source) : source(std::move(source)) {}

    // The last argument tells what the loader did about the problem, not what the user should do.
    // A line reads like "Day content x.json: day 3, dailyBoss: 7 is not a listed boss; ...".
    void Fault(std::string_view where, std::string_view problem, std::string_view fix) const {
        engine::Log::Warning(engine::Format("Day content {0}: {1}: {2}; {3}", source, where, problem, fix));
    }
    // `day` is the index from 0, as in the list, so the fourth record is reported as day 3.
    static std::string DayField(int day, std::string_view field) { return engine::Format("day {0}, {1}", day, field); }

    // A whole number that fits an int; false (nothing logged) for anything else.
    static bool Int(const json& j, int& out) {
        // The library also answers true here for unsigned numbers, which is why they are split off
        // next. A number written as 3.0 is a floating-point value and is refused. `out` is written
        // only on success, so a caller's preset value survives a refusal.
        if (!j.is_number_integer()) return false;
        if (j.is_number_unsigned()) {
            // Compared while still unsigned: a value above the signed 64-bit range would turn
            // negative if it were converted first and could slip past the upper bound.
            const auto u = j.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(INT_MAX)) return false;
            out = static_cast<int>(u);
            return true;
        }
        const auto v = j.get<std::int64_t>();
        if (v < INT_MIN || v > INT_MAX) return false;
        out = static_cast<int>(v);
        return true;
    }
    // A finite number of sensible size.
    static bool Float(const json& j, float& out) {
        // Integers pass too, so 4 and 4.0 are equally good. As in `Int`, `out` stays untouched on
        // failure.
        if (!j.is_number()) return false;
        const double v = j.get<double>();
        // The size limit is tested on the double, before narrowing, so the conversion to float
        // cannot overflow.
        if (!std::isfinite(v) || std::fabs(v) > 1e9) return false;
        out = static_cast<float>(v);
        return true;
    }

    // Leaves `c.formations` non-empty and sorted by number without duplicates. `StandIn`,
    // `ReadDay` and `LargestFormationNumber` depend on that.
    void ReadFormations(const json& doc, DayContent& c) const {
        std::set<int> seen;
        // Indexing a const JSON object with an absent key is not allowed by the library, hence the
        // `contains` test before each lookup. An absent list becomes a null value, which fails
        // `is_array` and ends in the fallback below.
        const json list = doc.contains("formations") ? doc["formations"] : json();
        if (list.is_array()) {
            for (std::size_t i = 0; i < list.size(); ++i) {
                const json& e = list[i];
                int number = -1;
                const std::string where = engine::Format("formations[{0}]", i);
                // The tests run from left to right and stop at the first failure, so "number" is
                // looked up only in an object that has it.
                if (!e.is_object() || !e.contains("number") || !Int(e["number"], number) || number < 0) {
                    Fault(where, "needs a \"number\" of 0 or more", "left out");
                    continue;
                }
                // Numbers are recorded only after they proved valid, and the earlier entry wins:
                // with 2, 5, 2 the third entry is dropped, even if its kind differs.
                if (!seen.insert(number).second) {
                    Fault(where, engine::Format("number {0} is listed twice", number), "the first one kept");
                    continue;
                }
                FormationEntry f;
                f.number = number;
                f.kind = e.contains("kind") && e["kind"].is_string() ? e["kind"].get<std::string>() : "";
                f.variant = e.contains("variant") && e["variant"].is_string() ? e["variant"].get<std::string>() : "";
                if (f.kind.empty()) Fault(where, "has no \"kind\"", "kept without one");
                c.formations.push_back(std::move(f));
            }
        }
        // Also reached when the list exists but every entry was left out. Without this entry
        // `formations.front()` would have nothing to refer to.
        if (c.formations.empty()) {
            Fault("formations", "no formation numbering", "formation 0 alone is used");
            c.formations.push_back({0, kStandInFormationKind, "plain"});
        }
        // Puts the lowest number in front, where the days take their fallback, and the largest at
        // the back. Numbers 7, 0, 3 become 0, 3, 7: the fallback is 0 and the largest is 7.
        std::sort(c.formations.begin(), c.formations.end(),
                  [](const FormationEntry& a, const FormationEntry& b) { return a.number < b.number; });
    }

    // Leaves `c.bosses` with at least one path and no empty one. Order is kept as written, because
    // the first boss is the one a day falls back to.
    void ReadBosses(const json& doc, DayContent& c) const {
        const json list = doc.contains("bosses") ? doc["bosses"] : json();
        if (list.is_array()) {
            for (std::size_t i = 0; i < list.size(); ++i) {
                const json& e = list[i];
                // Since empty paths are refused here, `ReadDay` can use an empty string for "not a
                // string" and be sure it matches no boss.
                if (!e.is_object() || !e.contains("path") || !e["path"].is_string() ||
                    e["path"].get<std::string>().empty()) {
                    Fault(engine::Format("bosses[{0}]", i), "needs a \"path\"", "left out");
                    continue;
                }
                const std::string path = e["path"].get<std::string>();
                // A repeated path is dropped without a warning, unlike a repeated formation
                // number, since the second entry adds nothing.
                if (std::find(c.bosses.begin(), c.bosses.end(), path) == c.bosses.end()) c.bosses.push_back(path);
            }
        }
        if (c.bosses.empty()) {
            Fault("bosses", "no boss list", engine::Format("\"{0}\" is used", kStandInBoss));
            c.bosses.emplace_back(kStandInBoss);
        }
    }

    void ReadSettings(const json& doc, DayContent& c) const {
        // The gearbox: four factors, each at least the one below, so a better player never slows down.
        bool gearsOk = doc.contains("gearbox") && doc["gearbox"].is_array() && doc["gearbox"].size() == 4;
        std::array<float, 4> gears{};
        // Stops at the first bad factor, and equal neighbours are fine: 0.8, 1, 1, 1.2 passes,
        // while 1, 0.9, 1.1, 1.2 fails at the second. The factors are gathered in a local array,
        // so a failure halfway leaves `c.gearbox` wholly at its default.
        for (std::size_t i = 0; gearsOk && i < 4; ++i)
            gearsOk = Float(doc["gearbox"][i], gears[i]) && gears[i] > 0 && (i == 0 || gears[i] >= gears[i - 1]);
        if (gearsOk)
            c.gearbox = gears;
        else
            Fault("gearbox", "needs four positive factors rising with the gear", "every gear keeps speed 1");

        float length = 0;
        // The limit itself is refused: 5 falls back to the default, 5.5 is kept. An absent value
        // is reported just like a bad one.
        if (doc.contains("initialDayLength") && Float(doc["initialDayLength"], length) && length > 5) {
            c.initialDayLength = length;
        } else {
            c.initialDayLength = GameManager::kDefaultInitialDayLength;
            Fault("initialDayLength", "needs a number of seconds above 5",
                  engine::Format("{0} used", GameManager::kDefaultInitialDayLength));
        }

        // Both bounds are optional and leaving both out is no fault. Giving one pairs it with the
        // other default: `flyRateMin` 20 alone yields 20 to 25, but 30 alone exceeds the default
        // maximum of 25, and the pair goes back to 15 to 25.
        float lo = kDefaultFlyRateMin, hi = kDefaultFlyRateMax;
        const bool hasLo = doc.contains("flyRateMin"), hasHi = doc.contains("flyRateMax");
        if (hasLo || hasHi) {
            const bool ok = (!hasLo || Float(doc["flyRateMin"], lo)) && (!hasHi || Float(doc["flyRateMax"], hi)) &&
                            lo > 0 && hi >= lo;
            if (!ok) {
                Fault("flyRateMin/flyRateMax", "need positive seconds with the minimum not above the maximum",
                      engine::Format("{0} to {1} used", kDefaultFlyRateMin, kDefaultFlyRateMax));
                // Both are reset, as one may already hold a good value from the script when the
                // other turns out bad; mixing it with a default could again give a minimum above
                // the maximum.
                lo = kDefaultFlyRateMin;
                hi = kDefaultFlyRateMax;
            }
        }
        c.flyRateMin = lo;
        c.flyRateMax = hi;
    }

    // The section is optional, so its absence is not reported. Entries stay in script order, with
    // each day number at most once.
    void ReadHelpPanels(const json& doc, DayContent& c) const {
        if (!doc.contains("helpPanelsDaily")) return;
        const json& list = doc["helpPanelsDaily"];
        if (!list.is_array()) {
            Fault("helpPanelsDaily", "is not a list", "no help panels open");
            return;
        }
        std::set<std::string> ids;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const json& e = list[i];
            const std::string where = engine::Format("helpPanelsDaily[{0}]", i);
            // The id has to be a JSON string; a bare number 5 ends up as an empty id and is
            // refused, with the original value shown in the warning.
            const json idValue = e.is_object() && e.contains("id") ? e["id"] : json();
            const std::string id = idValue.is_string() ? idValue.get<std::string>() : "";
            // The opening looks days up by their number in decimal, so "05" would never open.
            const bool decimal = !id.empty() && id.size() <= 2 &&
                                 std::all_of(id.begin(), id.end(), [](unsigned char ch) { return std::isdigit(ch); }) &&
                                 (id.size() == 1 || id[0] != '0');
            // `stoi` runs only once the text is known to be one or two digits, so it can neither
            // throw nor overflow. "0" passes, "007" is too long and "41" is above the limit.
            if (!decimal || std::stoi(id) > DayContent::kDays) {
                Fault(where, engine::Format("id {0} is not a day number from 0 to 40", Shorten(idValue)), "left out");
                continue;
            }
            // Only reached with a valid id, so a rejected entry does not block a later good one
            // for the same day.
            if (!ids.insert(id).second) {
                Fault(where, engine::Format("day {0} is listed twice", id), "the first one kept");
                continue;
            }
            HelpPanels panels;
            panels.id = id;
            // Without a usable list the entry is still added with no panels, and it still claims
            // its day: a later entry for that day counts as a duplicate.
            const json names = e.contains("dailyHelp") ? e["dailyHelp"] : json();
            if (!names.is_array()) Fault(where, "has no \"dailyHelp\" list", "no panel that day");
            for (std::size_t k = 0; names.is_array() && k < names.size(); ++k) {
                if (!names[k].is_string() || names[k].get<std::string>().empty()) {
                    Fault(where, engine::Format("panel {0} is not a name", Shorten(names[k])), "left out");
                    continue;
                }
                const std::string name = names[k].get<std::string>();
                // An unknown name is only reported. It stays in the list, so the order and number
                // of panels remain those of the script.
                const auto& known = PrefKeys::helpPanels;
                if (std::find(known.begin(), known.end(), name) == known.end())
                    Fault(where, engine::Format("\"{0}\" is not a help panel of the game", name), "kept as it is");
                panels.dailyHelp.push_back(name);
            }
            c.helpPanelsDaily.push_back(std::move(panels));
        }
    }

    // Needs `c.formations` and `c.bosses` already filled, since `front()` on an empty vector is
    // undefined. The pool is the lowest formation alone, as start and end are equal; fields not
    // set here keep the defaults of `DayPrefs`.
    DayPrefs StandIn(int day, const DayContent& c) const {
        DayPrefs d;
        d.backgroundNumber = BackgroundManager::DefaultWorldForDay(day);
        d.unitRangeStart = d.unitRangeEnd = c.formations.front().number;
        d.defUnitFrequency = kStandInUnitInterval;
        d.dailyBoss = c.bosses.front();
        return d;
    }

    DayPrefs ReadDay(const json& j, int day, const DayContent& c) const {
        DayPrefs d = StandIn(day, c);
        if (!j.is_object()) {
            Fault(engine::Format("day {0}", day), "is not a record", "a plain stand-in day used");
            return d;
        }
        for (const auto& [key, value] : j.items())
            if (!kDayMembers.count(key)) Fault(DayField(day, key), "is not a field of a day", "ignored");
        if (j.contains("dayCount")) {
            int stated = -1;
            // Position in the list decides which day a record is. `dayCount` is optional and
            // merely cross-checked, so moving a record without updating it gives a warning and no
            // other effect.
            if (!Int(j["dayCount"], stated) || stated != day)
                Fault(DayField(day, "dayCount"), engine::Format("says {0}", Shorten(j["dayCount"])),
                      "the record's place in the list counts");
        }
        // Reports an absent field and returns true. Callers test it before indexing `j`, which
        // both avoids looking up an absent key and keeps the fallback already in `d`.
        const auto missing = [&](const char* field) {
            if (j.contains(field)) return false;
            Fault(DayField(day, field), "is missing", "a safe value used");
            return true;
        };

        // The world.
        if (!missing("backgroundNumber")) {
            int world = 0;
            if (Int(j["backgroundNumber"], world) && world >= 1 && world <= kWorlds)
                d.backgroundNumber = world;
            else
                Fault(DayField(day, "backgroundNumber"),
                      engine::Format("{0} is not a world from 1 to 10", Shorten(j["backgroundNumber"])),
                      engine::Format("world {0} used", d.backgroundNumber));
        }

        // The formation pool: every number from start to end must be a formation.
        const int first = c.formations.front().number;
        // Held in locals until both ends are settled, so `d` does not receive a half-checked
        // range.
        int start = first, end = first;
        if (!missing("unitRangeStart") && (!Int(j["unitRangeStart"], start) || !c.HasFormation(start))) {
            Fault(DayField(day, "unitRangeStart"),
                  engine::Format("{0} is not a formation number", Shorten(j["unitRangeStart"])),
                  engine::Format("{0} used", first));
            // Needed because `Int` may already have stored a number that is no formation, which
            // would otherwise become the start of the pool.
            start = first;
        }
        // Makes a missing end mean a pool of one formation.
        end = start;
        if (!missing("unitRangeEnd")) {
            bool ok = Int(j["unitRangeEnd"], end) && end >= start;
            // Walks the run and stops at the first gap, so even a huge end costs few steps. With
            // formations 0, 1, 2, 4 and start 1, end 2 is accepted; end 4 fails at 3 and the pool
            // shrinks to formation 1 alone.
            for (int n = start; ok && n <= end; ++n) ok = c.HasFormation(n);
            if (!ok) {
                Fault(DayField(day, "unitRangeEnd"),
                      engine::Format("{0} does not close a run of formation numbers from {1}",
                                     Shorten(j["unitRangeEnd"]), start),
                      engine::Format("{0} used", start));
                end = start;
            }
        }
        d.unitRangeStart = start;
        d.unitRangeEnd = end;

        // Favourites: three formations or none.
        if (!missing("highlightedComplexes")) {
            const json& h = j["highlightedComplexes"];
            // All or nothing: one bad number discards the other two. Repeats are not checked, so
            // the same formation may be named three times.
            std::vector<int> numbers;
            bool ok = h.is_array() && (h.empty() || h.size() == 3);
            for (std::size_t i = 0; ok && i < h.size(); ++i) {
                int n = -1;
                ok = Int(h[i], n) && c.HasFormation(n);
                numbers.push_back(n);
            }
            if (ok)
                d.highlightedComplexes = numbers;
            else
                Fault(DayField(day, "highlightedComplexes"),
                      engine::Format("{0} is not three formation numbers or none", Shorten(h)), "none used");
        }

        // Arrow pickups: kinds, the three sizes and the hit points between them.
        if (!missing("addonDistribution")) {
            const json& a = j["addonDistribution"];
            if (!a.is_array()) Fault(DayField(day, "addonDistribution"), "is not a list", "no arrow pickups");
            // Bad entries are dropped one by one and the rest keep their order and repeats. A kind
            // listed twice stays in twice.
            for (std::size_t i = 0; a.is_array() && i < a.size(); ++i) {
                int kind = -1;
                if (Int(a[i], kind) && IsAmmunitionKind(kind))
                    d.addonDistribution.push_back(static_cast<ArrowTypes>(kind));
                else
                    Fault(DayField(day, "addonDistribution"),
                          engine::Format("{0} is not an arrow kind from 0 to 4", Shorten(a[i])), "left out");
            }
        }
        // Means "a list of whole numbers" until the amounts are stored, and "three amounts, each 1
        // or more" after that. A list such as [5, 10] is therefore kept in `d.addonAmounts` but
        // does not qualify for pickups.
        bool amountsOk = false;
        if (!missing("addonAmounts")) {
            const json& a = j["addonAmounts"];
            amountsOk = a.is_array();
            std::vector<int> amounts;
            for (std::size_t i = 0; amountsOk && i < a.size(); ++i) {
                int n = 0;
                amountsOk = Int(a[i], n);
                amounts.push_back(n);
            }
            if (amountsOk) d.addonAmounts = amounts;
            // A pickup of no arrows (or fewer) would take arrows away or give nothing.
            amountsOk = amountsOk && amounts.size() == kPickupTiers &&
                        std::all_of(amounts.begin(), amounts.end(), [](int n) { return n >= 1; });
        }
        int hp = 0;
        // Here `hpOk` only says that a whole number was given. The lower bound of 1 is checked
        // further down, and only if the day has arrow pickups.
        const bool hpOk = !missing("hpUntilNextAddon") && Int(j["hpUntilNextAddon"], hp);
        if (hpOk) d.hpUntilNextAddon = hp;
        // Amounts and hit points matter only with kinds to hand out, so a day without arrow
        // pickups may hold zeros or an empty list here without a warning. When either is unusable,
        // clearing the kinds is what switches the pickups off; this must come after all three
        // fields are read.
        if (!d.addonDistribution.empty()) {
            if (!amountsOk) {
                Fault(DayField(day, "addonAmounts"),
                      engine::Format("{0} is not three amounts of 1 or more",
                                     j.contains("addonAmounts") ? Shorten(j["addonAmounts"]) : "nothing"),
                      "no arrow pickups this day");
                d.addonDistribution.clear();
            } else if (!hpOk || hp < 1) {
                Fault(DayField(day, "hpUntilNextAddon"),
                      engine::Format("{0} is not a count of 1 or more",
                                     j.contains("hpUntilNextAddon") ? Shorten(j["hpUntilNextAddon"]) : "nothing"),
                      "no arrow pickups this day");
                d.addonDistribution.clear();
            }
        }

        // Magic pickups.
        if (!missing("magicAddons")) {
            const json& m = j["magicAddons"];
            if (!m.is_array()) Fault(DayField(day, "magicAddons"), "is not a list", "no magic pickups");
            for (std::size_t i = 0; m.is_array() && i < m.size(); ++i) {
                int kind = -1;
                // The range is checked on the int before the cast, so no value outside the
                // enumeration gets into `d.magicAddons`.
                if (Int(m[i], kind) && kind >= static_cast<int>(MagicAddon::LASERGUIDE) &&
                    kind <= static_cast<int>(MagicAddon::COIN))
                    d.magicAddons.push_back(static_cast<MagicAddon>(kind));
                else
                    Fault(DayField(day, "magicAddons"),
                          engine::Format("{0} is not a magic pickup from 0 to 2", Shorten(m[i])), "left out");
            }
        }
        float rate = 0;
        const bool rateOk = !missing("magicAddonRate") && Float(j["magicAddonRate"], rate);
        if (rateOk) d.magicAddonRate = rate;
        // Follows the same pattern as the arrow pickups: the rate is stored as given, but with
        // pickups listed a rate of 0.5 is under the limit of 1 and empties the list. A rate of
        // exactly 1 is kept.
        if (!d.magicAddons.empty() && (!rateOk || rate < kShortestMagicInterval)) {
            Fault(DayField(day, "magicAddonRate"),
                  engine::Format("{0} is not an interval of at least {1} s",
                                 j.contains("magicAddonRate") ? Shorten(j["magicAddonRate"]) : "nothing",
                                 kShortestMagicInterval),
                  "no magic pickups this day");
            d.magicAddons.clear();
        }

        // Pace.
        if (!missing("speedMultiplier")) {
            float speed = 0;
            // Zero and negative factors are refused; otherwise `d.speedMultiplier` keeps its
            // `DayPrefs` default.
            if (Float(j["speedMultiplier"], speed) && speed > 0)
                d.speedMultiplier = speed;
            else
                Fault(DayField(day, "speedMultiplier"),
                      engine::Format("{0} is not a positive factor", Shorten(j["speedMultiplier"])), "1 used");
        }
        if (!missing("defUnitFrequency")) {
            float interval = 0;
            // The limit is inclusive: 0.5 is kept, 0.4 gives way to the 4 seconds already set by
            // `StandIn`.
            if (Float(j["defUnitFrequency"], interval) && interval >= kShortestUnitInterval)
                d.defUnitFrequency = interval;
            else
                Fault(DayField(day, "defUnitFrequency"),
                      engine::Format("{0} is not an interval of at least {1} s", Shorten(j["defUnitFrequency"]),
                                     kShortestUnitInterval),
                      engine::Format("{0} used", kStandInUnitInterval));
        }

        // Minimum arrows: five counts, none below 0.
        if (!missing("InitialAmmo")) {
            const json& a = j["InitialAmmo"];
            // A wrong length is reported but does not stop the reading: [10, 5] sets the first two
            // kinds and leaves the others at their defaults, and entries past the fifth are not
            // looked at.
            if (!a.is_array() || a.size() != kArrowKinds)
                Fault(DayField(day, "InitialAmmo"), engine::Format("{0} is not five counts", Shorten(a)),
                      "the counts given are used, the rest are 0");
            for (std::size_t i = 0; a.is_array() && i < a.size() && i < kArrowKinds; ++i) {
                int n = 0;
                if (Int(a[i], n) && n >= 0)
                    d.InitialAmmo[i] = n;
                else
                    Fault(
                        DayField(day, "InitialAmmo"),
                        engine::Format("{0} for {1} is not a count", Shorten(a[i]), ArrowTypeName(static_cast<int>(i))),
                        "0 used");
            }
        }

        // The boss: one of the listed templates.
        if (!missing("dailyBoss")) {
            const json& b = j["dailyBoss"];
            const std::string path = b.is_string() ? b.get<std::string>() : "";
            // The match is exact, including case and folder, against the paths that `ReadBosses`
            // kept. On failure the day retains the first listed boss from `StandIn`.
            if (std::find(c.bosses.begin(), c.bosses.end(), path) != c.bosses.end())
                d.dailyBoss = path;
            else
                Fault(DayField(day, "dailyBoss"), engine::Format("{0} is not a listed boss", Shorten(b)),
                      engine::Format("\"{0}\" used", d.dailyBoss));
        }
        return d;
    }

    // Needs `ReadFormations` and `ReadBosses` to have run on `c`, and leaves it with exactly
    // `kDays` records.
    void ReadDays(const json& doc, DayContent& c) const {
        const json list = doc.contains("days") ? doc["days"] : json();
        if (!list.is_array()) {
            Fault("days", "no list of days", "every day is a plain stand-in");
        } else if (list.size() != DayContent::kDays) {
            Fault("days", engine::Format("{0} days instead of 40", list.size()),
                  list.size() > DayContent::kDays ? "the days after the fortieth are left out"
                                                  : "the missing days repeat the last one");
        }
        // The null list left by an absent "days" skips the loop. Records past `kDays` are not
        // read, so faults inside them go unreported.
        for (int day = 0; list.is_array() && day < DayContent::kDays && day < static_cast<int>(list.size()); ++day)
            c.days.push_back(ReadDay(list[static_cast<std::size_t>(day)], day, c));
        // A short list keeps the pace of its last day; no list at all gives plain days.
        const bool anyRead = !c.days.empty();
        while (static_cast<int>(c.days.size()) < DayContent::kDays) {
            const int day = static_cast<int>(c.days.size());
            c.days.push_back(anyRead ? c.days.back() : StandIn(day, c));
        }
    }

private:
    std::string source;
};

// The whole script when the file is unusable (already logged): the stand-ins a file that lacks
// each part would get.
DayContent StandInContent(const std::string& source) {
    // Formations and bosses have to be in place before the loop, because `StandIn` takes the front
    // of both. The gearbox, fly rates and help panels are not set here and keep the defaults of
    // `DayContent`.
    DayContent c;
    const Reader reader(source);
    c.formations.push_back({0, kStandInFormationKind, "plain"});
    c.bosses.emplace_back(kStandInBoss);
    c.initialDayLength = GameManager::kDefaultInitialDayLength;
    for (int day = 0; day < DayContent::kDays; ++day) c.days.push_back(reader.StandIn(day, c));
    return c;
}

}  // namespace

// Does not fail towards the caller: an unreadable file is logged as an error and yields plain
// days. `fromFile` is what sets a parsed script apart from that result.
DayContent DayContent::Load(const std::string& path) {
    const std::optional<std::string> text = ReadContentFile(path, kMaxFileBytes);
    if (!text) {
        engine::Log::Error("Day content: cannot read " + path + "; every day is a plain stand-in");
        return StandInContent(path);
    }
    // Only the file name is passed on as the source, which keeps the folder out of each warning
    // line.
    return Parse(*text, std::filesystem::path(path).filename().string());
}

DayContent DayContent::LoadGameContent() { return Load(engine::GamePaths::Content(kFileName)); }

DayContent DayContent::Parse(std::string_view text, const std::string& source) {
    const json doc = engine::ParseJsonText(text, source);
    if (doc.is_discarded() || !doc.is_object()) {
        engine::Log::Error("Day content: " + source + " is not a JSON object; every day is a plain stand-in");
        return StandInContent(source);
    }
    DayContent c;
    const Reader reader(source);
    reader.ReadFormations(doc, c);
    reader.ReadBosses(doc, c);
    reader.ReadSettings(doc, c);
    reader.ReadHelpPanels(doc, c);
    reader.ReadDays(doc, c);
    // Says that the text was a JSON object, not that it was free of faults: it is set even if
    // every section fell back.
    c.fromFile = true;
    return c;
}

// Builds the path from the number alone, such as "Formations/12", without checking that such a
// formation is listed.
std::string DayContent::FormationPath(int number) { return "Formations/" + std::to_string(number); }

// Scans the whole list and so does not depend on its order, unlike `LargestFormationNumber`.
bool DayContent::HasFormation(int number) const {
    return std::any_of(formations.begin(), formations.end(),
                       [number](const FormationEntry& f) { return f.number == number; });
}

// Relies on the ascending sort done in `ReadFormations`; -1 for an empty list cannot be mistaken
// for a formation, as negative numbers are refused there.
int DayContent::LargestFormationNumber() const { return formations.empty() ? -1 : formations.back().number; }

}  // namespace hamfall
