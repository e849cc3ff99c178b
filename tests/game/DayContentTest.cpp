/*
 * Checks how a JSON day script turns into a DayContent and what gets logged on the way. The
 * shipped script is held against rules for the whole game, while the parser is tried on a small
 * valid script and on spoiled copies of it. A spoiled copy is edited as a json value, dumped to
 * text and handed to DayContent::Parse; the test then compares both the resulting days and the
 * messages. Where messages matter, a LogCapture is created before the load it watches. Bad input
 * must still end in forty usable days, so day counts are asserted before days are indexed.
 */
#include "game/DayContent.h"

#include "engine/Log.h"
#include "game/BackgroundManager.h"
#include "game/PrefKeys.h"

#include "support/WorldTest.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace hamfall {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using nlohmann::json;

// Two overloads, because a day keeps its arrow pickups and its magic pickups in vectors of
// different enum types. An empty list simply gives false.
bool Has(const std::vector<ArrowTypes>& kinds, ArrowTypes kind) {
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}
bool Has(const std::vector<MagicAddon>& kinds, MagicAddon kind) {
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

// The first day on which `appears` holds, -1 when never.
int FirstDay(const DayContent& c, const std::function<bool(const DayPrefs&)>& appears) {
    // Scans in day order and stops at the first match, so the result is the index of the day on
    // which a thing is introduced, even if later days drop it again.
    for (int d = 0; d < static_cast<int>(c.days.size()); ++d)
        if (appears(c.days[static_cast<std::size_t>(d)])) return d;
    return -1;
}

// Joins the text of each line above Info level, one per row. An empty result therefore means a
// clean read, and a non-empty one doubles as the failure text when a test prints it.
std::string Warnings(const LogCapture& log) {
    std::string all;
    for (const auto& line : log.Lines())
        if (line.level != LogLevel::Info) all += line.text + "\n";
    return all;
}

// Matches on a part of the line, so a table can give just the start of a message such as "day 5,
// addonAmounts" and leave the wording after it free. Info lines don't count: a fault has to be
// reported more loudly than that.
bool Logged(const LogCapture& log, const std::string& part) {
    return std::any_of(log.Lines().begin(), log.Lines().end(), [&](const engine::LogLine& l) {
        return l.level != LogLevel::Info && l.text.find(part) != std::string::npos;
    });
}

class DayContentTest : public testing::WorldTest {};

// Guards the balance of the shipped script, so an edit to the content alone can fail here. Most
// checks compare a day with the one before it, since difficulty may stay level or rise but not
// fall back.
TEST_F(DayContentTest, TheGameContentHasFortyValidDaysThatTeachOneThingAtATime) {
    LogCapture log;
    const DayContent c = DayContent::LoadGameContent();
    ASSERT_TRUE(c.fromFile);
    EXPECT_EQ(Warnings(log), "") << "the shipped file reads without a single fault";
    ASSERT_EQ(c.days.size(), 40u);
    EXPECT_FLOAT_EQ(c.initialDayLength, 45);
    EXPECT_LE(c.flyRateMin, c.flyRateMax);
    // Strictly rising, so two equal gears fail. The parser's fallback of four ones would fail here
    // too.
    for (std::size_t g = 1; g < 4; ++g) EXPECT_GT(c.gearbox[g], c.gearbox[g - 1]) << "gear " << g;

    // The numbering runs 0 to the largest number without gaps, each a known kind.
    for (int n = 0; n <= c.LargestFormationNumber(); ++n) EXPECT_TRUE(c.HasFormation(n)) << "formation " << n;
    // The formation kinds the content may use. A script with a new kind fails until the name is
    // added here as well.
    const std::set<std::string> kinds = {"Basic",         "BigBallonWithBasket", "MultiballOne", "NormalFourBalloons",
                                         "NormalPlusBig", "OnePlatform",         "TwoPlatforms", "TwoPlatforms2",
                                         "ThreePlatforms"};
    for (const FormationEntry& f : c.formations) EXPECT_TRUE(kinds.count(f.kind)) << f.kind;

    // Starting at 1 lets day 0 use world 1 or 2. From then on a day keeps the world or moves up by
    // one: 1, 1, 2 passes, while 1, 3 or 2, 1 fails.
    int lastWorld = 1;
    std::set<int> worldsSeen;
    for (int d = 0; d < 40; ++d) {
        SCOPED_TRACE("day " + std::to_string(d));
        const DayPrefs& day = c.days[static_cast<std::size_t>(d)];
        // Worlds one after the other, each for days in a row.
        EXPECT_TRUE(day.backgroundNumber == lastWorld || day.backgroundNumber == lastWorld + 1);
        lastWorld = day.backgroundNumber;
        worldsSeen.insert(day.backgroundNumber);
        // A day highlights either nothing or exactly three formations; the parser drops a list of
        // two altogether.
        EXPECT_TRUE(day.highlightedComplexes.empty() || day.highlightedComplexes.size() == 3);
        for (int n : day.highlightedComplexes) EXPECT_TRUE(c.HasFormation(n));
        EXPECT_LE(day.unitRangeStart, day.unitRangeEnd);
        // The three amounts are the pickup sizes, so they are required only on days that hand out
        // arrow pickups.
        if (!day.addonDistribution.empty()) {
            EXPECT_EQ(day.addonAmounts.size(), 3u);
        }
        EXPECT_NE(std::find(c.bosses.begin(), c.bosses.end(), day.dailyBoss), c.bosses.end());
        // Day 0 has no day before it to compare with.
        if (d > 0) {
            const DayPrefs& before = c.days[static_cast<std::size_t>(d - 1)];
            EXPECT_GE(day.speedMultiplier, before.speedMultiplier) << "balloons never slow down";
            // The comparison is turned round here because a smaller defUnitFrequency means
            // formations follow each other faster.
            EXPECT_LE(day.defUnitFrequency, before.defUnitFrequency) << "formations never come slower";
            // Only the upper end of the range has to keep growing; the lower end may move either
            // way as long as it stays at or below the upper one.
            EXPECT_GE(day.unitRangeEnd, before.unitRangeEnd);
            for (int k = 0; k < kArrowKinds; ++k)
                EXPECT_GE(day.InitialAmmo[static_cast<std::size_t>(k)],
                          before.InitialAmmo[static_cast<std::size_t>(k)]);
        }
    }
    EXPECT_EQ(worldsSeen.size(), 10u);

    // The first day: plain arrows and single gentle balloons only.
    const DayPrefs& first = c.days[0];
    // Equal ends leave a single formation number to choose from, and with no highlighted
    // formations nothing else can be asked for on that day.
    EXPECT_EQ(first.unitRangeStart, first.unitRangeEnd);
    EXPECT_TRUE(first.highlightedComplexes.empty());
    EXPECT_TRUE(first.addonDistribution.empty());
    EXPECT_TRUE(first.magicAddons.empty());
    EXPECT_GT(first.InitialAmmo[0], 0);
    // Starts at 1 because index 0 is the normal arrow, which the line above requires to be in
    // stock.
    for (int k = 1; k < kArrowKinds; ++k) EXPECT_EQ(first.InitialAmmo[static_cast<std::size_t>(k)], 0);
    EXPECT_EQ(c.formations.front().kind, "Basic");
    // The bosses grow to the master ship.
    EXPECT_EQ(first.dailyBoss, "Bosses/TwoBalloons");
    EXPECT_EQ(c.days.back().dailyBoss, "Bosses/BigBossMaster");

    // Each help panel opens, once, on the day its thing first comes into play.
    const auto arrowKind = [](ArrowTypes kind) {
        // The kind is captured by value, since this inner lambda is run by FirstDay after the
        // outer one has returned. An arrow kind comes into play either through starting ammo or
        // through a pickup, whichever day is earlier.
        return [kind](const DayPrefs& d) {
            return d.InitialAmmo[static_cast<std::size_t>(kind)] > 0 || Has(d.addonDistribution, kind);
        };
    };
    const auto magic = [](MagicAddon kind) { return [kind](const DayPrefs& d) { return Has(d.magicAddons, kind); }; };
    // Most days here are worked out from the content, so moving an arrow to another day means
    // moving its help panel too. The controls panel and the two fluffy ones are tied to fixed
    // days. A thing that never appears gets -1 and so cannot match a panel opened on a real day.
    std::map<std::string, int> expected = {
        {"help_controls", 0},
        {"help_ammo_pack", FirstDay(c, [](const DayPrefs& d) { return !d.addonDistribution.empty(); })},
        {"help_double_arrow", FirstDay(c, arrowKind(ArrowTypes::multi))},
        {"help_fire_arrow", FirstDay(c, arrowKind(ArrowTypes::fire))},
        {"help_metal_arrow", FirstDay(c, arrowKind(ArrowTypes::metal))},
        {"help_heavy_arrow", FirstDay(c, arrowKind(ArrowTypes::heavy))},
        {"help_laser_guide", FirstDay(c, magic(MagicAddon::LASERGUIDE))},
        {"help_life_addon", FirstDay(c, magic(MagicAddon::LIFE))},
        {"help_coins_addon", FirstDay(c, magic(MagicAddon::COIN))},
        {"help_fluffy_fly", 3},
        {"help_fluffy_fire", 4},
    };
    std::map<std::string, int> opened;
    for (const HelpPanels& p : c.helpPanelsDaily)
        for (const std::string& name : p.dailyHelp) {
            // Checked before the assignment, because operator[] would silently overwrite the
            // earlier day and hide the duplicate.
            EXPECT_FALSE(opened.count(name)) << name << " opens twice";
            opened[name] = std::stoi(p.id);
        }
    // Compares names and days together, so a missing panel, an extra one and one on the wrong day
    // all fail.
    EXPECT_EQ(opened, expected);
    // Ties the script to the list of stored help keys: adding a key without giving its panel a day
    // fails here.
    EXPECT_EQ(opened.size(), PrefKeys::helpPanels.size());
    // No two new things on one day.
    std::set<int> days;
    // insert reports false in second when the day is already in the set, which is how two panels
    // sharing a day are found.
    for (const auto& [name, day] : opened) EXPECT_TRUE(days.insert(day).second) << "day " << day;
}

// A small valid script: formations 0 to 3, two bosses, forty copies of one day.
json SmallScript() {
    // Differs on purpose from the fallback values checked further down, such as speed 1.1 against
    // 1 and frequency 3 against 4, so a test can tell a value that was read from one that was
    // filled in.
    json day = {{"backgroundNumber", 3},
                {"highlightedComplexes", {1, 2, 3}},
                {"unitRangeStart", 0},
                {"unitRangeEnd", 3},
                {"addonDistribution", {0, 1}},
                {"addonAmounts", {5, 10, 15}},
                {"magicAddonRate", 20},
                {"magicAddons", {0, 2}},
                {"speedMultiplier", 1.1},
                {"defUnitFrequency", 3},
                {"InitialAmmo", {10, 2, 0, 0, 0}},
                {"hpUntilNextAddon", 8},
                {"dailyBoss", "Bosses/A"}};
    json days = json::array();
    for (int d = 0; d < 40; ++d) {
        json one = day;
        // Has to equal the position in the list, as a mismatch is logged and would break the tests
        // that expect a silent read.
        one["dayCount"] = d;
        days.push_back(one);
    }
    // nlohmann makes an object from a brace list whose elements are all pairs starting with a
    // string, and an array from anything else. The extra inner braces around each formation, boss
    // and help entry are what keep it an object inside a list. The fly rates are left out so that
    // their defaults can be tested.
    return {{"initialDayLength", 30},
            {"gearbox", {0.5, 0.75, 1, 2}},
            {"formations",
             {{{"number", 0}, {"kind", "Basic"}},
              {{"number", 1}, {"kind", "OnePlatform"}},
              {{"number", 2}, {"kind", "MultiballOne"}},
              {{"number", 3}, {"kind", "ThreePlatforms"}}}},
            {"bosses", {{{"path", "Bosses/A"}}, {{"path", "Bosses/B"}}}},
            {"helpPanelsDaily", {{{"id", "0"}, {"dailyHelp", {"help_controls"}}}}},
            {"days", days}};
}

TEST_F(DayContentTest, ASoundScriptReadsAsWritten) {
    LogCapture log;
    // The second argument is just the name that messages use for the source; no file of that name
    // is opened.
    const DayContent c = DayContent::Parse(SmallScript().dump(), "small.json");
    EXPECT_EQ(Warnings(log), "");
    ASSERT_EQ(c.days.size(), 40u);
    const DayPrefs& d = c.days[5];
    EXPECT_EQ(d.backgroundNumber, 3);
    EXPECT_EQ(d.highlightedComplexes, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(d.unitRangeStart, 0);
    EXPECT_EQ(d.unitRangeEnd, 3);
    // Shows how script numbers map to kinds: 0 and 1 are normal and multi here, while 0 and 2 in
    // magicAddons below are LASERGUIDE and COIN.
    EXPECT_EQ(d.addonDistribution, (std::vector<ArrowTypes>{ArrowTypes::normal, ArrowTypes::multi}));
    EXPECT_EQ(d.addonAmounts, (std::vector<int>{5, 10, 15}));
    EXPECT_FLOAT_EQ(d.magicAddonRate, 20);
    EXPECT_EQ(d.magicAddons, (std::vector<MagicAddon>{MagicAddon::LASERGUIDE, MagicAddon::COIN}));
    EXPECT_FLOAT_EQ(d.speedMultiplier, 1.1f);
    EXPECT_FLOAT_EQ(d.defUnitFrequency, 3);
    EXPECT_EQ(d.InitialAmmo, (std::array<int, 5>{10, 2, 0, 0, 0}));
    EXPECT_EQ(d.hpUntilNextAddon, 8);
    EXPECT_EQ(d.dailyBoss, "Bosses/A");
    EXPECT_EQ(c.gearbox, (std::array<float, 4>{0.5f, 0.75f, 1, 2}));
    EXPECT_FLOAT_EQ(c.initialDayLength, 30);
    // Neither fly rate is in the script, so 15 and 25 are defaults, and the empty warning text
    // above shows that leaving them out is no fault.
    EXPECT_FLOAT_EQ(c.flyRateMin, 15);
    EXPECT_FLOAT_EQ(c.flyRateMax, 25);
    EXPECT_EQ(c.LargestFormationNumber(), 3);
    ASSERT_EQ(c.helpPanelsDaily.size(), 1u);
    EXPECT_EQ(c.helpPanelsDaily[0].id, "0");
    EXPECT_EQ(c.helpPanelsDaily[0].dailyHelp, (std::vector<std::string>{"help_controls"}));
    EXPECT_EQ(DayContent::FormationPath(12), "Formations/12");
}

// Each case changes one field of day 5 and expects a message naming day and field, plus a harmless
// value in its place. A fault costs as little as possible: a bad list entry may go alone, but
// pickups whose sizes or rate make no sense go entirely.
TEST_F(DayContentTest, BadDayFieldsAreLoggedWithDayAndFieldAndMadeSafe) {
    struct Case {
        const char* field;
        json value;  // null: the field is left out
        const char* logged;
        std::function<void(const DayPrefs&)> check;
    };
    // The fallback world follows from the day number, not from neighbouring days, which all use
    // world 3 in the small script.
    const int world5 = BackgroundManager::DefaultWorldForDay(5);
    // The numbers lean on SmallScript, whose largest formation is 3. A unitRangeStart of 7 falls
    // back to 0 and leaves the end at 3; a unitRangeEnd of 9 becomes 0, so the range shrinks to
    // 0..0. An unknown boss gives way to the first listed one. A misspelt field or a wrong
    // dayCount is reported, but the day keeps its other values.
    const Case cases[] = {
        {"backgroundNumber", 11, "day 5, backgroundNumber",
         [&](const DayPrefs& d) { EXPECT_EQ(d.backgroundNumber, world5); }},
        {"backgroundNumber", "3", "day 5, backgroundNumber",
         [&](const DayPrefs& d) { EXPECT_EQ(d.backgroundNumber, world5); }},
        {"highlightedComplexes",
         {1, 2},
         "day 5, highlightedComplexes",
         [](const DayPrefs& d) { EXPECT_TRUE(d.highlightedComplexes.empty()); }},
        {"highlightedComplexes",
         {1, 2, 9},
         "day 5, highlightedComplexes",
         [](const DayPrefs& d) { EXPECT_TRUE(d.highlightedComplexes.empty()); }},
        {"unitRangeStart", 7, "day 5, unitRangeStart",
         [](const DayPrefs& d) { EXPECT_EQ(std::make_pair(d.unitRangeStart, d.unitRangeEnd), std::make_pair(0, 3)); }},
        {"unitRangeStart", 2.5, "day 5, unitRangeStart", [](const DayPrefs& d) { EXPECT_EQ(d.unitRangeStart, 0); }},
        {"unitRangeEnd", 9, "day 5, unitRangeEnd", [](const DayPrefs& d) { EXPECT_EQ(d.unitRangeEnd, 0); }},
        {"addonDistribution",
         {0, 7, -1, 4},
         "day 5, addonDistribution",
         [](const DayPrefs& d) {
             // 7 and -1 are dropped one by one; 0 and 4 stay in their order as normal and heavy.
             EXPECT_EQ(d.addonDistribution, (std::vector<ArrowTypes>{ArrowTypes::normal, ArrowTypes::heavy}));
         }},
        {"addonAmounts",
         {5, 10},
         "day 5, addonAmounts",
         [](const DayPrefs& d) { EXPECT_TRUE(d.addonDistribution.empty()) << "no pickup without its sizes"; }},
        {"addonAmounts",
         {5, -3, 10},
         "day 5, addonAmounts",
         [](const DayPrefs& d) { EXPECT_TRUE(d.addonDistribution.empty()) << "a pickup never takes arrows"; }},
        {"hpUntilNextAddon", 0, "day 5, hpUntilNextAddon",
         [](const DayPrefs& d) { EXPECT_TRUE(d.addonDistribution.empty()); }},
        {"magicAddons",
         {0, 3, 9},
         "day 5, magicAddons",
         [](const DayPrefs& d) { EXPECT_EQ(d.magicAddons, (std::vector<MagicAddon>{MagicAddon::LASERGUIDE})); }},
        {"magicAddonRate", 0, "day 5, magicAddonRate",
         [](const DayPrefs& d) { EXPECT_TRUE(d.magicAddons.empty()) << "no pickup flood"; }},
        {"speedMultiplier", -1, "day 5, speedMultiplier",
         [](const DayPrefs& d) { EXPECT_FLOAT_EQ(d.speedMultiplier, 1); }},
        {"defUnitFrequency", 0, "day 5, defUnitFrequency",
         [](const DayPrefs& d) { EXPECT_FLOAT_EQ(d.defUnitFrequency, 4); }},
        {"InitialAmmo",
         {5, -2, 1},
         "day 5, InitialAmmo",
         [](const DayPrefs& d) {
             // The negative -2 becomes 0, and the two kinds missing from the short list get 0 as
             // well, while 5 and 1 stay in their places.
             EXPECT_EQ(d.InitialAmmo, (std::array<int, 5>{5, 0, 1, 0, 0}));
         }},
        {"dailyBoss", "Bosses/Nope", "day 5, dailyBoss", [](const DayPrefs& d) { EXPECT_EQ(d.dailyBoss, "Bosses/A"); }},
        {"speedMultiplier", nullptr, "day 5, speedMultiplier: is missing",
         [](const DayPrefs& d) { EXPECT_FLOAT_EQ(d.speedMultiplier, 1); }},
        {"speedMultiplyer", 2, "day 5, speedMultiplyer: is not a field",
         [](const DayPrefs& d) { EXPECT_FLOAT_EQ(d.speedMultiplier, 1.1f); }},
        {"dayCount", 6, "day 5, dayCount", [](const DayPrefs& d) { EXPECT_EQ(d.backgroundNumber, 3); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.value.dump());
        json doc = SmallScript();
        // A reference into doc, so the edits below change the script that is dumped and not a copy
        // of the day.
        json& day = doc["days"][5];
        if (c.value.is_null())
            day.erase(c.field);
        else
            day[c.field] = c.value;
        LogCapture log;
        const DayContent content = DayContent::Parse(doc.dump(), "bad.json");
        EXPECT_TRUE(Logged(log, std::string("Day content bad.json: ") + c.logged)) << Warnings(log);
        ASSERT_EQ(content.days.size(), 40u);
        c.check(content.days[5]);
        // The day next to the spoiled one must keep its values, which shows that a repair stays
        // within its day.
        EXPECT_EQ(content.days[4].addonAmounts, (std::vector<int>{5, 10, 15})) << "other days untouched";
    }
}

// Faults in the script as a whole, where the repair may reach many days. Each spoil function edits
// a fresh SmallScript, so the cases don't influence each other.
TEST_F(DayContentTest, BadScriptsAreLoggedAndStillGiveFortySafeDays) {
    struct Case {
        const char* name;
        std::function<void(json&)> spoil;
        const char* logged;
        std::function<void(const DayContent&)> check;
    };
    // A script one day short is filled up and one a day too long is cut, both to forty. The case
    // with 41 days has no check of its own because the loop already asserts the count.
    const Case cases[] = {
        {"39 days", [](json& d) { d["days"].erase(d["days"].size() - 1); }, "days: 39 days instead of 40",
         [](const DayContent& c) { EXPECT_EQ(c.days[39].dailyBoss, c.days[38].dailyBoss); }},
        {"41 days", [](json& d) { d["days"].push_back(d["days"][0]); }, "days: 41 days instead of 40",
         [](const DayContent&) {}},
        {"no days", [](json& d) { d.erase("days"); }, "days: no list of days",
         [](const DayContent& c) {
             EXPECT_EQ(c.days[7].backgroundNumber, BackgroundManager::DefaultWorldForDay(7));
             EXPECT_TRUE(c.days[7].addonDistribution.empty());
             EXPECT_EQ(c.days[7].unitRangeStart, 0);
         }},
        {"falling gearbox",
         [](json& d) {
             // 0.9 after 1 is a step down. The whole gearbox is then replaced by ones; the good
             // values are not kept.
             d["gearbox"] = {1, 0.9, 1.1, 1.2};
         },
         "gearbox",
         [](const DayContent& c) {
             EXPECT_EQ(c.gearbox, (std::array<float, 4>{1, 1, 1, 1}));
         }},
        {"three gears",
         [](json& d) {
             d["gearbox"] = {1, 1.1, 1.2};
         },
         "gearbox",
         [](const DayContent& c) {
             EXPECT_EQ(c.gearbox, (std::array<float, 4>{1, 1, 1, 1}));
         }},
        {"short first day", [](json& d) { d["initialDayLength"] = 2; }, "initialDayLength",
         [](const DayContent& c) { EXPECT_FLOAT_EQ(c.initialDayLength, 45); }},
        {"fly bounds crossed",
         [](json& d) {
             // Each bound would do alone, but 30 is above 10, so the pair is replaced together by
             // 15 and 25.
             d["flyRateMin"] = 30;
             d["flyRateMax"] = 10;
         },
         "flyRateMin/flyRateMax",
         [](const DayContent& c) {
             EXPECT_EQ(std::make_pair(c.flyRateMin, c.flyRateMax), std::make_pair(15.f, 25.f));
         }},
        {"help day not decimal",
         [](json& d) {
             // The leading zero is enough to refuse the id. The entry is dropped, and the message
             // says [1] because the script's own panel holds index 0.
             d["helpPanelsDaily"].push_back({{"id", "05"}, {"dailyHelp", {"x"}}});
         },
         "helpPanelsDaily[1]: id \"05\"", [](const DayContent& c) { EXPECT_EQ(c.helpPanelsDaily.size(), 1u); }},
        {"help day twice", [](json& d) { d["helpPanelsDaily"].push_back(d["helpPanelsDaily"][0]); },
         "helpPanelsDaily[1]: day 0 is listed twice",
         [](const DayContent& c) { EXPECT_EQ(c.helpPanelsDaily.size(), 1u); }},
        {"formation twice",
         [](json& d) {
             d["formations"].push_back({{"number", 2}, {"kind", "Basic"}});
         },
         "formations[4]: number 2 is listed twice", [](const DayContent& c) { EXPECT_EQ(c.formations.size(), 4u); }},
        {"no formations", [](json& d) { d.erase("formations"); }, "formations: no formation numbering",
         [](const DayContent& c) {
             // Without a numbering only formation 0 is left, so the script's range of 0 to 3
             // shrinks to 0 and the highlighted 1, 2 and 3 go.
             EXPECT_EQ(c.LargestFormationNumber(), 0);
             EXPECT_EQ(c.days[3].unitRangeEnd, 0);
             EXPECT_TRUE(c.days[3].highlightedComplexes.empty());
         }},
        {"no bosses", [](json& d) { d.erase("bosses"); }, "bosses: no boss list",
         [](const DayContent& c) { EXPECT_EQ(c.days[3].dailyBoss, "Bosses/TwoBalloons"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        json doc = SmallScript();
        c.spoil(doc);
        LogCapture log;
        const DayContent content = DayContent::Parse(doc.dump(), "bad.json");
        EXPECT_TRUE(Logged(log, std::string("Day content bad.json: ") + c.logged)) << Warnings(log);
        ASSERT_EQ(content.days.size(), 40u);
        c.check(content);
    }
}

TEST_F(DayContentTest, AFileThatCannotBeReadGivesPlainStandInDays) {
    const std::string missing = (std::filesystem::temp_directory_path() / "hamfall-no-such-days.json").string();
    // All three contents are loaded before the loop body first runs, with no log capture in place;
    // that is why the message is checked by a separate load at the end.
    for (const auto& [what, content] : {std::pair{"missing file", DayContent::Load(missing)},
                                        std::pair{"not JSON", DayContent::Parse("{\"days\": [", "broken.json")},
                                        std::pair{"not an object", DayContent::Parse("[1, 2]", "list.json")}}) {
        SCOPED_TRACE(what);
        EXPECT_FALSE(content.fromFile);
        ASSERT_EQ(content.days.size(), 40u);
        for (int d = 0; d < 40; ++d) {
            const DayPrefs& day = content.days[static_cast<std::size_t>(d)];
            EXPECT_EQ(day.backgroundNumber, BackgroundManager::DefaultWorldForDay(d));
            EXPECT_TRUE(day.addonDistribution.empty() && day.magicAddons.empty());
            EXPECT_GT(day.defUnitFrequency, 0);
            EXPECT_FALSE(day.dailyBoss.empty());
        }
        EXPECT_EQ(content.gearbox, (std::array<float, 4>{1, 1, 1, 1}));
        EXPECT_FLOAT_EQ(content.initialDayLength, 45);
    }
    LogCapture log;
    // The result is dropped, as this load is only there to produce the message. A file that cannot
    // be read is an Error that names the path.
    DayContent::Load(missing);
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "Day content: cannot read " + missing + "; every day is a plain stand-in"));
}

}  // namespace
}  // namespace hamfall
