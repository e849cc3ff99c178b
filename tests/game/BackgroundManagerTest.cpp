/*
 * Runs BackgroundManager in a small day scene and checks what each day brings: the world under the
 * anchor, the ambience, the opening panels and the moment play starts. A test picks the world of
 * each day, sets the day count, creates the manager and steps the world in small frames while
 * scripted panels and recorded alerts stand in for the interface. Calling SetBackground again
 * after changing the day count moves the running scene to another day. Day counts start at 0,
 * while the announced day starts at 1; count 40 is the final battle.
 */
#include "game/BackgroundManager.h"

#include "analytics/Analytics.h"
#include "engine/Audio.h"
#include "engine/AudioClip.h"
#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "game/GameAudioManager.h"
#include "game/GameManager.h"
#include "game/LogDay.h"
#include "game/Spawn.h"
#include "game/WorldTemplates.h"

#include "support/IdleSpawner.h"
#include "support/InstalledForTest.h"
#include "support/ScriptedServices.h"
#include "support/TempStore.h"
#include "support/WorldTest.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hamfall {
namespace {

namespace fs = std::filesystem;
using engine::GameObject;
using engine::PlayerPrefs;
using engine::World;

// A day scene: store, manager, sound manager with the ambiences, the anchor, a spawner whose
// day records give the world each test chooses by day, and the background manager.
class BackgroundManagerTest : public testing::WorldTest {
protected:
    // The store is opened before the manager is created, and the sound manager's clips are filled
    // in while its build scope is still open. The anchor and the spawner must both exist before
    // StartScene creates a BackgroundManager.
    void SetUp() override {
        WorldTest::SetUp();
        store = std::make_unique<testing::TempStore>("hamfall-bg");
        ASSERT_TRUE(store->Opened());
        engine::Audio::OpenSilent();
        RegisterWorldTemplates();
        {
            World::BuildScope scope;
            audio = GameObject::Create("GameAudioManager")->AddComponent<GameAudioManager>();
            for (const char* id : {"AMBIENT_TOWN", "AMBIENT_FOREST", "AMBIENT_DESERT1", "AMBIENT_DESERT2"})
                audio->soundClips.push_back(Clip(id));
        }
        gm = GameManager::Create();
        GameObject* anchor = GameObject::Create("Anchor_MC");
        anchor->GetTransform().SetPosition({1024, 768, 0});
        // The registered factory stands in for the boss, so Load below has something to return.
        // The final battle test then looks for the copy, named King(Clone).
        engine::Resources::Register("BackgroundManagerTest/King", [] { return GameObject::Create("King"); });
        {
            World::BuildScope scope;
            spawner = GameObject::Create("Spawner")->AddComponent<Spawn>();
            // One record for each day count from 0 to 39. Count 40, the final battle, has no
            // record of its own.
            spawner->DayDefaults.assign(40, DayPrefs{});
            spawner->complexes.assign(1, nullptr);  // nothing to look up on creation
            spawner->finalBoss = engine::Resources::Load("BackgroundManagerTest/King");
        }
    }
    // The world is torn down while the store still exists, and the store goes last. The analytics
    // sink is cleared because the logger test leaves one that writes to a vector local to that
    // test.
    void TearDown() override {
        WorldTest::TearDown();
        Analytics::CurrentSink() = nullptr;
        engine::Audio::OpenSilent();
        store.reset();
    }

    // Reads as PAUSED when there is no spawner, so callers need no null check.
    static PlayState Play() {
        const Spawn* spawner = Spawn::GetInstance();
        return spawner ? spawner->currentPlayState : PlayState::PAUSED;
    }

    static GameAudioManager::Clip Clip(std::string id) {
        // The clip takes its own copy of the id here, before the return below moves the string
        // away. Its sample callback returns an empty set, so no sound data is needed.
        auto clip = std::make_shared<const engine::AudioClip>(id, 30.0, [] { return engine::AudioClip::Samples{}; });
        return {std::move(id), std::move(clip), AudioGroup::AMBIENT};
    }
    static void Seconds(double s) {
        // The small margin stops rounding from adding a frame: ten additions of 0.05 come to just
        // under 0.5, so without it Seconds(0.5) would run eleven steps instead of ten.
        for (double t = 0; t < s - 1e-9; t += 0.05) World::Get().Step(0.05);
    }
    static std::vector<GameObject*> Objects(const std::string& name) {
        std::vector<GameObject*> out;
        // Destroyed objects may still be in the world's list, so they are skipped; otherwise the
        // counts would include sources that have already ended.
        for (const auto& o : World::Get().Objects())
            if (o->Name() == name && !o->IsDestroyed()) out.push_back(o.get());
        return out;
    }
    // Day `day` set up by a fresh scene start.
    BackgroundManager* StartScene(int day) {
        // The records are copied from `worlds` only here, so a test sets its worlds before calling
        // StartScene. The vector must not grow longer than the 40 records.
        for (std::size_t d = 0; d < worlds.size(); ++d) spawner->DayDefaults[d].backgroundNumber = worlds[d];
        // The day count is set before the manager exists, because the manager sets up whatever day
        // it finds. The single frame after creation lets it start.
        gm->EditProgress().SetDayCount(day);
        auto* bg = GameObject::Create("BackgroundManager")->AddComponent<BackgroundManager>();
        Seconds(0.05);
        return bg;
    }

    std::unique_ptr<testing::TempStore> store;
    GameAudioManager* audio = nullptr;
    GameManager* gm = nullptr;
    Spawn* spawner = nullptr;
    // The world of each day 0 to 39 (the day records' `backgroundNumber`).
    std::vector<int> worlds = std::vector<int>(40, 1);
    testing::ScriptedPanels panels;
    testing::RecordedAlerts alerts;
    // Declared after `alerts`, which it refers to: members are built in order and destroyed in
    // reverse, so the installation ends before the object it points to. The panels are installed
    // by the tests that want them.
    testing::InstalledForTest<IAlerts> alertsInstalled{alerts};
};

TEST_F(BackgroundManagerTest, AmbienceFollowsTheWorldNumber) {
    const char* expected[] = {"AMBIENT_TOWN",    "AMBIENT_TOWN",   "AMBIENT_FOREST",  "AMBIENT_FOREST",
                              "AMBIENT_DESERT1", "AMBIENT_FOREST", "AMBIENT_DESERT2", "AMBIENT_FOREST",
                              "AMBIENT_DESERT1", "AMBIENT_DESERT2"};
    auto* bg = StartScene(0);
    // Worlds count from 1 and both arrays from 0, so world 3 is entry 2, the forest. 0 and 11 lie
    // just outside the range and give an empty id.
    for (int n = 1; n <= 10; ++n) {
        EXPECT_EQ(BackgroundManager::AmbientForWorld(n), expected[n - 1]) << "world " << n;
        EXPECT_EQ(bg->ambientIds[static_cast<std::size_t>(n - 1)], expected[n - 1]) << "world " << n;
    }
    EXPECT_EQ(BackgroundManager::AmbientForWorld(0), "");
    EXPECT_EQ(BackgroundManager::AmbientForWorld(11), "");
}

TEST_F(BackgroundManagerTest, TheDayStartsInItsWorldUnderTheAnchorAndPaused) {
    worlds[0] = 3;
    gm->SetState(GameState::TRANSITION);
    auto* bg = StartScene(0);
    EXPECT_EQ(bg->currentBgIndex, 3);
    ASSERT_TRUE(bg->currentWorld);
    EXPECT_EQ(bg->currentWorld->Name(), "world3(Clone)");
    EXPECT_EQ(bg->currentWorld->GetTransform().Parent(), &GameObject::Find("Anchor_MC")->GetTransform());
    EXPECT_FLOAT_EQ(bg->currentWorld->GetTransform().Position().z, BackgroundManager::kWorldZ);
    EXPECT_EQ(bg->currentAmbientId, "AMBIENT_FOREST");
    // A playing clip has an object named after it; exactly one shows that the ambience was started
    // once.
    EXPECT_EQ(Objects("CLIP: AMBIENT_FOREST").size(), 1u);
}

TEST_F(BackgroundManagerTest, TheFinalBattleUsesTheLastDaysWorld) {
    worlds[39] = 10;
    // Day 0 gets a different world, so a lookup that wrapped round to the first record would give
    // 2 instead of 10.
    worlds[0] = 2;
    auto* bg = StartScene(40);
    EXPECT_EQ(bg->currentBgIndex, 10);
}

TEST_F(BackgroundManagerTest, ADayInTheSameWorldKeepsWorldAndAmbience) {
    worlds[4] = worlds[5] = 2;
    auto* bg = StartScene(4);
    // A handle tests false once its object is destroyed, so it can tell a world that was kept from
    // one that was replaced.
    const engine::Handle<GameObject> world = bg->currentWorld;
    const std::vector<GameObject*> sources = Objects("CLIP: AMBIENT_TOWN");
    ASSERT_EQ(sources.size(), 1u);
    const engine::Handle<GameObject> source = sources.front();

    gm->EditProgress().SetDayCount(5);
    bg->SetBackground();
    // Longer than the one second fade, so an ambience that was being faded out would be gone by
    // now.
    Seconds(2);
    EXPECT_EQ(bg->currentWorld.Get(), world.Get());
    EXPECT_TRUE(world);
    EXPECT_EQ(bg->currentBgIndex, 2);
    ASSERT_EQ(Objects("CLIP: AMBIENT_TOWN").size(), 1u);
    EXPECT_EQ(Objects("CLIP: AMBIENT_TOWN").front(), source.Get()) << "the ambience was restarted";
    EXPECT_FLOAT_EQ(source->GetComponent<engine::AudioSource>()->Volume(),
                    sources.front()->GetComponent<engine::AudioSource>()->Volume());
}

TEST_F(BackgroundManagerTest, ANewWorldReplacesTheOldAndFadesItsAmbienceOut) {
    worlds[7] = 1;
    worlds[8] = 5;
    auto* bg = StartScene(7);
    const engine::Handle<GameObject> oldWorld = bg->currentWorld;
    const engine::Handle<GameObject> town = Objects("CLIP: AMBIENT_TOWN").front();
    // Read before the change, as the level the fading volume is compared with.
    const float fullVolume = town->GetComponent<engine::AudioSource>()->Volume();

    gm->EditProgress().SetDayCount(8);
    bg->SetBackground();
    Seconds(0.05);
    EXPECT_FALSE(oldWorld);
    ASSERT_TRUE(bg->currentWorld);
    EXPECT_EQ(bg->currentWorld->Name(), "world5(Clone)");
    EXPECT_EQ(bg->currentAmbientId, "AMBIENT_DESERT1");
    EXPECT_EQ(Objects("CLIP: AMBIENT_DESERT1").size(), 1u);
    // The fade is sampled 0.55 seconds after the change, where the volume must lie strictly
    // between nothing and full. After 1.35 seconds in all, the source must be gone.
    Seconds(0.5);
    ASSERT_TRUE(town) << "faded, not cut";
    const float half = town->GetComponent<engine::AudioSource>()->Volume();
    EXPECT_LT(half, fullVolume);
    EXPECT_GT(half, 0);
    Seconds(0.8);
    EXPECT_TRUE(Objects("CLIP: AMBIENT_TOWN").empty());
}

TEST_F(BackgroundManagerTest, RemoveAmbientFadesOverOneSecond) {
    auto* bg = StartScene(0);
    const engine::Handle<GameObject> town = Objects("CLIP: AMBIENT_TOWN").front();
    bg->RemoveAmbient();
    // The two checks bracket the one second: still there at 0.8, gone by 1.2.
    Seconds(0.8);
    EXPECT_TRUE(town);
    Seconds(0.4);
    EXPECT_FALSE(town);
}

TEST_F(BackgroundManagerTest, TheFirstDayOpensWithoutTheShopAndPlayStarts) {
    for (bool withPanels : {false, true}) {
        SCOPED_TRACE(withPanels);
        // Empty in the first round, so the day also has to open with no panel stack installed. It
        // is rebuilt each round, which takes the panels out again at the end of the round.
        std::optional<testing::InstalledForTest<IPanelStack>> installed;
        if (withPanels) installed.emplace(panels);
        // The recorder belongs to the fixture and outlasts a round, so the second round would
        // otherwise see two entries.
        alerts.days.clear();
        auto* bg = StartScene(0);
        Seconds(0.3);
        EXPECT_EQ(std::count(panels.shown.begin(), panels.shown.end(), "ArrowShopPanel"), 0)
            << "the first day never opens with the shop";
        EXPECT_EQ(gm->GetState(), GameState::PLAYING);
        EXPECT_EQ(Play(), PlayState::PLAYING);
        EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1);
        // Day count 0 is announced as day 1.
        EXPECT_EQ(alerts.days, std::vector<int>{1});
        // The manager is destroyed and a few frames run, so that the next round's StartScene is
        // not sharing the scene with an old one.
        engine::Destroy(&bg->GetGameObject());
        Seconds(0.1);
    }
}

// The first day offers the platform link only when the game has one and it is not linked yet.
TEST_F(BackgroundManagerTest, TheFirstDayOffersThePlatformLinkOnlyWhereThereIsOne) {
    const testing::InstalledForTest<IPanelStack> installed(panels);
    // -1 installs no link at all, 0 installs one that is not yet authorized and 1 an authorized
    // one. Only 0 may show the panel, and play starts in all three cases.
    for (int authorized : {-1, 0, 1}) {
        panels.shown.clear();
        testing::ScriptedRewardLink link;
        link.authorized = authorized == 1;
        // Declared after `link`, so it is uninstalled before the link it refers to goes out of
        // scope at the end of the round.
        std::optional<testing::InstalledForTest<IRewardLink>> linked;
        if (authorized >= 0) linked.emplace(link);
        auto* bg = StartScene(0);
        Seconds(0.3);
        EXPECT_EQ(std::count(panels.shown.begin(), panels.shown.end(), "StamoraPanel"), authorized == 0 ? 1 : 0)
            << authorized;
        EXPECT_EQ(Play(), PlayState::PLAYING);
        engine::Destroy(&bg->GetGameObject());
        Seconds(0.1);
    }
}

TEST_F(BackgroundManagerTest, LaterDaysOpenWithTheShopAndStartWhenItCloses) {
    bool shopOpen = true;
    // The callback reads the local flag by reference, so setting shopOpen to false later is what
    // closes the shop.
    panels.active = [&] { return shopOpen; };
    const testing::InstalledForTest<IPanelStack> installed(panels);
    StartScene(2);
    Seconds(1);
    EXPECT_EQ(panels.shown, std::vector<std::string>{"ArrowShopPanel"});
    EXPECT_EQ(Play(), PlayState::PAUSED) << "play waits for the shop";
    shopOpen = false;
    Seconds(0.8);
    EXPECT_EQ(Play(), PlayState::PLAYING);
    // The opening is also recorded under a key of its own for this day.
    EXPECT_EQ(gm->GetHelpPanelStatus("ArrowShopOnDay2"), 1);
}

TEST_F(BackgroundManagerTest, HelpPanelsShowOnceInOrderAndDecliningGunPracticeIsRemembered) {
    // The scripted answer has three values: -1 leaves the question open, 0 declines and 1 accepts.
    panels.answer = -1;
    const testing::InstalledForTest<IPanelStack> installed(panels);
    // Marked as already seen, so the manager must skip the second panel and still go on to the
    // third.
    gm->SetHelpPanelStatus("HelpScreen2", 1);

    gm->EditProgress().SetDayCount(0);
    // StartScene is not used here because it runs a frame at once, and the help panels have to be
    // in place before the first one.
    auto* bg = GameObject::Create("BackgroundManager")->AddComponent<BackgroundManager>();
    bg->helpPanelsDaily = {{"0", {"HelpScreen1", "HelpScreen2", "HelpScreen3"}}};
    bg->Awake();  // index the panels set after creation
    Seconds(0.3);
    EXPECT_EQ(panels.shown, (std::vector<std::string>{"HelpScreen1", "HelpScreen3"}));
    EXPECT_EQ(gm->GetHelpPanelStatus("HelpScreen3"), 1);
    // Several frames have passed with no answer, yet the question was asked only once.
    EXPECT_EQ(panels.asked, std::vector<std::string>{"ConfirmPanelGun"});
    EXPECT_EQ(Play(), PlayState::PAUSED) << "waiting for the answer";
    panels.answer = 0;
    Seconds(0.3);
    // Declining stores the flag; the next test shows that accepting leaves it at 0.
    EXPECT_EQ(gm->GetHelpPanelStatus("gun_practice"), 1);
    EXPECT_EQ(Play(), PlayState::PLAYING);
}

TEST_F(BackgroundManagerTest, AcceptingGunPracticeStartsItWithoutSettingTheFlag) {
    panels.answer = 1;
    const testing::InstalledForTest<IPanelStack> installed(panels);
    int practices = 0;
    // The listeners are in place before the scene starts, since the practice begins within its
    // first few frames.
    const engine::Subscription practice = Spawn::PracticeStarted().Listen([&] { ++practices; });
    std::vector<float> startTimes;
    const engine::Subscription started =
        BackgroundManager::GunPracticeStarted().Listen([&](float t) { startTimes.push_back(t); });
    StartScene(0);
    Seconds(0.3);
    EXPECT_EQ(practices, 1);
    EXPECT_EQ(panels.hands, std::vector<std::string>{"GunHandle"});
    ASSERT_EQ(startTimes.size(), 1u);
    EXPECT_GT(startTimes[0], 0) << "the real time it began";
    // Practice has a play state of its own, although the game state is already PLAYING.
    EXPECT_EQ(Play(), PlayState::PRACTICE_GUN);
    EXPECT_EQ(gm->GetState(), GameState::PLAYING);
    EXPECT_EQ(gm->GetHelpPanelStatus("gun_practice"), 0);
}

TEST_F(BackgroundManagerTest, TheDragonShowsFromTheFourthDayAndIsFedOnce) {
    // The manager is handed neither object, so they are created under these names before the scene
    // starts.
    GameObject* dragon = GameObject::Create("Cheerleader");
    GameObject* meter = GameObject::Create("FlyOMeter");
    std::vector<int> fed;
    const engine::Subscription feeding = GameManager::DragonFliesSet().Listen([&](int n) { fed.push_back(n); });
    // Day count 2 is the third day, one short of the dragon's first; count 3 below is the fourth.
    auto* bg = StartScene(2);
    EXPECT_FALSE(dragon->ActiveSelf());
    EXPECT_FLOAT_EQ(meter->GetTransform().LocalPosition().z, 600);
    gm->EditProgress().SetDayCount(3);
    gm->SetHelpPanelStatus("fluffy_practice", 1);
    bg->SetBackground();
    EXPECT_TRUE(dragon->ActiveSelf());
    EXPECT_FLOAT_EQ(meter->GetTransform().LocalPosition().z, -160);
    // A second set up with the dragon present must not feed it again: the list holds a single 8
    // after both days.
    gm->EditProgress().SetDayCount(4);
    bg->SetBackground();
    EXPECT_EQ(fed, std::vector<int>{8}) << "the first flies come once";
    // The dragon is put away again for the final battle.
    gm->EditProgress().SetDayCount(40);
    bg->SetBackground();
    EXPECT_FALSE(dragon->ActiveSelf());
}

TEST_F(BackgroundManagerTest, ANewSetUpEndsAnOpeningStillWaiting) {
    bool shopOpen = true;
    panels.active = [&] { return shopOpen; };
    const testing::InstalledForTest<IPanelStack> installed(panels);
    const auto shops = [&] { return std::count(panels.shown.begin(), panels.shown.end(), "ArrowShopPanel"); };
    auto* bg = StartScene(2);
    Seconds(0.2);
    ASSERT_EQ(shops(), 1);
    gm->EditProgress().SetDayCount(3);
    gm->SetHelpPanelStatus("fluffy_practice", 1);
    bg->SetBackground();  // the first opening is left waiting on its shop
    // No frame has run since SetBackground, so the new day's shop must be shown within that call.
    EXPECT_EQ(shops(), 2);
    // Closing the shop would release both openings if the first were still waiting, and two days
    // would be announced.
    shopOpen = false;
    Seconds(1);
    EXPECT_EQ(alerts.days.size(), 1u) << "only the new day starts";
}

TEST_F(BackgroundManagerTest, TheFinalBattleBringsTheKingAndItsTitle) {
    std::vector<int> days;
    // The event carries the announced number, so day count 40 arrives as 41, the same as in the
    // alerts.
    const engine::Subscription started = BackgroundManager::DayStarted().Listen([&](int d) { days.push_back(d); });
    StartScene(40);
    Seconds(1);
    EXPECT_EQ(Objects("King(Clone)").size(), 1u);
    // The last day enters a play state of its own rather than PLAYING.
    EXPECT_EQ(spawner->currentPlayState, PlayState::FINAL_BOSS);
    EXPECT_EQ(alerts.days, std::vector<int>{41});
    EXPECT_EQ(days, std::vector<int>{41});
}

TEST_F(BackgroundManagerTest, TheDayStartLoggerSendsTheDaysEvent) {
    std::vector<std::string> sent;
    // The sink is set before the logger is created, so that its event is caught. Only the names
    // are kept; the parameters are ignored.
    Analytics::CurrentSink() = [&](const std::string& e, const Analytics::Params&) { sent.push_back(e); };
    gm->EditProgress().SetDayCount(12);
    GameObject::Create("LogDay")->AddComponent<LogDay>();
    Seconds(0.1);
    // The event name uses the day count as it stands, 12, without the one that is added for the
    // announced day.
    EXPECT_EQ(sent, std::vector<std::string>{"day12_start"});
}

}  // namespace
}  // namespace hamfall
