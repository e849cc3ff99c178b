/*
 * Drives the game manager through its public calls in a real engine world and checks its getters,
 * events, log lines and what it leaves in a preference store on disk. The fixture ties the two
 * lifetimes together: reopening the store drops whatever was not saved, and a relaunch also
 * replaces the manager, so persistence is tested as change, save, reopen, read. The play state
 * comes from a spawner the tests plug in, and it decides whether points count and which arrows a
 * save writes. Buttons, alerts and the treasure display are replaced by recorders installed for
 * one scope. A manager pointer is stale after a relaunch, so tests go on with the one it returns.
 */
#include "game/GameManager.h"

#include "engine/Application.h"
#include "engine/Audio.h"
#include "engine/AudioClip.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/Sprite.h"
#include "engine/TextLabel.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "game/GameAudioManager.h"
#include "game/Spawn.h"

#include "support/IdleSpawner.h"
#include "support/InstalledForTest.h"
#include "support/ScriptedServices.h"
#include "support/TempStore.h"
#include "support/WorldTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace hamfall {
namespace {

namespace fs = std::filesystem;
using engine::GameObject;
using engine::LogCapture;
using engine::PlayerPrefs;
using engine::World;
using Ammo = GameManager::Ammo;

// Arrow kinds as plain ints, because the manager's calls take ints and the same number indexes an
// Ammo array. The fifth slot, heavy, has no constant here; tests reach it through whole arrays and
// key names.
constexpr int kNormal = static_cast<int>(ArrowTypes::normal);
constexpr int kMulti = static_cast<int>(ArrowTypes::multi);
constexpr int kFire = static_cast<int>(ArrowTypes::fire);
constexpr int kMetal = static_cast<int>(ArrowTypes::metal);

// A real store file in a fresh folder for every test, and a stand-in spawner whose play state
// the tests set.
class GameManagerTest : public testing::WorldTest {
protected:
    // The store is opened after the base is ready. A failed ASSERT in SetUp makes gtest skip the
    // test body, so no test runs on a store that did not open.
    void SetUp() override {
        WorldTest::SetUp();
        store = std::make_unique<testing::TempStore>("hamfall-gm");
        ASSERT_TRUE(store->Opened());
    }
    // The base is taken down while the store is still open and the store goes last, so anything
    // that ends with the base can still reach its preferences.
    void TearDown() override {
        WorldTest::TearDown();
        store.reset();
    }

    // The store as the next launch finds it: only what was saved.
    void Reopen() { ASSERT_TRUE(store->Reopen()); }
    // A new launch: the old manager gone, the store reopened, a new manager loading it.
    GameManager* Relaunch() {
        // The old manager has to go first: Create gives back a living instance, so without the
        // reset nothing would be read from the store. A failed ASSERT inside Reopen leaves Reopen
        // alone, so a manager is still made and returned after it.
        World::Reset();
        Reopen();
        return GameManager::Create();
    }

    // Changes the state of the spawner already there and makes one if none is, so a loop can step
    // through states with a single spawner. After a Relaunch it has to be called again, since that
    // resets the world.
    void PlugSpawner(PlayState state) {
        if (Spawn* live = Spawn::GetInstance())
            live->currentPlayState = state;
        else
            testing::CreateStandInSpawner(state);
    }
    // Reads as PAUSED when there is no spawner, so a test that expects PLAYING or GAMEOVER fails
    // on the comparison instead of reading through a null pointer.
    static PlayState Play() {
        const Spawn* spawner = Spawn::GetInstance();
        return spawner ? spawner->currentPlayState : PlayState::PAUSED;
    }

    // Steps the world by hand, dt seconds a frame. At the default of 0.1, ten frames make one
    // second, which is how the animation tests below count their time.
    static void Frames(int count, double dt = 0.1) {
        for (int i = 0; i < count; ++i) World::Get().Step(dt);
    }

    // Held by pointer so that SetUp decides when it opens and TearDown when it closes, apart from
    // the fixture's own construction and destruction.
    std::unique_ptr<testing::TempStore> store;
};

// ---- The instance -------------------------------------------------------------------------------

TEST_F(GameManagerTest, CreateMakesOneLastingInstance) {
    GameManager* manager = GameManager::Create();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GetGameObject().Name(), "GameManager");
    EXPECT_TRUE(manager->GetGameObject().SurvivesSceneLoads());
    EXPECT_TRUE(manager->IsCentralSingleton());
    EXPECT_EQ(GameManager::GetInstance(), manager);
    EXPECT_EQ(GameManager::Create(), manager) << "the live one is given back";
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1);

    // The scene is registered with an empty builder, so loading it adds nothing and the check
    // shows just whether the manager outlives the change of scene.
    engine::SceneManager::Register("gm-next", [] {});
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("gm-next"));
    EXPECT_EQ(GameManager::GetInstance(), manager);

    // Flushing by hand completes the destruction without a frame. The instance must then read as
    // null, not as a pointer to the dead manager.
    engine::Destroy(&manager->GetGameObject());
    World::Get().FlushDestroyed();
    EXPECT_EQ(GameManager::GetInstance(), nullptr);
}

// The second manager is added as a component on its own object, because Create would just give
// back the first. After a frame the component must be gone while its object is still found, and
// the daily score of 700 shows that the first manager was not reset along the way.
TEST_F(GameManagerTest, ASecondManagerGoesAndTheRunningGameStays) {
    GameManager* first = GameManager::Create();
    first->AddCoins(100);
    first->EditProgress().SetDailyScore(700);
    LogCapture log;
    GameObject::Create("Another")->AddComponent<GameManager>();
    Frames(1);
    EXPECT_EQ(GameManager::GetInstance(), first);
    EXPECT_EQ(GameObject::Find("Another")->GetComponent<GameManager>(), nullptr);
    EXPECT_EQ(first->GetDailyScore(), 700);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "A second GameManager was made; the first one stays"));
}

// Built directly, without Create, a manager shows its values before any load: no coins and five
// zero arrow counts, where a fresh launch gives 5000 coins and 10, -1, -1, -1, -1.
TEST_F(GameManagerTest, ConstructionValues) {
    GameManager manager;
    EXPECT_EQ(manager.GetIsFirstRun(), 1);
    EXPECT_FLOAT_EQ(manager.GetScoreMultiplier(), 1);
    EXPECT_TRUE(manager.IsHqEnabled());
    EXPECT_EQ(manager.GetState(), GameState::MENU);
    EXPECT_EQ(manager.GetScore(), 0);
    EXPECT_EQ(manager.GetCoins(), 0);
    EXPECT_EQ(manager.GetAmmunition(), (Ammo{0, 0, 0, 0, 0}));
    EXPECT_FALSE(manager.GetGameOverType());
    EXPECT_EQ(manager.GetMask(), nullptr);
}

// Made, the manager sets the pace and the drawing quality for the screen it runs on.
TEST_F(GameManagerTest, CreationSetsFrameRateAndQualityByScreenWidth) {
    // The two widths lie on either side of the border: 1024 still gets quality 0, and anything the
    // test counts as wider, here 1280, gets 1.
    for (int width : {1024, 1280}) {
        World::Reset();
        engine::Screen::SetSize(width, 768);
        // Zeroed on each turn, so the 60 found afterwards must have been set by this Create and
        // not left over from the turn before.
        engine::Screen::SetTargetFrameRate(0);
        GameManager::Create();
        EXPECT_EQ(engine::Screen::TargetFrameRate(), 60);
        EXPECT_EQ(engine::Screen::QualityLevel(), width > 1024 ? 1 : 0) << width;
    }
    // Puts a large screen size back, so the last narrow one is not left for whatever runs next in
    // the same process.
    engine::Screen::SetSize(1920, 1080);
}

// ---- The store ------------------------------------------------------------------------------------

TEST_F(GameManagerTest, AFreshInstallLoadsTheDefaultsAndAFirstSaveWritesEveryKey) {
    GameManager* manager = GameManager::Create();
    EXPECT_EQ(manager->GetCoins(), 5000);
    // -1 means the kind is not available yet, while 0 means available but empty. A fresh install
    // opens the normal kind alone, with 10 arrows.
    EXPECT_EQ(manager->GetAmmunition(), (Ammo{10, -1, -1, -1, -1}));
    EXPECT_EQ(manager->GetArrowUpgradeStatus(), (Ammo{0, 0, 0, 0, 0}));
    EXPECT_FLOAT_EQ(manager->GetMusicVolume(), 0.75f);
    EXPECT_FLOAT_EQ(manager->GetSfxVolume(), 1);
    EXPECT_FALSE(manager->GetControl());
    EXPECT_EQ(manager->GetDayCount(), 0);
    EXPECT_EQ(manager->GetCurrentArrowType(), kNormal);
    EXPECT_EQ(manager->GetCurrentArrowAmount(), 10);

    // No PlayerPrefs::Save follows these two calls, so between them they must bring all the keys
    // below into the file by themselves; Reopen would drop anything still pending.
    manager->SavePrefs();
    manager->SaveArrows();
    Reopen();
    using Value = std::variant<int, float>;
    // The type held in the variant matters as much as the number: it picks GetInt or GetFloat in
    // the loop, so the two volumes must be written as floats and the rest as ints.
    const std::vector<std::pair<std::string, Value>> keys = {
        {"musicVolume", 0.75f},   {"sfxVolume", 1.0f},       {"defaultControl", 0},
        {"amountOfCoins", 5000},  {"highScore", 0},          {"lastDay", 0},
        {"lastScore", 0},         {"violence", 0},           {"flies", 0},
        {"stolenTreasures", 0},   {"arrowNormalAmount", 10}, {"arrowMultiAmount", -1},
        {"arrowFireAmount", -1},  {"arrowMetalAmount", -1},  {"arrowHeavyAmount", -1},
        {"arrowNormalStatus", 0}, {"arrowMultiStatus", 0},   {"arrowFireStatus", 0},
        {"arrowMetalStatus", 0},  {"arrowHeavyStatus", 0},
    };
    for (const auto& [key, value] : keys) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(PlayerPrefs::HasKey(key));
        if (const int* i = std::get_if<int>(&value)) {
            // The fallback 12345 equals none of the expected values, so a read that falls back to
            // it fails, where a fallback of 0 would pass for most of the keys.
            EXPECT_EQ(PlayerPrefs::GetInt(key, 12345), *i);
        } else {
            EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(key, 12345), std::get<float>(value));
        }
    }
    // Flags are written only when something is done; unset they read as 0.
    for (const char* flag : {"very_first_run", "gun_practice", "fluffy_practice", "fluffy_food", "ArrowShopOnDay2",
                             "help_controls", "help_heavy_arrow"}) {
        EXPECT_FALSE(PlayerPrefs::HasKey(flag)) << flag;
        EXPECT_EQ(manager->GetHelpPanelStatus(flag), 0) << flag;
    }
}

TEST_F(GameManagerTest, ProgressSurvivesClosingAndReopeningTheStore) {
    GameManager* manager = GameManager::Create();
    manager->EditProgress().SetDayCount(7);
    manager->EditProgress().SetScore(123456);
    manager->EditProgress().SetHighScore(200000);
    manager->SetControl(true);
    manager->SetViolence(1);
    manager->EditProgress().SetStolenTreasures(3);
    // The -1 of an unavailable kind is a mark and not a debt: adding 6 fire arrows to it gives 6,
    // not 5, as the array after the relaunch shows.
    manager->SetArrowAmount(kFire, 6, false);
    manager->EditProgress().SetUpgrade(kNormal, 1);
    // Comes after both the fire arrows and the upgrade, so that both are part of what it writes.
    manager->SaveArrows();
    manager->SetNumberOfFliesAndUpdate(14);
    manager->AddCoins(250);
    manager->SetHelpPanelStatus("help_fire_arrow", 1);
    // A help flag that was just set may still be pending. Saving here puts it in the file before
    // the relaunch drops whatever is unsaved.
    PlayerPrefs::Save();

    GameManager* next = Relaunch();
    EXPECT_EQ(next->GetDayCount(), 7);
    EXPECT_EQ(next->GetScore(), 123456);
    EXPECT_EQ(next->GetHighScore(), 200000);
    // After loading, the saved high score starts out equal to the high score itself.
    EXPECT_EQ(next->Progress().GetSavedHighScore(), 200000);
    EXPECT_TRUE(next->GetControl());
    EXPECT_EQ(next->GetViolence(), 1);
    EXPECT_EQ(next->GetStolenTreasures(), 3);
    EXPECT_EQ(next->GetFlies(), 14);
    // The default 5000 plus the 250 added before the relaunch.
    EXPECT_EQ(next->GetCoins(), 5250);
    EXPECT_EQ(next->GetAmmunition(), (Ammo{10, -1, 6, -1, -1}));
    EXPECT_EQ(next->GetArrowUpgradeStatus(), (Ammo{1, 0, 0, 0, 0}));
    EXPECT_EQ(next->GetHelpPanelStatus("help_fire_arrow"), 1);
}

// A tampered or broken save is read into the ranges the game knows, saying which key was off.
TEST_F(GameManagerTest, ASavedValueOutOfItsRangeIsReadIntoItAndLogged) {
    using Value = std::variant<int, float>;
    // One saved value and what the manager must show once it has loaded it. The type of the saved
    // value picks the setter in the loop. The expected reading is a double, which holds 2147483647
    // exactly where a float would round it, so one comparison serves both counts and volumes.
    struct Case {
        const char* key;
        Value saved;
        double read;
        std::function<double(const GameManager&)> get;
        std::string logged;  // empty: in range, nothing to say
    };
    const auto coins = [](const GameManager& m) { return m.GetCoins(); };
    const auto day = [](const GameManager& m) { return m.GetDayCount(); };
    const auto stolen = [](const GameManager& m) { return m.GetStolenTreasures(); };
    // Makes a getter for one arrow kind. The inner lambda captures the kind by value because it is
    // stored in the table and called long after this one has returned.
    const auto arrows = [](int kind) {
        return [kind](const GameManager& m) { return m.GetAmmunition()[static_cast<std::size_t>(kind)]; };
    };
    // Counts and volumes are cut to the nearest bound: day 99 becomes 41, 12 treasures become 8,
    // volume 4 becomes 1, and an arrow count stops at -1 because that still means unavailable.
    // Violence and the upgrade status work differently: 3 and 7 read as 0, not as the nearest
    // allowed value. Values right on a bound, such as day 41, must pass without a log line.
    const std::vector<Case> cases = {
        {"amountOfCoins", -50, 0, coins, R"(Save file: "amountOfCoins" was -50, read as 0)"},
        {"amountOfCoins", 2147483647, 2147483647, coins, ""},
        {"highScore", -1, 0, [](const GameManager& m) { return m.GetHighScore(); },
         R"(Save file: "highScore" was -1, read as 0)"},
        {"lastScore", -7, 0, [](const GameManager& m) { return m.GetScore(); },
         R"(Save file: "lastScore" was -7, read as 0)"},
        {"lastDay", -3, 0, day, R"(Save file: "lastDay" was -3, read as 0)"},
        {"lastDay", 41, 41, day, ""},  // the final battle won
        {"lastDay", 99, 41, day, R"(Save file: "lastDay" was 99, read as 41)"},
        {"flies", -4, 0, [](const GameManager& m) { return m.GetFlies(); }, R"(Save file: "flies" was -4, read as 0)"},
        {"stolenTreasures", -1, 0, stolen, R"(Save file: "stolenTreasures" was -1, read as 0)"},
        {"stolenTreasures", 8, 8, stolen, ""},  // the game lost
        {"stolenTreasures", 12, 8, stolen, R"(Save file: "stolenTreasures" was 12, read as 8)"},
        {"violence", 3, 0, [](const GameManager& m) { return m.GetViolence(); },
         R"(Save file: "violence" was 3, read as 0)"},
        {"arrowNormalAmount", -2147483647, -1, arrows(kNormal),
         R"(Save file: "arrowNormalAmount" was -2147483647, read as -1)"},
        {"arrowMultiAmount", -1, -1, arrows(kMulti), ""},
        {"arrowFireStatus", 7, 0, [](const GameManager& m) { return m.GetArrowUpgradeStatus()[kFire]; },
         R"(Save file: "arrowFireStatus" was 7, read as 0)"},
        {"musicVolume", 4.0f, 1, [](const GameManager& m) { return m.GetMusicVolume(); },
         R"(Save file: "musicVolume" was 4, read as 1)"},
        {"sfxVolume", -0.5f, 0, [](const GameManager& m) { return m.GetSfxVolume(); },
         R"(Save file: "sfxVolume" was -0.5, read as 0)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + (c.logged.empty() ? " in range" : " out of range"));
        // The bad value of the turn before must go, or its key would be reported again and the
        // comparison of log lines below would fail.
        PlayerPrefs::DeleteAll();
        if (const int* i = std::get_if<int>(&c.saved))
            PlayerPrefs::SetInt(c.key, *i);
        else
            PlayerPrefs::SetFloat(c.key, std::get<float>(c.saved));
        PlayerPrefs::Save();
        // The capture has to be in place before Relaunch, since the lines are logged while the new
        // manager loads.
        LogCapture log;
        const GameManager* manager = Relaunch();
        EXPECT_DOUBLE_EQ(c.get(*manager), c.read);
        std::vector<std::string> saveLines;
        // rfind with position 0 can match at the very start of the text and nowhere else, so this
        // is a prefix test that leaves out other log lines.
        for (const engine::LogLine& line : log.Lines())
            if (line.text.rfind("Save file:", 0) == 0) saveLines.push_back(line.text);
        // Comparing the whole list also catches too much: an in-range value must log nothing, and
        // a bad one must be reported once, with no complaint about the other, missing keys.
        EXPECT_EQ(saveLines, c.logged.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.logged});
    }
}

TEST_F(GameManagerTest, VolumesGoToTheSoundManagerAndAreSavedFromIt) {
    // The two volumes differ from each other and from the defaults 0.75 and 1, so a swapped or
    // unread value would show.
    PlayerPrefs::SetFloat("musicVolume", 0.3f);
    PlayerPrefs::SetFloat("sfxVolume", 0.4f);
    engine::Audio::OpenSilent();
    auto* audio = GameObject::Create("GameAudioManager")->AddComponent<GameAudioManager>();
    GameManager* manager = GameManager::Create();
    // The volumes are looked for after one frame, not straight after Create.
    Frames(1);
    EXPECT_FLOAT_EQ(audio->GetMusicVolume(), 0.3f);
    EXPECT_FLOAT_EQ(audio->GetSfxVolume(), 0.4f);

    // The options panel sets them on the sound manager; a save takes them from there.
    audio->SetMusicVolume(0.1f);
    audio->SetSfxVolume(0.9f);
    // The manager was loaded with 0.3 and 0.4. Writing those back would undo what was set on the
    // sound manager in the meantime.
    manager->SavePrefs();
    Reopen();
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("musicVolume"), 0.1f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("sfxVolume"), 0.9f);
}

TEST_F(GameManagerTest, ResetPrefsEmptiesTheFile) {
    GameManager* manager = GameManager::Create();
    manager->SavePrefs();
    // A key that the manager's own save does not write goes in as well, to show that the reset
    // empties the whole store. No save follows ResetPrefs, so it must reach the file by itself.
    PlayerPrefs::SetString("Stamora_Token", "secret");
    manager->ResetPrefs();
    Reopen();
    EXPECT_FALSE(PlayerPrefs::HasKey("amountOfCoins"));
    EXPECT_FALSE(PlayerPrefs::HasKey("Stamora_Token"));
}

// Going to the background saves as leaving the day would; the game on screen goes on as it was.
TEST_F(GameManagerTest, GoingToTheBackgroundSavesTheArrowsOfTheRestartPoint) {
    // The same steps are saved differently depending on the spawner. There are 12 arrows at the
    // save, 5 are shot and 10 bought, which leaves 17 in hand. In a day the file gets the restart
    // count, 12 + 10 = 22; outside a day it gets the 17.
    struct Case {
        bool inADay;
        int savedNormal;
    };
    for (const Case c : {Case{true, 22}, Case{false, 17}}) {
        SCOPED_TRACE(c.inADay ? "in a day" : "outside a day");
        GameManager* manager = Relaunch();
        if (c.inADay) PlugSpawner(PlayState::PLAYING);
        manager->EditProgress().SetArrowCount(kNormal, 12);
        manager->SaveArrows();
        manager->UseArrows(kNormal, 5);
        // A purchase done in its two parts: this call puts the arrows in hand, the next one notes
        // them as bought, and the second is what lets them count towards a restart.
        manager->SetArrowAmount(kNormal, 10, false);
        manager->AddToBoughtArrows(kNormal, 10);
        manager->SetHelpPanelStatus("help_controls", 1);

        // Stands for the platform sending the game to the background. The manager must save on its
        // own here, as nothing else does before the store is reopened.
        engine::Application::BroadcastPause(true);
        EXPECT_EQ(manager->GetAmmunition()[kNormal], 17) << "the running day is untouched";
        Reopen();
        EXPECT_EQ(PlayerPrefs::GetInt("arrowNormalAmount"), c.savedNormal);
        EXPECT_EQ(PlayerPrefs::GetInt("help_controls"), 1) << "pending changes are saved too";
        // Empties the store on disk too, so the next turn launches like a fresh install.
        PlayerPrefs::DeleteAll();
        PlayerPrefs::Save();
    }
}

// ---- Arrows ---------------------------------------------------------------------------------------

TEST_F(GameManagerTest, SetArrowAmountAddsOrRaisesAndMakesAKindAvailable) {
    // The flag initialAmount chooses between adding and raising to at least the given amount.
    // Adding 5 to 10 gives 15; raising to 25 gives 25, and raising to 3 leaves 10. An unavailable
    // kind goes from -1 to 0 even when the amount is 0. Of these cases, the ones that add are
    // reported to listeners and the ones that raise are not.
    struct Case {
        const char* name;
        int kind;
        int amount;
        bool initialAmount;
        int expected;
        bool reported;
    };
    // Normal starts at 10, the others at -1.
    const Case cases[] = {
        {"adds", kNormal, 5, false, 15, true},
        {"raises", kNormal, 25, true, 25, false},
        {"never lowers", kNormal, 3, true, 10, false},
        {"opens an unavailable kind even with 0", kMulti, 0, true, 0, false},
        {"opens and adds", kFire, 4, false, 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameManager* manager = Relaunch();
        std::vector<int> reported;
        // Declared before its installation because locals are destroyed in reverse order: the
        // recorder must outlive the object that has it installed.
        testing::RecordedArrowButtons buttons;
        const testing::InstalledForTest<IArrowButtons> installed(buttons);
        const std::vector<int>& enabled = buttons.enabled;
        const std::vector<int>& labels = buttons.labels;
        const engine::Subscription added = GameManager::ArrowsAdded().Listen([&](int k) { reported.push_back(k); });
        // Read before the call, since afterwards the kind is open and the -1 is gone.
        const bool wasUnavailable = manager->GetAmmunition()[c.kind] == -1;
        LogCapture log;
        manager->SetArrowAmount(c.kind, c.amount, c.initialAmount);
        EXPECT_EQ(manager->GetAmmunition()[c.kind], c.expected);
        // The button is enabled just when the kind was unavailable, but its label is refreshed in
        // every case, even when raising to 3 changes nothing.
        EXPECT_EQ(enabled, wasUnavailable ? std::vector<int>{c.kind} : std::vector<int>{});
        EXPECT_EQ(labels, std::vector<int>{c.kind});
        EXPECT_EQ(reported, c.reported ? std::vector<int>{c.kind} : std::vector<int>{});
        EXPECT_TRUE(log.Contains(">>>> SetArrowAmount: type:" + std::string(ArrowTypeName(c.kind)) + " amount:" +
                                 std::to_string(c.amount) + " initialAmount:" + (c.initialAmount ? "true" : "false")));
    }
}

TEST_F(GameManagerTest, ArrowLogsShowTheWholeAmmunitionWhenAsked) {
    GameManager* manager = GameManager::Create();
    GameManager::SetShowArrowLogs(true);
    LogCapture log;
    manager->SetArrowAmount(kMetal, 2, false);
    // The switch is static and does not belong to this manager, so it is turned off again before
    // the checks to keep it out of other tests.
    GameManager::SetShowArrowLogs(false);
    EXPECT_TRUE(log.Contains("Arrows before: [10,-1,-1,-1,-1]"));
    EXPECT_TRUE(log.Contains("Arrows after: [10,-1,-1,2,-1]"));
}

TEST_F(GameManagerTest, KindsWithoutASlotAreRefusedWithAWarning) {
    GameManager* manager = GameManager::Create();
    LogCapture log;
    // The slots run from 0 to 4. These are the first numbers on either side and two further out,
    // and none of the four calls may change the quiver or the loaded kind.
    for (int kind : {-1, 5, 6, 99}) {
        manager->SetArrowAmount(kind, 3, false);
        manager->AddToBoughtArrows(kind, 3);
        manager->AddToRewAmmunition(kind, 3);
        manager->SetArrowType(kind);
    }
    EXPECT_EQ(manager->GetAmmunition(), (Ammo{10, -1, -1, -1, -1}));
    EXPECT_EQ(manager->GetCurrentArrowType(), kNormal);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "SetArrowType: arrow kind 5 has no ammunition slot; ignored"));
}

// After a day start with 12 normal arrows, firing 5 and buying a pack of 10, a restart gives 22;
// arrows found in the day are not kept.
TEST_F(GameManagerTest, ARestartGivesTheDayStartArrowsPlusThoseBought) {
    GameManager* manager = GameManager::Create();
    manager->EditProgress().SetArrowCount(kNormal, 12);
    // Fixes 12 as the restart point. The shots, the purchase and the pickup that follow all come
    // after it.
    manager->SaveArrows();
    manager->UseArrows(kNormal, 5);
    manager->SetArrowAmount(kNormal, 10, false);
    manager->AddToBoughtArrows(kNormal, 10);
    manager->SetArrowAmount(kFire, 8, false);  // a pickup

    manager->SaveArrowsWithoutArrowpacks();
    // Of the 17 normal arrows in hand the restart keeps none as such; it counts afresh, 12 + 10 =
    // 22. The 8 fire arrows go, but fire ends at 0 and not at its old -1: a kind opened during the
    // day stays open.
    EXPECT_EQ(manager->GetAmmunition(), (Ammo{22, -1, 0, -1, -1}));
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("arrowNormalAmount"), 22);
    EXPECT_EQ(PlayerPrefs::GetInt("arrowFireAmount"), 0);

    // The restart took a new restart point: a second restart gives the same.
    manager->EditProgress().SetArrowCount(kNormal, 1);
    // The count of 1 shows that the result does not come from the arrows in hand. It must be 22
    // and not 32, so the pack of 10, already part of the new restart point, may not be added a
    // second time.
    manager->SaveArrowsWithoutArrowpacks();
    EXPECT_EQ(manager->GetAmmunition()[kNormal], 22);
}

// A purchase is saved with its payment at once; a launch after a kill in the day then starts with
// what a restart of the day gives: the day's start plus the pack, the upgrade, the treasure back.
TEST_F(GameManagerTest, AProcessKilledAfterShoppingFindsWhatARestartWouldGive) {
    GameManager* manager = Relaunch();
    PlugSpawner(PlayState::PLAYING);
    manager->EditProgress().SetArrowCount(kNormal, 12);
    manager->EditProgress().SetStolenTreasures(3);
    manager->SaveArrows();  // the day's start
    // The day's start is taken in two calls, the arrows above and the rest here, with three
    // treasures gone at this point. Everything below is measured against it.
    manager->SaveForRestartDay();
    manager->UseArrows(kNormal, 5);
    // The four purchases cost 100, 200, 300 and 400, which takes the default 5000 coins to 4000.
    // They are asserted because the checks after them make no sense if one was refused.
    ASSERT_TRUE(manager->BuyArrows(kNormal, 10, 100));
    ASSERT_TRUE(manager->BuyUpgrade(kFire, 200));
    ASSERT_TRUE(manager->BuyTreasureBack(300));
    ASSERT_TRUE(manager->BuyFlies(10, 400));
    // A refused purchase must cost nothing: the upgrade is already owned and 5000 is more than the
    // 4000 left, and the coins stay at 4000.
    EXPECT_FALSE(manager->BuyUpgrade(kFire, 200)) << "once only";
    EXPECT_FALSE(manager->BuyArrows(kNormal, 10, 5000)) << "the coins do not reach";
    EXPECT_EQ(manager->GetCoins(), 4000);

    // Reopening without any save plays the killed process: the file holds just what the purchases
    // wrote themselves. That must be the restart count of 22 and not the 12 - 5 + 10 = 17 arrows
    // in hand.
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("amountOfCoins"), 4000);
    EXPECT_EQ(PlayerPrefs::GetInt("arrowNormalAmount"), 22) << "12 at the start plus the 10 bought";
    EXPECT_EQ(PlayerPrefs::GetInt("arrowFireStatus"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("stolenTreasures"), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("flies"), 10);

    // The same manager is still alive, as only the store was reopened. Its own restart must agree
    // with what the file already held.
    manager->RestartDay(true);
    EXPECT_EQ(manager->GetAmmunition()[kNormal], 22) << "a restart gives the same";
    EXPECT_EQ(manager->GetStolenTreasures(), 2);
    EXPECT_EQ(manager->GetFlies(), 10);
}

TEST_F(GameManagerTest, HeldBackArrowsJoinAtTheNextDayStart) {
    GameManager* manager = GameManager::Create();
    manager->ResetRewardedAmmunition();
    manager->AddToRewAmmunition(kNormal, 4);
    manager->AddToRewAmmunition(kMulti, 3);
    manager->AddToRewAmmunition(kFire, 0);
    manager->AddToRewAmmunition(kMetal, -2);
    manager->AddRewardedToNormalAmmo();
    // Normal goes from 10 to 14. Multi goes from -1 to 3, as its -1 is not counted. Holding back 0
    // fire arrows does not open that kind, and the -2 for metal takes nothing away.
    EXPECT_EQ(manager->GetAmmunition(), (Ammo{14, 3, -1, -1, -1}));
    // What has joined is cleared so that it cannot join twice. The -2 was not used and stays as it
    // was.
    EXPECT_EQ(manager->GetRewAmmunition(), (Ammo{0, 0, 0, -2, 0}));
}

TEST_F(GameManagerTest, CountsAndFirepower) {
    GameManager* manager = GameManager::Create();
    // The total is 10 + 2 + 3 + 0 = 15: the -1 of the unavailable fire arrows must not be
    // subtracted.
    manager->EditProgress().SetAmmunition({10, 2, -1, 3, 0});
    // Fire and heavy are upgraded on purpose although neither has an arrow, to show that an
    // upgrade alone adds no firepower.
    manager->EditProgress().SetArrowUpgradeStatus({0, 1, 1, 0, 1});
    EXPECT_EQ(manager->GetAllAmmoAmount(), 15);
    // 10×1 + 2×3 (upgraded multi) + 3×4; unavailable fire and empty heavy add nothing.
    EXPECT_EQ(manager->GetFirepower(), 28);
}

TEST_F(GameManagerTest, OutOfAmmoSelectsTheFirstKindThatHasArrows) {
    GameManager* manager = GameManager::Create();
    int loads = 0;
    const engine::Subscription loaded = GameManager::ArrowTypeSet().Listen([&] { ++loads; });

    // Normal, the loaded kind, is empty and multi is unavailable, so fire is the first in slot
    // order with any arrows. It wins with 4 although metal has more, 7.
    manager->EditProgress().SetAmmunition({0, -1, 4, 7, 0});
    manager->SetOutOfAmmo(false);
    EXPECT_EQ(manager->GetCurrentArrowType(), kFire) << "without buttons the gun is told directly";
    EXPECT_EQ(loads, 1);

    // From here on there are buttons, and the choice shows up as a click on one of them and no
    // longer through the event alone.
    testing::RecordedArrowButtons buttons;
    const testing::InstalledForTest<IArrowButtons> installed(buttons);
    const std::vector<int>& clicked = buttons.clicked;
    manager->SetOutOfAmmo(false);
    EXPECT_TRUE(clicked.empty()) << "the loaded kind still has arrows";
    // With fire used up, metal is the next kind that still has arrows.
    manager->EditProgress().SetArrowCount(kFire, 0);
    manager->SetOutOfAmmo(false);
    EXPECT_EQ(clicked, std::vector<int>{kMetal});

    // Both 0 and -1 count as having no arrows, so no kind qualifies and no further click may come.
    manager->EditProgress().SetAmmunition({0, 0, 0, 0, -1});
    manager->SetOutOfAmmo(true);
    EXPECT_EQ(clicked, std::vector<int>{kMetal}) << "nothing to select";
}

// ---- Score -----------------------------------------------------------------------------------------

TEST_F(GameManagerTest, ScoreCountsOnlyInThePlayStatesThatScore) {
    GameManager* manager = GameManager::Create();
    manager->AddToScore(100);
    EXPECT_EQ(manager->GetDailyScore(), 0) << "no spawner, no play";
    // Walks the play states by number from 0 up to FINAL_BOSS. A state added behind that one would
    // not be reached by this loop.
    for (int s = 0; s <= static_cast<int>(PlayState::FINAL_BOSS); ++s) {
        const auto state = static_cast<PlayState>(s);
        SCOPED_TRACE(s);
        PlugSpawner(state);
        // Back to 0 on each turn, or the 100 points of an earlier scoring state would show up
        // under one that must not score.
        manager->EditProgress().SetDailyScore(0);
        manager->AddToScore(100);
        const bool scores = state == PlayState::PLAYING || state == PlayState::BOSS || state == PlayState::FINAL_BOSS;
        EXPECT_EQ(manager->GetDailyScore(), scores ? 100 : 0);
    }
}

TEST_F(GameManagerTest, ANewHighScoreIsKeptAndAnnouncedOnceOverALoadedOne) {
    // The stored high score decides about the alert: 0 means there is nothing to beat, so passing
    // it is kept but not announced.
    struct Case {
        const char* name;
        int loadedHighScore;
        int alerts;
    };
    for (const Case c : {Case{"no high score to beat", 0, 0}, Case{"over a loaded one", 1000, 1}}) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::SetInt("highScore", c.loadedHighScore);
        PlayerPrefs::SetInt("lastScore", 600);
        PlayerPrefs::Save();
        GameManager* manager = Relaunch();
        PlugSpawner(PlayState::PLAYING);
        testing::RecordedAlerts recorded;
        const testing::InstalledForTest<IAlerts> installed(recorded);
        const std::vector<std::string>& alerts = recorded.combos;
        std::vector<int> totals;
        const engine::Subscription scores = GameManager::ScoreAchieved().Listen([&](int t) { totals.push_back(t); });

        // The stored 600 grows to 900, 1400 and 1900. Over a loaded 1000 the first total leaves
        // the high score alone, the second beats it and raises the one alert, and the third raises
        // it further in silence. Over 0, even the 900 is a new high score at once.
        manager->AddToScore(300);
        EXPECT_EQ(manager->GetHighScore(), std::max(900, c.loadedHighScore));
        manager->AddToScore(500);
        manager->AddToScore(500);
        EXPECT_EQ(manager->GetHighScore(), 1900);
        // Read from the open store with no call to save in between, so the key must be written as
        // the score rises.
        EXPECT_EQ(PlayerPrefs::GetInt("highScore"), 1900) << "written at once";
        EXPECT_EQ(alerts.size(), static_cast<std::size_t>(c.alerts));
        if (c.alerts) {
            EXPECT_EQ(alerts[0], "^3NEW HIGH\nSCORE!");
        }
        // Listeners get the running total, with the stored 600 included, and not the points just
        // added.
        EXPECT_EQ(totals, (std::vector<int>{900, 1400, 1900}));
        PlayerPrefs::DeleteAll();
        PlayerPrefs::Save();
    }
}

TEST_F(GameManagerTest, TheScoreLineShowsDayAndTotal) {
    // The day shown is the count plus one, but no higher than 40, so a count of 40 still reads
    // 40/40. The score is the saved total plus the day's points, 45000 + 1250 = 46250, padded to
    // eight digits; a longer number is shown in full and not cut.
    struct Case {
        int dayCount;
        int score;
        int dailyScore;
        const char* text;
    };
    const Case cases[] = {
        {0, 0, 0, "Day 1/40    SCORE: 00000000"},
        {12, 45000, 1250, "Day 13/40    SCORE: 00046250"},
        {40, 123456789, 0, "Day 40/40    SCORE: 123456789"},
    };
    GameManager* manager = GameManager::Create();
    // Made after the manager, so the label must be found when the line is updated and not just at
    // creation. The last check shows that the manager then holds on to it.
    auto* label = GameObject::Create("ScoreLabel")->AddComponent<engine::TextLabel>();
    for (const Case& c : cases) {
        manager->EditProgress().SetDayCount(c.dayCount);
        manager->EditProgress().SetScore(c.score);
        manager->EditProgress().SetDailyScore(c.dailyScore);
        manager->UpdateScoreLabel();
        EXPECT_EQ(label->Text(), c.text);
    }
    EXPECT_EQ(manager->GetScoreLabel().Get(), label);
}

TEST_F(GameManagerTest, TheScoreLineSlidesInRealTime) {
    GameManager* manager = GameManager::Create();
    GameObject* label = GameObject::Create("ScoreLabel");
    label->GetTransform().SetLocalPosition({590, -98, -210});
    // With the game time stopped, the slide can finish only if it counts real time.
    engine::Time::SetTimeScale(0);
    manager->ToggleScoreLabel(true);
    // Twelve frames are 1.2 seconds. The position is compared exactly, so by then the line must
    // have landed on its target, with y changed from -98 to 50 and x and z untouched.
    Frames(12);
    EXPECT_EQ(label->GetTransform().LocalPosition(), (engine::Vector3{590, 50, -210}));
    manager->ToggleScoreLabel(false);
    Frames(12);
    EXPECT_EQ(label->GetTransform().LocalPosition(), (engine::Vector3{590, -98, -210}));
}

TEST_F(GameManagerTest, BalloonsInARowRaiseTheMultiplierAndPayBonuses) {
    // The same run of balloons on two days: with a day count of 1 the dragon is sent no clip, with
    // 2 it gets one for each bonus.
    struct Case {
        int dayCount;
        std::vector<std::string> clips;
    };
    for (const Case& c : {Case{1, {}}, Case{2, {"veryhappy1", "veryhappy1", "veryhappy2"}}}) {
        SCOPED_TRACE(c.dayCount);
        GameManager* manager = Relaunch();
        manager->EditProgress().SetDayCount(c.dayCount);
        PlugSpawner(PlayState::PLAYING);
        testing::RecordedAlerts recorded;
        const testing::InstalledForTest<IAlerts> installed(recorded);
        const std::vector<std::string>& alerts = recorded.combos;
        std::vector<std::string> clips;
        const engine::Subscription dragon =
            GameManager::DragonClip().Listen([&](const std::string& clip) { clips.push_back(clip); });
        // Twenty-five in a row pass the bonuses at 5, 15 and 20. The alerts show that neither 10
        // nor 25 pays anything.
        for (int i = 0; i < 25; ++i) manager->IncreaseScoreMultiplier();
        EXPECT_EQ(manager->GetBalloonsInARow(), 25);
        // From 1 to 3.5 over 25 balloons is 0.1 each on average. A tenth has no exact binary form,
        // so repeated steps may drift a little and the comparison allows for it.
        EXPECT_NEAR(manager->GetScoreMultiplier(), 3.5f, 1e-4f);
        // 5000 + 15000 + 20000 = 40000: the bonuses are paid at face value, without the
        // multiplier, and raising it brings no other points.
        EXPECT_EQ(manager->GetDailyScore(), 40000);
        EXPECT_EQ(alerts, (std::vector<std::string>{"^0FIVE IN A ROW!\n^1+5 000", "^0FIFTEEN IN A ROW!\n^1+15 000",
                                                    "^0TWENTY IN A ROW!\n^1+20 000"}));
        EXPECT_EQ(clips, c.clips);
        manager->ResetScoreMultiplier();
        EXPECT_EQ(manager->GetBalloonsInARow(), 0);
        EXPECT_FLOAT_EQ(manager->GetScoreMultiplier(), 1);
    }
}

TEST_F(GameManagerTest, PracticeRaisesNoMultiplier) {
    GameManager* manager = GameManager::Create();
    for (PlayState state : {PlayState::PRACTICE_GUN, PlayState::PRACTICE_FLUFFY}) {
        PlugSpawner(state);
        // Five in a row would pay the first bonus of 5000 in a normal day, so the zero score below
        // shows that practice skips the bonus as well as the count.
        for (int i = 0; i < 5; ++i) manager->IncreaseScoreMultiplier();
        EXPECT_EQ(manager->GetBalloonsInARow(), 0);
        EXPECT_FLOAT_EQ(manager->GetScoreMultiplier(), 1);
        EXPECT_EQ(manager->GetDailyScore(), 0);
    }
}

// ---- Coins, flies, treasures ------------------------------------------------------------------------

TEST_F(GameManagerTest, CoinsNeverFallBelowZeroAndEveryChangeIsSaved) {
    GameManager* manager = GameManager::Create();
    // One coin more than there is refuses the whole payment and leaves the 5000 alone, while
    // paying exactly 5000 is allowed and ends at 0.
    EXPECT_FALSE(manager->RemoveCoins(5001));
    EXPECT_EQ(manager->GetCoins(), 5000);
    EXPECT_TRUE(manager->RemoveCoins(5000));
    EXPECT_EQ(manager->GetCoins(), 0);
    Reopen();
    // The fallback of -1 tells a saved 0 from a missing key.
    EXPECT_EQ(PlayerPrefs::GetInt("amountOfCoins", -1), 0);
    // The manager was not relaunched, so it adds to the 0 it has in memory. Each change must reach
    // the file by itself, as the test never saves.
    manager->AddCoins(80);
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("amountOfCoins", -1), 80);
}

TEST_F(GameManagerTest, FliesGoToTheDragonAndAreSaved) {
    GameManager* manager = GameManager::Create();
    std::vector<int> dragon;
    const engine::Subscription fed = GameManager::DragonFliesSet().Listen([&](int n) { dragon.push_back(n); });
    manager->SetNumberOfFliesAndUpdate(4);
    manager->AddNumberOfFliesAndUpdate(3);
    // Two refills bring 20 flies, ten each, on top of the 7 already there.
    manager->AddDragonRefillAndUpdate(2);
    EXPECT_EQ(manager->GetFlies(), 27);
    // The dragon is told the new total after each change, not how many flies were added.
    EXPECT_EQ(dragon, (std::vector<int>{4, 7, 27}));
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("flies"), 27);
}

TEST_F(GameManagerTest, TheEighthStolenTreasureEndsTheGame) {
    // The count before the theft and whether the theft ends the game. Seven plus one makes the
    // eighth and ends it; zero and six leave the day running.
    struct Case {
        int stolenBefore;
        bool gameOver;
    };
    for (const Case c : {Case{0, false}, Case{6, false}, Case{7, true}, Case{8, true}}) {
        SCOPED_TRACE(c.stolenBefore);
        PlayerPrefs::SetInt("stolenTreasures", c.stolenBefore);
        PlayerPrefs::Save();
        GameManager* manager = Relaunch();
        PlugSpawner(PlayState::PLAYING);
        int reports = 0;
        const engine::Subscription stolen = GameManager::TreasureStolen().Listen([&] { ++reports; });
        LogCapture log;
        manager->OneTreasureStolen();
        // A theft at 8 still counts up to 9. The limit of 8 applied when a save is loaded does not
        // hold the running count.
        EXPECT_EQ(manager->GetStolenTreasures(), c.stolenBefore + 1);
        EXPECT_EQ(manager->GetDailyLostTreasures(), 1);
        EXPECT_EQ(Play(), c.gameOver ? PlayState::GAMEOVER : PlayState::PLAYING);
        EXPECT_EQ(reports, 1);
        EXPECT_TRUE(log.Contains("TREASURE STOLEN"));
    }
}

TEST_F(GameManagerTest, ABossThatEscapesTakesEveryTreasure) {
    // Not saved, since the manager is made on the store as it is open now. With a reopen in
    // between, this value would be lost.
    PlayerPrefs::SetInt("stolenTreasures", 2);
    GameManager* manager = GameManager::Create();
    PlugSpawner(PlayState::BOSS);
    LogCapture log;
    manager->StealAllTreasures();
    // Two of the eight were gone before, so this day loses the other six.
    EXPECT_EQ(manager->GetDailyLostTreasures(), 6);
    EXPECT_EQ(manager->GetStolenTreasures(), 8);
    EXPECT_EQ(Play(), PlayState::GAMEOVER);
    EXPECT_TRUE(log.Contains("ALL TREASURES STOLEN"));
}

TEST_F(GameManagerTest, TreasuresGivenBackAndTheRestartPoint) {
    PlayerPrefs::SetInt("stolenTreasures", 3);
    GameManager* manager = GameManager::Create();  // restart point: 3
    int refreshes = 0;
    testing::ScriptedTreasureDisplay treasures;
    const testing::InstalledForTest<ITreasureDisplay> installed(treasures);
    // Returning no display keeps the flash out of this test, which is about the counts; the lambda
    // just counts how often a refresh is asked for.
    treasures.update = [&]() -> GameObject* {
        ++refreshes;
        return nullptr;
    };
    manager->OneTreasureStolen();
    manager->OneTreasureStolen();
    EXPECT_EQ(manager->GetStolenTreasures(), 5);
    // Passing false gives a treasure back, 5 to 4, without a refresh, so the number stays at the 2
    // from the thefts. The default argument below refreshes and makes it 3.
    manager->RemoveOnePig(false);
    EXPECT_EQ(refreshes, 2);
    manager->RemoveOnePig();
    EXPECT_EQ(refreshes, 3);
    EXPECT_EQ(manager->GetStolenTreasures(), 3);

    // One bought back during the day stays back after a restart.
    manager->RemoveOnePig();
    // Buying back takes two calls, the count in hand and the restart point, and both now stand at
    // 2. The theft raises the first to 3, and the reset brings it back to 2 rather than to the 3
    // of the launch.
    manager->RemoveOnePigFromSaved();
    manager->OneTreasureStolen();
    manager->SetTreasuresForReset(false);
    EXPECT_EQ(manager->GetStolenTreasures(), 2);

    manager->EditProgress().SetStolenTreasures(0);
    for (int i = 0; i < 4; ++i) manager->RemoveOnePig();
    // The restart point is 2 here, so the third of these calls finds nothing left to take and must
    // stop at 0, like the four removals above.
    manager->RemoveOnePigFromSaved();
    manager->RemoveOnePigFromSaved();
    manager->RemoveOnePigFromSaved();
    manager->SetTreasuresForReset();
    EXPECT_EQ(manager->GetStolenTreasures(), 0) << "never below 0, and a restart never adds thefts";
}

TEST_F(GameManagerTest, ALostTreasureFlashesOnTheDisplay) {
    engine::Audio::OpenSilent();
    {
        World::BuildScope scope;  // the clip list is in place when the sound manager wakes
        auto* audio = GameObject::Create("GameAudioManager")->AddComponent<GameAudioManager>();
        // A clip of half a second with no samples: enough to be found by name and started, with
        // nothing to decode.
        auto clip = std::make_shared<const engine::AudioClip>("LOST_TREASURE", 0.5,
                                                              [] { return engine::AudioClip::Samples{}; });
        audio->soundClips = {{"LOST_TREASURE", clip, AudioGroup::SFX}};
    }

    GameManager* manager = GameManager::Create();
    GameObject* display = GameObject::Create("LostTreasureDisplay");
    display->GetTransform().SetPosition({300, 1400, -100});
    std::vector<engine::Sprite*> sprites;
    for (int i = 0; i < 8; ++i) {
        GameObject* t = GameObject::Create("Treasure" + std::to_string(i));
        t->GetTransform().SetParent(&display->GetTransform(), false);
        t->GetTransform().SetLocalPosition({40.0f * i, 0, 0});
        t->GetTransform().SetLocalScale({0.5f, 0.5f, 1});
        sprites.push_back(t->AddComponent<engine::Sprite>());
        sprites.back()->SetColor({1, 1, 1, 0});
    }
    // Starts at a number that is no slot, so a sprite that was never asked for shows up in the
    // check.
    int asked = -1;
    testing::ScriptedTreasureDisplay treasures;
    const testing::InstalledForTest<ITreasureDisplay> installed(treasures);
    treasures.update = [&] { return display; };
    treasures.sprite = [&](int i) -> engine::Sprite* {
        asked = i;
        // Slots outside 0 to 7 give no sprite. The last part of the test relies on this when nine
        // treasures are stolen.
        return i >= 0 && i < 8 ? sprites[i] : nullptr;
    };

    engine::Time::SetTimeScale(0);  // a flash counts real time
    manager->EditProgress().SetStolenTreasures(2);
    manager->OneTreasureStolen();
    // The theft raises the count from 2 to 3, and the slot that flashes is the one just lost, the
    // new count minus one.
    EXPECT_EQ(asked, 2);
    GameObject* flash = GameObject::Find("TreasureFlash");
    // Asserted, since the lines below read through the pointer.
    ASSERT_NE(flash, nullptr);
    // Treasure 2 sits 2 × 40 to the right of the display at 300, which gives 380 in world
    // coordinates.
    EXPECT_EQ(flash->GetTransform().Position(), (engine::Vector3{380, 1400, -100}));
    // The flash starts at 1.2 times the size of the treasure on every axis: 0.5 becomes 0.6 and 1
    // becomes 1.2.
    EXPECT_EQ(flash->GetTransform().LocalScale(), (engine::Vector3{0.6f, 0.6f, 1.2f}));
    EXPECT_FLOAT_EQ(flash->GetComponent<engine::Sprite>()->GetColor().a, 1) << "opaque, unlike the hidden treasure";
    EXPECT_NE(GameObject::Find("CLIP: LOST_TREASURE"), nullptr);

    Frames(10);  // 1 s
    EXPECT_EQ(flash->GetTransform().LocalScale(), (engine::Vector3{4, 4, 1}));
    EXPECT_NEAR(flash->GetComponent<engine::Sprite>()->GetColor().a, 0, 1e-4f);
    // Seven more frames, 1.7 seconds in all, and the flash must have removed itself. The pointer
    // to it is not used after this.
    Frames(7);
    EXPECT_EQ(GameObject::Find("TreasureFlash"), nullptr);

    // Without animation, and out of range, no flash.
    manager->UpdateTreasureDisplay();
    // Nine stolen would mean slot 8, one past the last treasure, so even with animation asked for
    // there is nothing to flash.
    manager->EditProgress().SetStolenTreasures(9);
    manager->UpdateTreasureDisplay(true);
    Frames(1);
    EXPECT_EQ(GameObject::Find("TreasureFlash"), nullptr);
}

// ---- New games -------------------------------------------------------------------------------------

TEST_F(GameManagerTest, ANewGameKeepsWhatWasBoughtAndStartsAtDayOne) {
    // A lost game, with all eight treasures gone, and things the player owns. Day, score and
    // thefts must go back to zero; arrows, upgrade, flies, coins and help flags must stay.
    PlayerPrefs::SetInt("lastDay", 9);
    PlayerPrefs::SetInt("lastScore", 90000);
    PlayerPrefs::SetInt("stolenTreasures", 8);
    PlayerPrefs::SetInt("arrowFireAmount", 30);
    PlayerPrefs::SetInt("arrowFireStatus", 1);
    PlayerPrefs::SetInt("flies", 12);
    PlayerPrefs::SetInt("amountOfCoins", 800);
    PlayerPrefs::SetInt("help_controls", 1);
    PlayerPrefs::Save();
    GameManager* manager = GameManager::Create();
    manager->NewGame();
    EXPECT_EQ(manager->GetDayCount(), 0);
    EXPECT_EQ(manager->GetScore(), 0);
    EXPECT_EQ(manager->GetStolenTreasures(), 0);

    // The same zeros are checked again from the file: no save follows NewGame, so it must have
    // written them itself.
    manager = Relaunch();
    EXPECT_EQ(manager->GetDayCount(), 0);
    EXPECT_EQ(manager->GetScore(), 0);
    EXPECT_EQ(manager->GetStolenTreasures(), 0);
    EXPECT_EQ(manager->GetAmmunition()[kFire], 30);
    EXPECT_EQ(manager->GetArrowUpgradeStatus()[kFire], 1);
    EXPECT_EQ(manager->GetFlies(), 12);
    EXPECT_EQ(manager->GetCoins(), 800);
    EXPECT_EQ(manager->GetHelpPanelStatus("help_controls"), 1);
}

TEST_F(GameManagerTest, ANewGameWithResetKeepsALargerFortuneAndTheOptions) {
    // The coins afterwards are the larger of the old amount and the starting 5000: 12000 is kept,
    // 300 is lifted to 5000.
    struct Case {
        int coins;
        int after;
    };
    for (const Case c : {Case{12000, 12000}, Case{300, 5000}, Case{5000, 5000}}) {
        SCOPED_TRACE(c.coins);
        PlayerPrefs::SetInt("amountOfCoins", c.coins);
        PlayerPrefs::SetInt("lastDay", 20);
        PlayerPrefs::SetInt("lastScore", 777);
        // The high score, the volume, the control, the violence setting and the first-run flag are
        // the values that must survive the reset. The other keys stored here, coins aside, must go
        // back to their defaults.
        PlayerPrefs::SetInt("highScore", 99999);
        PlayerPrefs::SetFloat("musicVolume", 0.2f);
        PlayerPrefs::SetInt("defaultControl", 1);
        PlayerPrefs::SetInt("violence", 1);
        PlayerPrefs::SetInt("very_first_run", 1);
        PlayerPrefs::SetInt("stolenTreasures", 5);
        PlayerPrefs::SetInt("flies", 33);
        PlayerPrefs::SetInt("arrowNormalAmount", 90);
        PlayerPrefs::SetInt("arrowHeavyAmount", 9);
        PlayerPrefs::SetInt("arrowMultiStatus", 1);
        for (const char* flag :
             {"help_controls", "help_heavy_arrow", "ArrowShopOnDay2", "gun_practice", "fluffy_practice", "fluffy_food"})
            PlayerPrefs::SetInt(flag, 1);
        PlayerPrefs::Save();
        GameManager* manager = Relaunch();
        int achievementResets = 0;
        // The achievements are not reset by a direct call that could be checked here; the manager
        // announces the reset, and it must do so exactly once.
        const engine::Subscription reset = GameManager::ProgressReset().Listen([&] { ++achievementResets; });
        LogCapture log;
        manager->NewGameReset();
        EXPECT_EQ(achievementResets, 1);
        EXPECT_TRUE(log.Contains(">>>> set default arrow count"));
        EXPECT_EQ(manager->GetCoins(), c.after);

        // Everything is read again through a new manager, so the reset has to be in the file and
        // not just in memory.
        manager = Relaunch();
        EXPECT_EQ(manager->GetCoins(), c.after);
        EXPECT_EQ(manager->GetDayCount(), 0);
        EXPECT_EQ(manager->GetScore(), 0);
        EXPECT_EQ(manager->GetStolenTreasures(), 0);
        EXPECT_EQ(manager->GetFlies(), 0);
        EXPECT_EQ(manager->GetAmmunition(), (Ammo{10, -1, -1, -1, -1}));
        EXPECT_EQ(manager->GetArrowUpgradeStatus(), (Ammo{0, 0, 0, 0, 0}));
        for (const char* flag :
             {"help_controls", "help_heavy_arrow", "ArrowShopOnDay2", "gun_practice", "fluffy_practice", "fluffy_food"})
            EXPECT_EQ(manager->GetHelpPanelStatus(flag), 0) << flag;
        EXPECT_EQ(manager->GetHighScore(), 99999);
        EXPECT_FLOAT_EQ(manager->GetMusicVolume(), 0.2f);
        EXPECT_TRUE(manager->GetControl());
        EXPECT_EQ(manager->GetViolence(), 1);
        EXPECT_EQ(manager->GetHelpPanelStatus("very_first_run"), 1);
        PlayerPrefs::DeleteAll();
        PlayerPrefs::Save();
    }
}

// ---- The state dump ---------------------------------------------------------------------------------

TEST_F(GameManagerTest, ReportsItsFieldsByTheirNames) {
    GameManager* manager = GameManager::Create();
    // Gives the bought arrows a value other than the default, so the array checked at the end
    // cannot pass by being left at zero.
    manager->AddToBoughtArrows(kNormal, 3);
    nlohmann::json fields;
    engine::Fields f(fields);
    manager->ReportFields(f);
    // The names are part of what readers of the dump rely on, so a renamed field fails here under
    // its old name. Names with and without a leading underscore are separate fields: _score is not
    // score. The loop asks for the key alone, so a field may well hold null, as a mask that was
    // not made.
    for (const char* name : {"showArrowLogs",
                             "isFirstRun",
                             "score",
                             "highScore",
                             "savedHighScore",
                             "dailyScore",
                             "dailyLostTreasures",
                             "newHighScore",
                             "dayCount",
                             "initialDayLength",
                             "ammunition",
                             "rewAmmunition",
                             "arrowUpgradeStatus",
                             "currentArrowType",
                             "stolenTreasures",
                             "flies",
                             "State",
                             "addonCoins",
                             "musicVolume",
                             "sfxVolume",
                             "defaultControl",
                             "amountOfCoins",
                             "violence",
                             "mask",
                             "blackMask",
                             "isMaskOnScreen",
                             "cutoffTextureNames",
                             "dailyRestarts",
                             "maskCounter",
                             "scoreLabel",
                             "scoreMultiplier",
                             "balloonsInARow",
                             "hqEnabled",
                             "savedTimeScale",
                             "savedState",
                             "theMask",
                             "theSecondMask",
                             "theBlackMask",
                             "_ammoAmount",
                             "_boughtAmmoAmount",
                             "_score",
                             "_stolenTreasures",
                             "_flies",
                             "bossEscaped",
                             "afterDayStart"})
        EXPECT_TRUE(fields.contains(name)) << name;
    EXPECT_EQ(fields["ammunition"], nlohmann::json::array({10, -1, -1, -1, -1}));
    // Arrow arrays come out as plain JSON arrays in slot order, so the 3 normal arrows stand
    // first.
    EXPECT_EQ(fields["_boughtAmmoAmount"], nlohmann::json::array({3, 0, 0, 0, 0}));
    EXPECT_EQ(fields["amountOfCoins"], 5000);
}

}  // namespace
}  // namespace hamfall
