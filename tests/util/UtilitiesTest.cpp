/*
 * Checks the Utilities helpers for chances, random picks, camera bounds, time text and stored
 * preferences, together with the DateTime and TimeSpan types they work on. Random tests load the
 * engine's generator with known draws, call a helper, then compare its result and, in most of
 * them, the number of draws left over. Failure tests hold a LogCapture while the helper runs and
 * count the lines it gathers. Preference tests share the PlayerPrefs store, which their fixture
 * closes before and after each test, so no test inherits an open file from another.
 */
#include "util/Utilities.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/Screen.h"
#include "engine/World.h"

#include "support/WorldTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace hamfall {
namespace {

using namespace std::chrono_literals;
using engine::World;

// Adds nothing to WorldTest; it is the common base that the plain tests and the parameterised
// fixtures below build on.
class UtilitiesTest : public testing::WorldTest {
protected:
};

// The draw that Random::Range(0, 1001) turns into `k`.
float PerMilleDraw(int k) { return (static_cast<float>(k) + 0.5f) / 1001.0f; }

// ---- chances ---------------------------------------------------------------------------------

struct ChanceCase {
    float chance;
    std::optional<float> draw;  // none: the answer must come without a draw
    bool expected;
};
// GoogleTest finds this overload through the argument's namespace and uses it to name a failing
// case; without it the struct would be printed as raw bytes.
void PrintTo(const ChanceCase& c, std::ostream* os) {
    *os << "chance " << c.chance;
    if (c.draw) *os << " against " << *c.draw;
}

// WithParamInterface is mixed in, rather than deriving from TestWithParam, because the fixture
// already gets its test base class through UtilitiesTest.
class UtilitiesChance : public UtilitiesTest, public ::testing::WithParamInterface<ChanceCase> {};

TEST_P(UtilitiesChance, FloatChanceAgainstOneDraw) {
    const ChanceCase& c = GetParam();
    // A value is scripted even when no draw is expected. It then has to be still there afterwards,
    // which is how the last check proves that chances such as 0 or 3 are settled without touching
    // the generator.
    engine::Random::Script({c.draw.value_or(0.5f)});
    EXPECT_EQ(Utilities::Chance(c.chance), c.expected);
    EXPECT_EQ(engine::Random::ScriptedLeft(), c.draw ? 0u : 1u);
}

// The comparison includes its boundary: a draw of 0.3 passes a chance of 0.3, while 0.31 does not.
// Chances at or below 0 and at or above 1 are decided before drawing, so they hold whatever the
// generator would give.
INSTANTIATE_TEST_SUITE_P(Utilities, UtilitiesChance,
                         ::testing::Values(ChanceCase{0, std::nullopt, false}, ChanceCase{-0.5f, std::nullopt, false},
                                           ChanceCase{1, std::nullopt, true}, ChanceCase{3, std::nullopt, true},
                                           ChanceCase{0.3f, 0.3f, true}, ChanceCase{0.3f, 0.0f, true},
                                           ChanceCase{0.3f, 0.31f, false}, ChanceCase{0.99f, 1.0f, false}));

struct PerMilleCase {
    int chance;
    std::optional<int> drawn;  // what the 0..1000 draw gives; none: no draw at all
    bool expected;
};
void PrintTo(const PerMilleCase& c, std::ostream* os) {
    *os << c.chance << " per mille";
    if (c.drawn) *os << " against " << *c.drawn;
}

class UtilitiesChancePerMille : public UtilitiesTest, public ::testing::WithParamInterface<PerMilleCase> {};

TEST_P(UtilitiesChancePerMille, IntChanceAgainstADrawOfZeroToAThousand) {
    const PerMilleCase& c = GetParam();
    engine::Random::Script({c.drawn ? PerMilleDraw(*c.drawn) : 0.5f});
    // The int argument selects the per mille overload. The type matters to callers: 1 as an int is
    // one per mille, while 1 as a float is certainty.
    EXPECT_EQ(Utilities::Chance(c.chance), c.expected);
    EXPECT_EQ(engine::Random::ScriptedLeft(), c.drawn ? 0u : 1u);
}

// 1 per mille holds for draws 0 and 1: two chances in 1001.
INSTANTIATE_TEST_SUITE_P(Utilities, UtilitiesChancePerMille,
                         ::testing::Values(PerMilleCase{0, std::nullopt, false}, PerMilleCase{-3, std::nullopt, false},
                                           PerMilleCase{1000, std::nullopt, true},
                                           PerMilleCase{1500, std::nullopt, true}, PerMilleCase{1, 0, true},
                                           PerMilleCase{1, 1, true}, PerMilleCase{1, 2, false},
                                           PerMilleCase{999, 999, true}, PerMilleCase{999, 1000, false}));

// A draw of exactly 1.0 would scale to 1001, which lies outside the exclusive upper bound, so
// Range has to bring it back to 1000. The loop then confirms PerMilleDraw: for 2 it gives 2.5 /
// 1001, which scales back to 2.5 and drops to 2, well clear of rounding at either edge.
TEST_F(UtilitiesTest, DrawForOnePerMilleReachesBothEndsOfTheRange) {
    engine::Random::Script({0.0f, 1.0f});
    EXPECT_EQ(engine::Random::Range(0, 1001), 0);
    EXPECT_EQ(engine::Random::Range(0, 1001), 1000);
    for (int k : {0, 1, 2, 500, 1000}) {
        engine::Random::Script({PerMilleDraw(k)});
        EXPECT_EQ(engine::Random::Range(0, 1001), k) << "the helper of these tests";
    }
}

// ---- random picks ----------------------------------------------------------------------------

struct PickCase {
    std::vector<float> weights;
    float draw;  // Random::Value(); the pick's r is draw × sum of weights
    // Index of the weight that should be picked, or -1 when there is nothing to pick from.
    int expected;
};
void PrintTo(const PickCase& c, std::ostream* os) { *os << c.weights.size() << " weights, draw " << c.draw; }

class UtilitiesWeighted : public UtilitiesTest, public ::testing::WithParamInterface<PickCase> {};

TEST_P(UtilitiesWeighted, IndexAndItemFormsWalkTheSameRunningSum) {
    const PickCase& c = GetParam();
    engine::Random::Script({c.draw});
    EXPECT_EQ(Utilities::Random(c.weights), c.expected);

    std::vector<std::pair<std::string, float>> items;
    for (std::size_t i = 0; i < c.weights.size(); ++i) items.emplace_back("item" + std::to_string(i), c.weights[i]);
    // The index form has used up its draw, so the same value is scripted again to make both forms
    // face an identical pick.
    engine::Random::Script({c.draw});
    // With no items the item form has no index to return, so it answers with a default-constructed
    // item, here an empty string.
    EXPECT_EQ(Utilities::Random(items), c.expected < 0 ? std::string() : "item" + std::to_string(c.expected));
    // This holds for the empty list too: that pick also consumes its draw, so the sequence of
    // later random numbers does not depend on whether the list had items.
    EXPECT_EQ(engine::Random::ScriptedLeft(), 0u) << "one draw per pick";
}

// Weights 1, 1, 2 sum to 4 and give running sums 1, 2, 4. Draw 0.25 makes r = 1, which the first
// sum already reaches, so index 0 wins; 0.26 makes r = 1.04 and moves on to index 1; 0.51 makes r
// = 2.04 and reaches index 2. With 0, 0, 5 any r above 0 passes over both zero weights.
INSTANTIATE_TEST_SUITE_P(Utilities, UtilitiesWeighted,
                         ::testing::Values(PickCase{{0, 0, 5}, 0.0f, 0},  // r exactly 0 lands on the first zero weight
                                           PickCase{{0, 0, 5}, 0.01f, 2}, PickCase{{0, 0, 5}, 1.0f, 2},
                                           PickCase{{1, 1, 2}, 0.25f, 0},  // a boundary belongs to the earlier item
                                           PickCase{{1, 1, 2}, 0.26f, 1}, PickCase{{1, 1, 2}, 0.5f, 1},
                                           PickCase{{1, 1, 2}, 0.51f, 2}, PickCase{{1, 1, 2}, 1.0f, 2},
                                           PickCase{{}, 0.5f, -1}));

// Four items each own a quarter of the draw, and a boundary goes to the earlier one, as in the
// weighted pick: 0.5 × 4 = 2 still gives the second item, 0.74 × 4 = 2.96 the third and 0.76 × 4 =
// 3.04 the fourth. A draw of 1.0 stays on the last item instead of running past the end.
TEST_F(UtilitiesTest, UniformPickSplitsTheDrawIntoEqualParts) {
    const std::vector<std::string> balloons{"red", "blue", "green", "gold"};
    const std::vector<std::pair<float, std::string>> cases{{0.0f, "red"},  {0.25f, "red"},   {0.26f, "blue"},
                                                           {0.5f, "blue"}, {0.74f, "green"}, {0.76f, "gold"},
                                                           {1.0f, "gold"}};
    for (const auto& [draw, expected] : cases) {
        engine::Random::Script({draw});
        EXPECT_EQ(Utilities::Random(balloons), expected) << "draw " << draw;
    }
    // The 0 is a default-constructed int, not an index, so a caller cannot tell an empty list from
    // a picked zero by the result alone.
    EXPECT_EQ(Utilities::Random(std::vector<int>{}), 0);
    EXPECT_EQ(Utilities::Random(std::vector<std::string>{}), "");
}

// ---- camera ----------------------------------------------------------------------------------

TEST_F(UtilitiesTest, CameraBoundsSpanTheVisibleBoxBetweenTheClipPlanes) {
    auto* camera = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
    camera->GetTransform().SetPosition({10, 20, 30});
    camera->orthographicSize = 5;
    camera->nearClipPlane = -100;
    camera->farClipPlane = 300;
    // The width of the bounds follows the screen's aspect ratio, so the size must be set before
    // they are computed: 1600 / 1200 = 4 / 3.
    engine::Screen::SetSize(1600, 1200);

    const Bounds b = Utilities::GetCameraOrthographicBounds(*camera);
    // The bounds are held by value and were worked out at the earlier size, so this change does
    // not affect the checks below.
    engine::Screen::SetSize(1920, 1080);
    // The centre sits halfway between the clip planes, not at the camera: z = 30 + (-100 + 300) /
    // 2 = 130.
    EXPECT_EQ(b.center, engine::Vector3(10, 20, 130));
    EXPECT_FLOAT_EQ(b.extents.x, 5 * 4.0f / 3.0f);
    EXPECT_FLOAT_EQ(b.extents.y, 5);
    // Extents are half sizes: the planes are 400 apart, so 200 each way, which puts the far side
    // at 130 + 200 = 330.
    EXPECT_FLOAT_EQ(b.extents.z, 200);
    EXPECT_FLOAT_EQ(b.Min().y, 15);
    EXPECT_FLOAT_EQ(b.Max().z, 330);
}

// ---- saved times -----------------------------------------------------------------------------

TEST_F(UtilitiesTest, DateTimeCountsTicksFromYearOne) {
    EXPECT_EQ(DateTime(1, 1, 1).Ticks(), 0);
    EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), DateTime::kUnixEpochTicks);
    EXPECT_EQ(DateTime(2024, 2, 29, 13, 45, 30).Ticks(), 638448111300000000);
    EXPECT_EQ(DateTime(1999, 12, 31, 23, 59, 59).Ticks(), 630822815990000000);
    // Only the day may overflow like this; a month out of range is refused and logged, as a later
    // test shows.
    EXPECT_EQ(DateTime(2024, 2, 30), DateTime(2024, 3, 1)) << "a day past the month's end runs on";

    const DateTime t(2024, 2, 29, 13, 45, 30);
    EXPECT_EQ(t.Hour(), 13);
    EXPECT_EQ(t.Minute(), 45);
    EXPECT_EQ(t.Second(), 30);
    // Adding 11 hours to 13:45:30 passes midnight on the leap day, so the date must roll into
    // March as well.
    EXPECT_EQ(t + 11h, DateTime(2024, 3, 1, 0, 45, 30));
    EXPECT_EQ(DateTime(2024, 3, 1) - DateTime(2024, 2, 28), TimeSpan(48h));
}

TEST_F(UtilitiesTest, DateTimeNowFollowsTheSystemClock) {
    // Read before DateTime::Now() so that the offset cannot be negative on a steadily advancing
    // clock. Casting to ticks drops any finer fraction, which only moves this moment earlier.
    const auto before = std::chrono::system_clock::now();
    const DateTime now = DateTime::Now();
    const auto sinceEpoch = std::chrono::duration_cast<TimeSpan>(before.time_since_epoch());
    const TimeSpan offset = now - (DateTime(1970, 1, 1) + sinceEpoch);
    EXPECT_GE(offset, TimeSpan::zero());
    // The minute leaves room for a slow run but is far below a time zone's offset, so a Now()
    // shifted from the Unix clock by whole hours would fail.
    EXPECT_LT(offset, TimeSpan(60s));
}

TEST_F(UtilitiesTest, DateTimeWithAnImpossibleMonthLogsAndIsZero) {
    engine::LogCapture log;
    EXPECT_EQ(DateTime(2024, 13, 1).Ticks(), 0);
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(UtilitiesTest, TimesTravelAsTheDecimalTextOfTheirTicks) {
    // A tick is 100 nanoseconds, so 1.5 seconds come to 15,000,000 of them.
    EXPECT_EQ(Utilities::TimeToString(TimeSpan(1500ms)), "15000000");
    EXPECT_EQ(Utilities::TimeToString(TimeSpan(-2s)), "-20000000");
    EXPECT_EQ(Utilities::TimeToString(DateTime(1970, 1, 1)), "621355968000000000");
    EXPECT_EQ(Utilities::StringToTimeSpan("15000000"), TimeSpan(1500ms));
    EXPECT_EQ(Utilities::StringToTimeSpan("-20000000"), TimeSpan(-2s));
    EXPECT_EQ(Utilities::StringToDateTime("621355968000000000"), DateTime(1970, 1, 1));

    // The extremes must survive the round trip. The minimum has no positive counterpart, so
    // reading the digits first and negating afterwards would overflow on it.
    for (TimeSpan span : {TimeSpan::zero(), TimeSpan(1), TimeSpan::max(), TimeSpan::min()})
        EXPECT_EQ(Utilities::StringToTimeSpan(Utilities::TimeToString(span)), span);
}

class UtilitiesBadTicks : public UtilitiesTest, public ::testing::WithParamInterface<const char*> {};

// Parsing is strict: the whole text must be a plain decimal number with at most a leading minus.
// Spaces, a plus sign, a fraction or trailing letters reject it outright instead of yielding the
// leading digits, and so does a number too large for 64 bits.
TEST_P(UtilitiesBadTicks, LogAnErrorAndReadAsZero) {
    engine::LogCapture log;
    EXPECT_EQ(Utilities::StringToTimeSpan(GetParam()), TimeSpan::zero());
    EXPECT_EQ(Utilities::StringToDateTime(GetParam()).Ticks(), 0);
    // Each of the two calls logs one line. This is an ASSERT because the next check indexes into
    // the list and must not run on an empty one.
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error);
}

INSTANTIATE_TEST_SUITE_P(Utilities, UtilitiesBadTicks,
                         ::testing::Values("", "abc", "12x", " 12", "12 ", "1.5", "+5", "99999999999999999999"));

struct FormatCase {
    TimeSpan span;
    const char* expected;
};
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.span.count() << " ticks"; }

class UtilitiesFormatSpan : public UtilitiesTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(UtilitiesFormatSpan, ShowsWholeHoursUpToNinetyNine) {
    EXPECT_EQ(Utilities::FormatTime(GetParam().span), GetParam().expected);
}

// Only the hours are capped, while minutes and seconds keep their real values: 5 days 3:04:05 is
// 123 hours and shows as 99:04:05, and 100 hours show as 99:00:00, less than 99:59:59 does.
// Fractions of a second are cut, not rounded, and negative spans show as zero.
INSTANTIATE_TEST_SUITE_P(Utilities, UtilitiesFormatSpan,
                         ::testing::Values(FormatCase{TimeSpan::zero(), "00:00:00"}, FormatCase{1h + 2s, "01:00:02"},
                                           FormatCase{26h + 3min + 4s, "26:03:04"},
                                           FormatCase{99h + 59min + 59s, "99:59:59"}, FormatCase{100h, "99:00:00"},
                                           FormatCase{5 * 24h + 3h + 4min + 5s, "99:04:05"},
                                           FormatCase{59s + 999ms, "00:00:59"}, FormatCase{-5s, "00:00:00"}));

TEST_F(UtilitiesTest, FormatTimeOfADateShowsItsTimeOfDay) {
    EXPECT_EQ(Utilities::FormatTime(DateTime(2020, 5, 6, 7, 8, 9)), "07:08:09");
    EXPECT_EQ(Utilities::FormatTime(DateTime(2020, 5, 6, 23, 59, 59)), "23:59:59");
    EXPECT_EQ(Utilities::FormatTime(DateTime(2020, 5, 6) + 1500ms), "00:00:01");
}

// ---- preferences -----------------------------------------------------------------------------

class UtilitiesPrefs : public UtilitiesTest {
protected:
    // Starts each test without an open file, so tests that skip OpenFile() work on values that are
    // not backed by one.
    void SetUp() override {
        UtilitiesTest::SetUp();
        engine::PlayerPrefs::Close();
    }
    // The store is closed before its directory is deleted, so the database is not removed while in
    // use. An empty dir means that no directory was made and there is nothing to delete.
    void TearDown() override {
        engine::PlayerPrefs::Close();
        if (!dir.empty()) std::filesystem::remove_all(dir);
        UtilitiesTest::TearDown();
    }
    // Opens the store on a new file in its own temporary directory and returns the path, or an
    // empty string if either step fails. mkdtemp overwrites the X characters in place, hence the
    // mutable string. dir is set before opening, so TearDown() still cleans up when Open() fails.
    std::string OpenFile() {
        std::string pattern = (std::filesystem::temp_directory_path() / "hamfall-util-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) return {};
        dir = pattern;
        file = dir + "/prefs.sqlite3";
        return engine::PlayerPrefs::Open(file) ? file : std::string();
    }
    std::string dir, file;
};

TEST_F(UtilitiesPrefs, TimesAreStoredAsTicksTextAndReadBack) {
    Utilities::SetPlayerPref("bonus.cooldown", TimeSpan(1500ms));
    Utilities::SetPlayerPref("bonus.last", DateTime(2024, 2, 29, 13, 45, 30));
    EXPECT_EQ(engine::PlayerPrefs::GetString("bonus.cooldown"), "15000000");
    EXPECT_EQ(engine::PlayerPrefs::GetString("bonus.last"), "638448111300000000");

    // A default can be given as tick text or as a typed value; with the key present, both forms
    // must ignore it and return what was stored.
    EXPECT_EQ(Utilities::GetPlayerPrefTimeSpan("bonus.cooldown", "0"), TimeSpan(1500ms));
    EXPECT_EQ(Utilities::GetPlayerPrefTimeSpan("bonus.cooldown", TimeSpan::zero()), TimeSpan(1500ms));
    EXPECT_EQ(Utilities::GetPlayerPrefDateTime("bonus.last", "0"), DateTime(2024, 2, 29, 13, 45, 30));
    EXPECT_EQ(Utilities::GetPlayerPrefDateTime("bonus.last", DateTime()), DateTime(2024, 2, 29, 13, 45, 30));
}

TEST_F(UtilitiesPrefs, MissingTimesReadAsTheDefault) {
    // The text default goes through the same parsing as stored text: 20,000,000 ticks are 2
    // seconds.
    EXPECT_EQ(Utilities::GetPlayerPrefTimeSpan("missing", "20000000"), TimeSpan(2s));
    EXPECT_EQ(Utilities::GetPlayerPrefTimeSpan("missing", TimeSpan(3s)), TimeSpan(3s));
    EXPECT_EQ(Utilities::GetPlayerPrefDateTime("missing", "621355968000000000"), DateTime(1970, 1, 1));
    EXPECT_EQ(Utilities::GetPlayerPrefDateTime("missing", DateTime(2000, 1, 1)), DateTime(2000, 1, 1));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("missing")) << "reading stores nothing";
}

TEST_F(UtilitiesPrefs, DamagedTimeTextLogsAndReadsAsZero) {
    engine::PlayerPrefs::SetString("bonus.cooldown", "soon");
    // Capturing starts after the bad text is stored, so the single line counted below comes from
    // reading it.
    engine::LogCapture log;
    // The default stands in for a missing key only. Text that is present but unreadable gives
    // zero, not the 5 seconds passed here.
    EXPECT_EQ(Utilities::GetPlayerPrefTimeSpan("bonus.cooldown", TimeSpan(5s)), TimeSpan::zero());
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(UtilitiesPrefs, BoolsAreOneOrZeroAndOnlyOneIsTrue) {
    Utilities::SetPlayerPref("sound.on", true);
    Utilities::SetPlayerPref("music.on", false);
    // The default of -1 separates a stored 0 from a key that was never written.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("sound.on", -1), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("music.on", -1), 0);
    EXPECT_TRUE(Utilities::GetPlayerPrefBool("sound.on", false));
    EXPECT_FALSE(Utilities::GetPlayerPrefBool("music.on", true));
    EXPECT_TRUE(Utilities::GetPlayerPrefBool("missing", true));
    EXPECT_FALSE(Utilities::GetPlayerPrefBool("missing", false));

    engine::PlayerPrefs::SetInt("odd", 2);
    // The default is true, so a false result shows that the stored 2 was read and compared with 1,
    // not treated as missing or as any nonzero value.
    EXPECT_FALSE(Utilities::GetPlayerPrefBool("odd", true));
    engine::PlayerPrefs::SetString("text", "1");
    EXPECT_FALSE(Utilities::GetPlayerPrefBool("text", false)) << "a text is not an int";
}

TEST_F(UtilitiesPrefs, EverySetterSavesAtOnce) {
    ASSERT_FALSE(OpenFile().empty());
    Utilities::SetPlayerPref("bonus.cooldown", TimeSpan(1500ms));
    Utilities::SetPlayerPref("bonus.last", DateTime(1970, 1, 1));
    Utilities::SetPlayerPref("sound.on", false);
    {
        engine::LogCapture log;
        // Close() logs when it finds changes that were not saved, so a silent close shows that
        // each setter had already saved its own.
        engine::PlayerPrefs::Close();
        EXPECT_TRUE(log.Lines().empty()) << "closing found unsaved changes";
    }
    ASSERT_TRUE(engine::PlayerPrefs::Open(file));
    // These values come from the reopened file. Each default differs from what was stored, so a
    // lost entry would show up as a mismatch.
    EXPECT_EQ(Utilities::GetPlayerPrefTimeSpan("bonus.cooldown", "0"), TimeSpan(1500ms));
    EXPECT_EQ(Utilities::GetPlayerPrefDateTime("bonus.last", "0"), DateTime(1970, 1, 1));
    EXPECT_FALSE(Utilities::GetPlayerPrefBool("sound.on", true));
}

}  // namespace
}  // namespace hamfall
