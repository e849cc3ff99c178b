#include "progress/AchievementManager.h"

#include "combat/Arrow.h"
#include "combat/Balloon.h"
#include "combat/BottomTrigger.h"
#include "combat/GunHandler.h"
#include "engine/Fields.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/GamePaths.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/World.h"
#include "game/BackgroundManager.h"
#include "game/GameManager.h"
#include "game/PlayState.h"
#include "game/Spawn.h"
#include "progress/AlertDisplay.h"
#include "ui/ButtonPracticeDone.h"

#include "support/IdleSpawner.h"
#include "support/TempStore.h"
#include "support/WorldTest.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace hamfall {
namespace {

using engine::GameObject;
using engine::LogCapture;
using engine::LogLevel;
using engine::PlayerPrefs;

// The name is derived from the id, so a badge text such as "Name of shoot5" tells which goal sent
// it. An empty `next` ends the chain at this goal.
Achievement Goal(std::string id, float target, std::string next = "") {
    Achievement a;
    a.id = id;
    a.name = "Name of " + id;
    a.description = "Do " + id;
    a.targetProgress = target;
    a.nextLevel = std::move(next);
    return a;
}

// Every id the manager counts, as the game's events name them.
const std::vector<std::string> kCountedIds = {"shoot5",
                                              "shoot5double",
                                              "shoot5fire",
                                              "shoot5metal",
                                              "shoot5heavy",
                                              "shoot300overall",
                                              "shoot20pigs",
                                              "shoot20fallingpigs",
                                              "shoot10complex",
                                              "kill20pigs",
                                              "kill10pigsd1",
                                              "kill20pigsd2",
                                              "kill20pigsd3",
                                              "kill25pigsd4",
                                              "kill25pigsd5",
                                              "kill30pigsd6",
                                              "kill30pigsd7",
                                              "kill35pigsd10",
                                              "kill30pigsd1_5",
                                              "kill150pigsd1_10",
                                              "kill50pigsd6_10",
                                              "get50treasures",
                                              "get150trasuresd10",
                                              "escape5",
                                              "score10k",
                                              "day2",
                                              "have100normal",
                                              "have100double",
                                              "have100fire",
                                              "have100metal",
                                              "have100heavy",
                                              "playfor20m",
                                              "doublecombo20",
                                              "triplecombo20",
                                              "quadcombo20"};

// A game manager on a given day in a given play state, an inactive alert display (its queues
// keep what reaches them, exactly as sent), and the manager over a list made for the test.
class AchievementManagerTest : public testing::WorldTest {
protected:
    // The shipped list is remembered before a test can replace it, since the current list outlives
    // the test. Both states start as PLAYING: the game manager's state gates the count of owned
    // arrows, and the spawner's play state gates practice and score. A store that fails to open
    // ends the set-up here, and gtest then skips the test body.
    void SetUp() override {
        WorldTest::SetUp();
        store = std::make_unique<testing::TempStore>("hamfall-achievements");
        ASSERT_TRUE(store->Opened());
        shipped = AchievementList::Current();
        gm = GameManager::Create();
        gm->SetState(GameState::PLAYING);
        spawner = testing::CreateStandInSpawner(PlayState::PLAYING);
        display = AlertDisplay::Create();
        display->GetGameObject().SetActive(false);
    }
    // Putting the shipped list back comes last, so that the next test does not start with a list
    // made for this one.
    void TearDown() override {
        store.reset();
        WorldTest::TearDown();
        AchievementList::SetCurrent(shipped);
    }

    // The list must be current before the manager is created, because it is taken over at
    // creation. While a manager lives, Create() hands back that same one, so a second Make() in
    // one test only works after the first manager has been destroyed and the world flushed.
    AchievementManager* Make(std::vector<Achievement> list) {
        AchievementList::SetCurrent({std::move(list)});
        return AchievementManager::Create();
    }
    // Needs a living manager. The reference points into the manager's own list, so a look-up after
    // an event shows the new progress. An unknown id fails the test but still returns a valid
    // empty entry, which lets the remaining checks run.
    const Achievement& Get(const std::string& id) const {
        for (const Achievement& a : AchievementManager::GetInstance()->GetAchievements())
            if (a.id == id) return a;
        static const Achievement none;
        ADD_FAILURE() << "no achievement " << id;
        return none;
    }
    // Badge texts in the order in which the goals were reached. Nothing empties this queue while
    // the display is inactive, so it holds the badges of the whole test.
    std::vector<std::string> Badges() const {
        std::vector<std::string> out;
        for (const Alert& a : display->achievements) out.push_back(a.message);
        return out;
    }
    // Combo texts travel in `alerts`, apart from the badges in `achievements`, so a goal reached
    // by a combo does not disturb a check on the combo text.
    std::vector<std::string> Combos() const {
        std::vector<std::string> out;
        for (const Alert& a : display->alerts) out.push_back(a.message);
        return out;
    }
    // Sends the event itself, without any pig in the world; each call counts as one kill on
    // whatever day and in whatever play state is set at that moment.
    static void KillPigs(int n) {
        for (int i = 0; i < n; ++i) BottomTrigger::PigKilled().Invoke();
    }

    // Gives the preferences a place of their own for the test. Reopen() reads them from disk
    // again, which tells a value that was saved from one that was only held in memory.
    std::unique_ptr<testing::TempStore> store;
    AchievementList shipped;
    GameManager* gm = nullptr;
    AlertDisplay* display = nullptr;
    // Tests write its `currentPlayState` directly to move between normal play, a practice and the
    // next-day screen.
    Spawn* spawner = nullptr;
};

// ---- The list -------------------------------------------------------------------------------------

TEST_F(AchievementManagerTest, TheShippedListHoldsEveryCountedIdWithWorkingChains) {
    // Capturing starts before the load, so errors from reading the file and from the manager's own
    // check of the list are both seen.
    LogCapture log;
    const AchievementList list = AchievementList::Load(engine::GamePaths::Content("achievements.json"));
    AchievementList::SetCurrent(list);
    AchievementManager* m = AchievementManager::Create();
    for (const engine::LogLine& line : log.Lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;

    EXPECT_GE(m->GetAchievements().size(), 30u);
    // The manager leaves out repeated ids, so equal sizes show that the shipped file has none.
    EXPECT_EQ(m->GetAchievements().size(), list.achievements.size()) << "nothing dropped";
    std::set<std::string> ids;
    int chained = 0;
    for (const Achievement& a : m->GetAchievements()) {
        ids.insert(a.id);
        EXPECT_FALSE(a.description.empty()) << a.id;
        EXPECT_LE(a.name.size(), 16u) << a.id << ": the badge has room for a short name";
        if (!a.nextLevel.empty()) ++chained;
    }
    // An event whose id is missing from the list is only logged and not counted, so a misspelt id
    // in the file would otherwise go unnoticed. Extra ids in the file are allowed.
    for (const std::string& id : kCountedIds) EXPECT_TRUE(ids.contains(id)) << id;
    EXPECT_GE(chained, 8);
}

// Parsing drops a bad entry and keeps the rest; only a file without a usable list gives nothing at
// all. Both ways leave an exact error line naming the file and, for an entry, its index and what
// is wrong.
TEST_F(AchievementManagerTest, ABrokenFileGivesNoAchievementsAndSaysSo) {
    struct Case {
        const char* text;
        // How many entries survive. The third case has two entries and keeps one: entry 0 has no
        // id, while "b" is complete and stays.
        std::size_t kept;
        const char* line;
    };
    const Case cases[] = {
        {"not json", 0,
         "Achievement content: t.json is not an object with a list \"achievements\"; no achievements "
         "are counted"},
        {R"({"achievements": {}})", 0,
         "Achievement content: t.json is not an object with a list \"achievements\"; no achievements are counted"},
        {R"({"achievements": [{"name": "A", "targetProgress": 1}, {"id": "b", "name": "B", "targetProgress": 2}]})", 1,
         "Achievement content t.json: entry 0 has no id; it is left out"},
        {R"({"achievements": [{"id": "a", "name": "A", "targetProgress": 0}]})", 0,
         "Achievement content t.json: entry 0 \"a\" has no target above 0; it is left out"},
        // A float would hold it as infinity, which no count reaches.
        {R"({"achievements": [{"id": "a", "name": "A", "targetProgress": 1e39}]})", 0,
         "Achievement content t.json: entry 0 \"a\" has a target past 1000000000; it is left out"},
        {R"({"achievements": [{"id": "a", "targetProgress": 3}]})", 0,
         "Achievement content t.json: entry 0 \"a\" has no name; it is left out"},
        {R"({"achievements": [7]})", 0, "Achievement content t.json: entry 0 is not an object; it is left out"},
    };
    // Each case has a log capture of its own, so a line written for an earlier case cannot satisfy
    // a later one. The first two cases expect the same line and would hide each other otherwise.
    for (const Case& c : cases) {
        LogCapture log;
        const AchievementList list = AchievementList::Parse(c.text, "t.json");
        EXPECT_EQ(list.achievements.size(), c.kept) << c.text;
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.line)) << c.text;
    }

    // This second capture stays open to the end of the test, because the lines counted below come
    // from the kills and not from the load.
    LogCapture log;
    const std::string missing = store->Dir() + "/missing.json";
    EXPECT_TRUE(AchievementList::Load(missing).achievements.empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "Achievement content: " + missing + " cannot be read; no achievements are counted"));
    // The game goes on without achievements: events are counted nowhere.
    AchievementList::SetCurrent({});
    AchievementManager* m = AchievementManager::Create();
    KillPigs(3);
    EXPECT_TRUE(m->GetAchievements().empty());
    // The daily count is kept apart from the goals, so it reaches 3 although no goal exists to
    // take the progress.
    EXPECT_EQ(m->GetDailyPigs(), 3);
    // Each comparison adds 0 or 1, so `told` is the number of times the line was written. Three
    // kills look for "kill20pigs" three times, yet the sum must be 1.
    int told = 0;
    for (const engine::LogLine& line : log.Lines())
        told += line.text == "Achievements: there is no \"kill20pigs\" in the list; it is not counted";
    EXPECT_EQ(told, 1) << "said once, not at every kill";
}

// Five entries hold four different faults: a next level that does not exist, a loop over two
// goals, a repeated id and a goal that names itself. Progress is passed along the next levels, so
// a loop left in place would have no end.
TEST_F(AchievementManagerTest, BadNextLevelsAndRepeatedIdsAreDroppedWithALine) {
    LogCapture log;
    AchievementManager* m = Make({Goal("kill20pigs", 2, "kill100pig"), Goal("a", 1, "b"), Goal("b", 1, "a"),
                                  Goal("kill20pigs", 9), Goal("shoot5", 1, "shoot5")});
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "Achievements: the next level \"kill100pig\" of \"kill20pigs\" is not in the list; it is "
                             "dropped"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Achievements: \"kill20pigs\" is listed twice; the second is left out"));
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "Achievements: the next level \"a\" of \"b\" leads round in a loop; it is dropped"));
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "Achievements: the next level \"shoot5\" of \"shoot5\" leads round in a loop; it is "
                             "dropped"));
    // Five entries less the repeated "kill20pigs" leave four. Goals with a bad next level stay in
    // the list; they lose only the link.
    ASSERT_EQ(m->GetAchievements().size(), 4u);
    EXPECT_EQ(Get("kill20pigs").nextLevel, "");
    EXPECT_FLOAT_EQ(Get("kill20pigs").targetProgress, 2) << "the first of the two stays";

    // What is left counts, and ends.
    KillPigs(2);
    EXPECT_TRUE(Get("kill20pigs").IsReached());
    // Only the link from "b" back to "a" was cut, so the one from "a" to "b" still works: one step
    // of 1 goes to "a", passes on to "b" and reaches both targets of 1.
    m->AddProgressToAchievement("a", 1);
    EXPECT_TRUE(Get("a").IsReached());
    EXPECT_TRUE(Get("b").IsReached());
    Arrow::BalloonShot().Invoke(0);
    EXPECT_TRUE(Get("shoot5").IsReached());
}

// ---- Progress and the store -----------------------------------------------------------------------

TEST_F(AchievementManagerTest, StoredProgressIsReadBackOnCreation) {
    // The saved values have to be there before Make(), as the manager reads them once, when it is
    // created. 20 of 20 comes back as reached, 3 of 5 as open.
    PlayerPrefs::SetFloat("kill20pigs", 20);
    PlayerPrefs::SetFloat("shoot5", 3);
    AchievementManager* m = Make({Goal("kill20pigs", 20), Goal("shoot5", 5)});
    EXPECT_TRUE(Get("kill20pigs").IsReached());
    EXPECT_FLOAT_EQ(Get("shoot5").GetCurrentProgress(), 3);
    EXPECT_FALSE(Get("shoot5").IsReached());

    // Each change is in the store at once; it reaches the disk with the game's next save.
    Arrow::BalloonShot().Invoke(0);
    // The stored 3 plus one shot gives 4. It is read from the preferences without a save, which
    // shows that the manager writes through on each change.
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("shoot5"), 4);
    ASSERT_TRUE(PlayerPrefs::Save());
    // Destroying only takes effect at the flush. Without it the old instance would still be there
    // and Make() would return it, and nothing would be read back from the store.
    engine::Destroy(&m->GetGameObject());
    engine::World::Get().FlushDestroyed();
    ASSERT_TRUE(store->Reopen());
    Make({Goal("kill20pigs", 20), Goal("shoot5", 5)});
    EXPECT_FLOAT_EQ(Get("shoot5").GetCurrentProgress(), 4);
    EXPECT_TRUE(Badges().empty()) << "reached earlier: no badge on loading";

    // A new game: all back to 0, on disk at once.
    GameManager::ProgressReset().Invoke();
    // No Save() is called between the reset and this reopening, so the zeros found below were put
    // on disk by the reset itself. The default of -1 tells a stored 0 from a key that is absent.
    ASSERT_TRUE(store->Reopen());
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("kill20pigs", -1), 0);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("shoot5", -1), 0);
}

// A count the save should never hold starts again from 0 with a line: NaN would never grow,
// infinity would reach the goal unplayed, a negative count would ask for more than the goal.
TEST_F(AchievementManagerTest, ABrokenStoredCountStartsFromZero) {
    // All three values go through the same path, with the traced value naming the one that failed.
    // The manager is destroyed at the end of each round so that the next Make() reads the store
    // again.
    for (const float saved : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -3.0f}) {
        SCOPED_TRACE(saved);
        PlayerPrefs::SetFloat("shoot5", saved);
        LogCapture log;
        AchievementManager* m = Make({Goal("shoot5", 5)});
        EXPECT_FLOAT_EQ(Get("shoot5").GetCurrentProgress(), 0);
        EXPECT_FALSE(Get("shoot5").IsReached());
        EXPECT_TRUE(log.Contains(LogLevel::Warning, engine::Format("Save file: \"shoot5\" was {0}, read as 0", saved)));
        // One more shot shows that the count is usable again: it goes from 0 to 1, which it could
        // not do from NaN or infinity.
        Arrow::BalloonShot().Invoke(0);
        EXPECT_FLOAT_EQ(Get("shoot5").GetCurrentProgress(), 1);
        engine::Destroy(&m->GetGameObject());
        engine::World::Get().FlushDestroyed();
    }
}

// The day's goal gets its progress in one piece. After nine kills it still shows 0, the tenth sets
// it to 10, and the eleventh and twelfth change nothing and send no second badge.
TEST_F(AchievementManagerTest, TheTenthPigOfDayOneReachesItsGoalOnceWithABadge) {
    Make({Goal("kill10pigsd1", 10)});
    KillPigs(9);
    EXPECT_FLOAT_EQ(Get("kill10pigsd1").GetCurrentProgress(), 0);
    KillPigs(1);
    EXPECT_TRUE(Get("kill10pigsd1").IsReached());
    KillPigs(2);
    EXPECT_FLOAT_EQ(Get("kill10pigsd1").GetCurrentProgress(), 10);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("kill10pigsd1"), 10);
    EXPECT_EQ(Badges(), std::vector<std::string>{"Name of kill10pigsd1"});
}

TEST_F(AchievementManagerTest, EachDaysGoalComesWithItsOwnCountOfThatDay) {
    // `dayCount` starts at 0 for the first day, so it is one less than the number in the id: 0
    // belongs to "kill10pigsd1" and 9 to "kill35pigsd10".
    struct DayGoal {
        int dayCount;
        int pigs;
        const char* id;
    };
    const DayGoal goals[] = {{0, 10, "kill10pigsd1"}, {1, 20, "kill20pigsd2"}, {2, 20, "kill20pigsd3"},
                             {3, 25, "kill25pigsd4"}, {4, 25, "kill25pigsd5"}, {5, 30, "kill30pigsd6"},
                             {6, 30, "kill30pigsd7"}, {9, 35, "kill35pigsd10"}};
    std::vector<Achievement> list;
    for (const DayGoal& g : goals) list.push_back(Goal(g.id, static_cast<float>(g.pigs)));
    Make(list);
    for (const DayGoal& g : goals) {
        // The day count is set before NewDay is sent. That event puts the daily kill count back to
        // 0; without it the kills of the day before would be added and the goal would come before
        // its last pig.
        gm->EditProgress().SetDayCount(g.dayCount);
        BackgroundManager::NewDay().Invoke();
        KillPigs(g.pigs - 1);
        EXPECT_FALSE(Get(g.id).IsReached()) << g.id;
        KillPigs(1);
        EXPECT_TRUE(Get(g.id).IsReached()) << g.id;
    }
    // No other day has a goal of its own: day 8 leaves every goal where it was.
    EXPECT_EQ(Badges().size(), std::size(goals));
    // A day count of 7 is day 8. Forty kills are more than the highest daily target, 35, so a goal
    // checked on the wrong day would have its number passed here.
    gm->EditProgress().SetDayCount(7);
    BackgroundManager::NewDay().Invoke();
    KillPigs(40);
    EXPECT_EQ(Badges().size(), std::size(goals));
}

// The runs have counters that go on across days. NewDay is not sent in this test: only the day
// count changes, and it alone decides which runs a kill belongs to.
TEST_F(AchievementManagerTest, RunsOverSeveralDaysAreCountedAndRestarted) {
    AchievementManager* m = Make({Goal("kill30pigsd1_5", 30), Goal("kill150pigsd1_10", 150),
                                  Goal("kill50pigsd6_10", 50), Goal("get150trasuresd10", 150)});
    gm->EditProgress().SetDayCount(1);
    KillPigs(29);
    EXPECT_FLOAT_EQ(Get("kill30pigsd1_5").GetCurrentProgress(), 0);
    KillPigs(1);
    EXPECT_TRUE(Get("kill30pigsd1_5").IsReached());
    // A run's counter goes back to 0 once its target is met, while the goal itself stays reached.
    EXPECT_EQ(m->deadPigsd1d5, 0);

    // A day count of 6 is day 7, inside the run of days 6 to 10. The 30 kills made before belong
    // only to the shorter first run and to the ten-day run, so this one starts at 0.
    gm->EditProgress().SetDayCount(6);
    KillPigs(49);
    EXPECT_FALSE(Get("kill50pigsd6_10").IsReached());
    KillPigs(1);
    EXPECT_TRUE(Get("kill50pigsd6_10").IsReached());
    EXPECT_EQ(m->deadPigsd6d10, 0);
    // The ten-day run has counted everything so far: 30 + 50 + 69 = 149, one short of its 150.
    KillPigs(69);
    EXPECT_EQ(m->deadPigsd1d10, 149);
    EXPECT_FALSE(Get("kill150pigsd1_10").IsReached());
    KillPigs(1);
    EXPECT_TRUE(Get("kill150pigsd1_10").IsReached());

    // Treasures: 150 saved in the first ten days; from day 11 on they no longer count for it.
    for (int i = 0; i < 149; ++i) BottomTrigger::TreasureCollected().Invoke();
    // A day count of 10 is day 11. The counter reaches 150 here, but the goal is not given on this
    // day.
    gm->EditProgress().SetDayCount(10);
    BottomTrigger::TreasureCollected().Invoke();
    EXPECT_FALSE(Get("get150trasuresd10").IsReached());
    gm->EditProgress().SetDayCount(9);
    BottomTrigger::TreasureCollected().Invoke();
    EXPECT_TRUE(Get("get150trasuresd10").IsReached());
    // 149 + 1 on day 11 + 1 on day 10 = 151: the counter takes each treasure, and the day only
    // decides whether the goal can be reached by it.
    EXPECT_EQ(m->treasuresUntilD10, 151);
}

TEST_F(AchievementManagerTest, ALevelCountsFromTheFirstEventOfItsChain) {
    Make({Goal("kill20pigs", 20, "kill50pigs"), Goal("kill50pigs", 50), Goal("score10k", 10000, "score100k"),
          Goal("score100k", 100000), Goal("playfor20m", 0.6f)});
    // Progress added to the first goal also goes to its next level, even before the first is
    // reached. So after 20 kills the second goal stands at 20, and 30 more bring it to 50.
    KillPigs(20);
    EXPECT_TRUE(Get("kill20pigs").IsReached());
    EXPECT_FLOAT_EQ(Get("kill50pigs").GetCurrentProgress(), 20);
    KillPigs(30);
    EXPECT_TRUE(Get("kill50pigs").IsReached());
    KillPigs(5);
    EXPECT_FLOAT_EQ(Get("kill50pigs").GetCurrentProgress(), 50) << "counted progress stops at the target";
    // Each tick adds a quarter of a minute: 0.25, 0.5, and then 0.75, which is cut to the target
    // of 0.6.
    for (int i = 0; i < 3; ++i) Spawn::QuarterMinutePlayed().Invoke();
    EXPECT_FLOAT_EQ(Get("playfor20m").GetCurrentProgress(), 0.6f) << "also when a step goes past it";
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("playfor20m"), 0.6f);

    // A value set goes down the chain as it is, and is kept above the target.
    gm->AddToScore(12000);
    EXPECT_FLOAT_EQ(Get("score10k").GetCurrentProgress(), 12000);
    EXPECT_FLOAT_EQ(Get("score100k").GetCurrentProgress(), 12000);
    // The order is that in which the targets were met. "score100k" has 12000 of 100000 and so
    // sends no badge, though its progress was set as well.
    EXPECT_EQ(Badges(), (std::vector<std::string>{"Name of kill20pigs", "Name of kill50pigs", "Name of playfor20m",
                                                  "Name of score10k"}));
}

// ---- The events -----------------------------------------------------------------------------------

TEST_F(AchievementManagerTest, EachArrowKindCountsForItsOwnAndForAllBalloons) {
    // "shoot300overall" takes each balloon whatever the arrow; the other five take only their own
    // kind. Targets of 5 leave room for the largest count used, five heavy shots.
    std::vector<Achievement> list = {Goal("shoot300overall", 300)};
    for (const char* id : {"shoot5", "shoot5double", "shoot5fire", "shoot5metal", "shoot5heavy"})
        list.push_back(Goal(id, 5));
    AchievementManager* m = Make(list);
    // normal, multi ×2, fire ×3, metal ×4, heavy ×5, then a fireball and a shuriken.
    for (int kind = 0; kind < 5; ++kind)
        for (int i = 0; i <= kind; ++i) Arrow::BalloonShot().Invoke(kind);
    // Kinds 5 and 6 have no goal of their own in this list, but they count for the overall goal
    // and for the day.
    Arrow::BalloonShot().Invoke(5);
    Arrow::BalloonShot().Invoke(6);
    const char* ids[] = {"shoot5", "shoot5double", "shoot5fire", "shoot5metal", "shoot5heavy"};
    for (int kind = 0; kind < 5; ++kind) EXPECT_FLOAT_EQ(Get(ids[kind]).GetCurrentProgress(), kind + 1) << ids[kind];
    // 1 + 2 + 3 + 4 + 5 = 15 from the five kinds, plus one each of kinds 5 and 6, makes 17. The
    // different count per kind would show up two kinds that were swapped.
    EXPECT_FLOAT_EQ(Get("shoot300overall").GetCurrentProgress(), 17);
    EXPECT_EQ(m->GetDailyBalloons(), 17);
    BackgroundManager::NewDay().Invoke();
    EXPECT_EQ(m->GetDailyBalloons(), 0);
}

// One event goes to each id, with the falling pig sent twice so that its count differs from that
// of the other pig goal. DayStarted carries the day number, which becomes the progress itself: 2
// reaches a target of 2 with a single event.
TEST_F(AchievementManagerTest, OtherEventsReachTheirIds) {
    std::vector<Achievement> list = {
        Goal("shoot20pigs", 20), Goal("shoot20fallingpigs", 20), Goal("shoot10complex", 10), Goal("get50treasures", 50),
        Goal("day2", 2),         Goal("have100double", 100)};
    Make(list);
    Arrow::PigShot().Invoke();
    Arrow::FallingPigShot().Invoke();
    Arrow::FallingPigShot().Invoke();
    Balloon::FormationCleared().Invoke();
    BottomTrigger::TreasureCollected().Invoke();
    BackgroundManager::DayStarted().Invoke(2);
    EXPECT_FLOAT_EQ(Get("shoot20pigs").GetCurrentProgress(), 1);
    EXPECT_FLOAT_EQ(Get("shoot20fallingpigs").GetCurrentProgress(), 2);
    EXPECT_FLOAT_EQ(Get("shoot10complex").GetCurrentProgress(), 1);
    EXPECT_FLOAT_EQ(Get("get50treasures").GetCurrentProgress(), 1);
    EXPECT_TRUE(Get("day2").IsReached());

    // Arrows owned: what the game manager counts, not what was added; nothing at the menu.
    gm->SetState(GameState::MENU);
    gm->SetArrowAmount(1, 150, false);
    EXPECT_FLOAT_EQ(Get("have100double").GetCurrentProgress(), 0);
    gm->SetState(GameState::PLAYING);
    gm->SetArrowAmount(1, 20, false);
    // 150 owned from the menu plus 20 now gives 170. The total is set as it stands, so it may go
    // past the target of 100.
    EXPECT_FLOAT_EQ(Get("have100double").GetCurrentProgress(), 170);
    EXPECT_TRUE(Get("have100double").IsReached());
}

// The goal's progress is the best run so far, while `stolenTreasureInRow` is the present one. A
// kill ends a run: after 3 thefts, a kill and 2 more, the best stays 3 and the present run is 2.
TEST_F(AchievementManagerTest, EscapeKeepsTheLongestRunOfThefts) {
    AchievementManager* m = Make({Goal("escape5", 5)});
    for (int i = 0; i < 3; ++i) gm->OneTreasureStolen();
    KillPigs(1);
    for (int i = 0; i < 2; ++i) gm->OneTreasureStolen();
    EXPECT_FLOAT_EQ(Get("escape5").GetCurrentProgress(), 3);
    EXPECT_EQ(m->stolenTreasureInRow, 2);

    // A day set up anew (a restart gives the treasures back) starts a new run.
    BackgroundManager::NewDay().Invoke();
    // The run of 2 from before must be gone. Had it gone on, these three thefts would have made it
    // 5 and reached the goal; instead the new run only equals the best of 3.
    for (int i = 0; i < 3; ++i) gm->OneTreasureStolen();
    EXPECT_FLOAT_EQ(Get("escape5").GetCurrentProgress(), 3);
    gm->OneTreasureStolen();
    gm->OneTreasureStolen();
    EXPECT_TRUE(Get("escape5").IsReached());
}

// 79 ticks of 0.25 are 19.75 minutes, and the eightieth makes exactly 20. A quarter has an exact
// float value, so the sum gathers no rounding error on the way.
TEST_F(AchievementManagerTest, TwentyMinutesAreEightyTicksOfDayTime) {
    Make({Goal("playfor20m", 20)});
    for (int i = 0; i < 79; ++i) Spawn::QuarterMinutePlayed().Invoke();
    EXPECT_FALSE(Get("playfor20m").IsReached());
    Spawn::QuarterMinutePlayed().Invoke();
    EXPECT_TRUE(Get("playfor20m").IsReached());
}

TEST_F(AchievementManagerTest, CombosShowTheirTextAddTheirPointsAndCount) {
    struct Case {
        int balloons;
        const char* text;
        int points;
        // Null where the combo has no goal; from five balloons on, only the text and the points
        // are given.
        const char* id;
    };
    const Case cases[] = {
        {2, "^02X Combo\n^1+2 500", 2500, "doublecombo20"}, {3, "^03x Combo\n^1+7 500", 7500, "triplecombo20"},
        {4, "^04X Combo\n^1+12 500", 12500, "quadcombo20"}, {5, "^05X Combo\n^1+15 000", 15000, nullptr},
        {6, "^06X Combo\n^1+17 500", 17500, nullptr},       {7, "^07X Combo\n^1+20 000", 20000, nullptr},
        {8, "^08X Combo\n^1+25 000", 25000, nullptr},       {12, "^08X Combo\n^1+25 000", 25000, nullptr},
    };
    Make({Goal("doublecombo20", 20), Goal("triplecombo20", 20), Goal("quadcombo20", 20)});
    for (const Case& c : cases) {
        // The inactive display keeps its queue, so it is cleared to leave just this combo's text.
        // Score adds up over the cases, hence the difference taken from `before`.
        display->alerts.clear();
        const int before = gm->GetDailyScore();
        Arrow::ComboShot().Invoke(c.balloons);
        EXPECT_EQ(Combos(), std::vector<std::string>{c.text}) << c.balloons;
        EXPECT_EQ(gm->GetDailyScore() - before, c.points) << c.balloons;
        if (c.id) {
            EXPECT_FLOAT_EQ(Get(c.id).GetCurrentProgress(), 1) << c.id;
        }
    }
    display->alerts.clear();
    Arrow::ComboShot().Invoke(1);
    EXPECT_TRUE(Combos().empty()) << "one balloon is no combo";

    // Where score does not count the text still comes; the points do not.
    spawner->currentPlayState = PlayState::NEXTDAY;
    const int before = gm->GetDailyScore();
    Arrow::ComboShot().Invoke(2);
    EXPECT_EQ(Combos(), std::vector<std::string>{"^02X Combo\n^1+2 500"});
    EXPECT_EQ(gm->GetDailyScore(), before);
    // The combo goal still counts on the next-day screen: one from the loop above and one here
    // make 2. Only the points depend on the play state.
    EXPECT_FLOAT_EQ(Get("doublecombo20").GetCurrentProgress(), 2);
}

TEST_F(AchievementManagerTest, NothingIsCountedInAPracticeButThePracticeItself) {
    // The targets are as small as they can be, so that a single event let through would reach its
    // goal and show up as a badge as well as progress.
    AchievementManager* m =
        Make({Goal("shoot5", 1), Goal("shoot300overall", 1), Goal("kill20pigs", 1), Goal("doublecombo20", 1),
              Goal("get50treasures", 1), Goal("escape5", 1), Goal("playfor20m", 0.25f)});
    for (PlayState practice : {PlayState::PRACTICE_GUN, PlayState::PRACTICE_FLUFFY}) {
        spawner->currentPlayState = practice;
        // Sets both practice counters to 0. The second round therefore expects 1 balloon and 2
        // arrows again, and not 2 and 4.
        Spawn::PracticeStarted().Invoke();
        Arrow::BalloonShot().Invoke(0);
        Spawn::PracticeBalloonPopped().Invoke(1);
        GunHandler::PracticeArrowFired().Invoke();
        GunHandler::PracticeArrowFired().Invoke();
        Arrow::ComboShot().Invoke(2);
        KillPigs(1);
        BottomTrigger::TreasureCollected().Invoke();
        gm->OneTreasureStolen();
        Spawn::QuarterMinutePlayed().Invoke();
        EXPECT_EQ(m->practicePoppedBalloons, 1);
        EXPECT_EQ(m->practiceFiredArrows, 2);
    }
    for (const Achievement& a : m->GetAchievements()) EXPECT_FLOAT_EQ(a.GetCurrentProgress(), 0) << a.id;
    EXPECT_TRUE(Badges().empty());
    // Nor are the counters that later goals are made of.
    EXPECT_EQ(m->dailyDeadPigs + m->dailyBalloons + m->deadPigsd1d5 + m->treasuresUntilD10 + m->stolenTreasureInRow, 0);

    // The start and end times are taken from the events as they are sent, not from a clock, so the
    // test can use any two numbers.
    BackgroundManager::GunPracticeStarted().Invoke(3.5f);
    ButtonPracticeDone::GunPracticeEnded().Invoke(40);
    EXPECT_FLOAT_EQ(m->practiceStartTime, 3.5f);
    EXPECT_FLOAT_EQ(m->practiceEndTime, 40);
    Spawn::PracticeStarted().Invoke();
    EXPECT_EQ(m->practicePoppedBalloons + m->practiceFiredArrows, 0);

    // Only the spawner's play state is changed back; the same manager counts again at once,
    // without being told that the practice is over.
    spawner->currentPlayState = PlayState::PLAYING;
    KillPigs(1);
    EXPECT_TRUE(Get("kill20pigs").IsReached());
}

// ---- The instance ---------------------------------------------------------------------------------

TEST_F(AchievementManagerTest, OneManagerLivesAcrossScenesAndTakesItsHooksAlong) {
    AchievementManager* m = Make({Goal("kill20pigs", 20)});
    EXPECT_EQ(AchievementManager::GetInstance(), m);
    // Create() does not build a second manager; it returns the living one, so it may be called
    // more than once.
    EXPECT_EQ(AchievementManager::Create(), m);

    LogCapture log;
    // Adding the component directly goes round Create(). The newcomer has to give way, and the
    // flush carries out its removal before the instance is checked.
    GameObject::Create("Another")->AddComponent<AchievementManager>();
    engine::World::Get().FlushDestroyed();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "A second AchievementManager was made; the first one stays"));
    EXPECT_EQ(AchievementManager::GetInstance(), m);
    // Progress of 1 rules out two mistakes: 2 would mean the second manager was listening too, and
    // 0 that its removal took the first one's hooks along.
    KillPigs(1);
    EXPECT_FLOAT_EQ(Get("kill20pigs").GetCurrentProgress(), 1) << "the first one's hooks stay";

    // Another part's listener stays when the manager goes, and the manager hears no more.
    int mine = 0;
    // The subscription is held in a variable so that this listener lasts to the end of the test,
    // beyond the manager's life.
    engine::Subscription other = Balloon::FormationCleared().Listen([&mine] { ++mine; });
    engine::Destroy(&m->GetGameObject());
    engine::World::Get().FlushDestroyed();
    EXPECT_EQ(AchievementManager::GetInstance(), nullptr);
    // A count of 0 shows that the hook is really gone from the event. A hook left behind would be
    // called with a manager that no longer exists.
    EXPECT_EQ(BottomTrigger::PigKilled().Count(), 0u);
    EXPECT_EQ(Arrow::ComboShot().Count(), 0u);
    EXPECT_EQ(GameManager::ScoreAchieved().Count(), 0u);
    EXPECT_EQ(ButtonPracticeDone::GunPracticeEnded().Count(), 0u);
    Balloon::FormationCleared().Invoke();
    EXPECT_EQ(mine, 1);
}

// The dump lists progress under each goal's id and names the reached goals in an array of their
// own. With targets of 2 and 5, two kills reach the first and leave the second at 0.
TEST_F(AchievementManagerTest, TheStateDumpShowsCountersAndProgress) {
    AchievementManager* m = Make({Goal("kill20pigs", 2), Goal("shoot5", 5)});
    KillPigs(2);
    nlohmann::json out;
    // The fields write into `out`, so it has to outlive them and is read only after ReportFields()
    // has run.
    engine::Fields f(out);
    m->ReportFields(f);
    EXPECT_EQ(out["dailyDeadPigs"], 2);
    EXPECT_EQ(out["progress"]["kill20pigs"], 2.0);
    EXPECT_EQ(out["progress"]["shoot5"], 0.0);
    EXPECT_EQ(out["reached"], nlohmann::json::array({"kill20pigs"}));
}

}  // namespace
}  // namespace hamfall
