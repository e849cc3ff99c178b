/*
 * Checks the moving parts of the scenery: the sun's path and the dusk tint of a world, the clouds
 * of the menu-like sky, and the rolling credits. The fixtures build small scenes by hand inside a
 * build scope, so that fields are filled in before the components wake, and then step the world by
 * a known number of seconds. Where a game manager is wanted it has to be created before the scene,
 * since the day's length and the quality come from it. Expected positions are worked out as start
 * plus distance times elapsed share.
 */
#include "game/BackgroundBase.h"
#include "game/EndScroller.h"
#include "game/GameAudioManager.h"
#include "game/GameManager.h"
#include "game/TweenHandler.h"

#include "engine/Audio.h"
#include "engine/AudioClip.h"
#include "engine/GameObject.h"
#include "engine/Sprite.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "support/TempStore.h"
#include "support/WorldTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace hamfall {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Sprite;
using engine::Vector3;
using engine::World;

// There is no default step here; the tests choose one that makes the elapsed seconds easy to
// count, such as 20 frames of 0.25 for 5 s.
void Frames(int n, double dt) {
    for (int i = 0; i < n; ++i) World::Get().Step(dt);
}

void ExpectNear(const Vector3& actual, const Vector3& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-2f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-2f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-2f) << what;
}

// The tolerance is tighter than for positions, because colour channels run from 0 to 1 while
// positions run to hundreds of units.
void ExpectColor(const Color& actual, const Color& expected, const std::string& what) {
    EXPECT_NEAR(actual.r, expected.r, 1e-3f) << what;
    EXPECT_NEAR(actual.g, expected.g, 1e-3f) << what;
    EXPECT_NEAR(actual.b, expected.b, 1e-3f) << what;
    EXPECT_NEAR(actual.a, expected.a, 1e-3f) << what;
}

// The scenery reads the day's length and the quality from the game manager when there is one.
class SceneryTest : public testing::WorldTest {
protected:
    // The store goes last, so whatever the base teardown still touches finds its store in place.
    void TearDown() override {
        WorldTest::TearDown();
        store.reset();
    }
    // A manager whose current day lasts `dayLength` seconds.
    GameManager* Manager(float dayLength = 45) {
        // The store is opened before the manager is created, so the manager starts on this test's
        // own data.
        store = std::make_unique<testing::TempStore>("hamfall-scenery");
        GameManager* gm = GameManager::Create();
        gm->SetInitialDayLength(dayLength);
        // Goes back to the first day, the one whose length was just set.
        gm->EditProgress().SetDayCount(0);
        return gm;
    }

    // Stays null in the tests that do not call Manager; resetting it in the teardown is harmless
    // then.
    std::unique_ptr<testing::TempStore> store;
};

// A world as its template makes it: fields set before it wakes.
class ScenerySkyTest : public SceneryTest {
protected:
    static constexpr Color kDusk{0.6f, 0.3f, 0.2f, 1};

    // The scope lasts until the function returns, so the world wakes with its fields set and the
    // caller receives it already awake. Call Manager first if the test needs one.
    BackgroundBase* MakeWorld() {
        engine::World::BuildScope scope;
        world = GameObject::Create("world3(Clone)");
        sun = GameObject::Create("Sun");
        sun->GetTransform().SetParent(&world->GetTransform(), false);
        // Deliberately away from the start of the path, so a sun found at -800 must have been
        // moved there by the waking world.
        sun->GetTransform().SetLocalPosition({900, 900, 50});
        sun->AddComponent<Sprite>();
        GameObject* extra = GameObject::Create("ExtraFX");
        extra->GetTransform().SetParent(&world->GetTransform(), false);
        auto* b = world->AddComponent<BackgroundBase>();
        b->theSun = sun;
        // The path differs in x alone, from -800 to 800, so half a day puts the sun at x 0.
        b->sunStartPos = {-800, 200, 50};
        b->sunDestPost = {800, 200, 50};
        b->destinationColor = kDusk;
        b->startColor = Color(0, 0, 0, 1);  // replaced by white when it wakes
        // One opaque hill and one half transparent one, so the tests can tell a tint that keeps a
        // sprite's alpha from one that overwrites it.
        for (float alpha : {1.0f, 0.5f}) {
            GameObject* hill = GameObject::Create("Hill");
            hill->GetTransform().SetParent(&world->GetTransform(), false);
            auto* s = hill->AddComponent<Sprite>();
            s->SetColor({1, 1, 1, alpha});
            b->spritesToBeTinted.push_back(s);
            hills.push_back(s);
        }
        return b;
    }

    GameObject* world = nullptr;
    GameObject* sun = nullptr;
    // In the order they were made: index 0 is the opaque hill, index 1 the one with alpha 0.5. The
    // objects belong to the world.
    std::vector<Sprite*> hills;
};

TEST_F(ScenerySkyTest, OnCreationTheSkyIsWhiteAndTheSunAtItsStart) {
    BackgroundBase* b = MakeWorld();
    EXPECT_EQ(b->startColor, Color::White());
    EXPECT_EQ(b->currentColor, Color::White());
    EXPECT_EQ(b->sunSprite.Get(), sun->GetComponent<Sprite>());
    ExpectNear(sun->GetTransform().LocalPosition(), {-800, 200, 50}, "sun at its start");
}

class SceneryQualityTest : public ScenerySkyTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SceneryQualityTest, ExtraFxStaysOnlyWithHighQuality) {
    const bool hq = GetParam();
    // The quality is set before the world is built, so it is in force when the scenery wakes.
    Manager()->SetHqEnabled(hq);
    MakeWorld();
    Frames(1, 0.02);
    EXPECT_EQ(world->GetTransform().Find("ExtraFX") != nullptr, hq);
    // The sun is still there, so low quality removes the extra effects and not the children in
    // general.
    EXPECT_NE(world->GetTransform().Find("Sun"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Quality, SceneryQualityTest, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "High" : "Low"); });

TEST_F(ScenerySkyTest, TheDayMovesTheSunAndTintsTowardsDusk) {
    Manager(10);
    BackgroundBase* b = MakeWorld();
    b->StartTweening();
    Frames(20, 0.25);  // 5 of the day's 10 seconds
    ExpectNear(sun->GetTransform().LocalPosition(), {0, 200, 50}, "half way");
    // Half way from white to dusk is (0.8, 0.65, 0.6).
    const Color half = Color::LerpUnclamped(Color::White(), kDusk, 0.5f);
    ExpectColor(hills[0]->GetColor(), {half.r, half.g, half.b, 1}, "half way to dusk");
    ExpectColor(hills[1]->GetColor(), {half.r, half.g, half.b, 0.5f}, "keeps its own alpha");
    ExpectColor(b->currentColor, half, "the colour applied");
    // Six more seconds make 11, one past the end of the day: the sun and the tint have to stop at
    // their final values and not run on.
    Frames(24, 0.25);
    ExpectNear(sun->GetTransform().LocalPosition(), {800, 200, 50}, "set");
    ExpectColor(hills[0]->GetColor(), kDusk, "dusk");
}

TEST_F(ScenerySkyTest, ANewDayResetsTheTintToWhiteBeforeTheSunStartsAgain) {
    Manager(10);
    BackgroundBase* b = MakeWorld();
    b->StartTweening();
    Frames(20, 0.25);  // a day cut short half way
    b->ResetColors();
    ExpectColor(hills[0]->GetColor(), Color::White(), "reset");
    ExpectColor(hills[1]->GetColor(), {1, 1, 1, 0.5f}, "reset, alpha kept");
    // Two more seconds in which a tint still running from the cut-short day would darken the hills
    // again.
    Frames(8, 0.25);  // the day opens: panels, practice
    ExpectColor(hills[0]->GetColor(), Color::White(), "the old dusk does not come back");
    // The reset touches the colours but not the sun, which by now has run 7 of its 10 seconds and
    // stands near x 320.
    const Vector3 sunBefore = sun->GetTransform().LocalPosition();
    b->StartTweening();
    // No frame has run since StartTweening, so the call itself has to put the sun back.
    ExpectNear(sun->GetTransform().LocalPosition(), {-800, 200, 50}, "the sun starts again");
    EXPECT_GT(sunBefore.x, 0) << "it had gone on";
    ExpectColor(hills[0]->GetColor(), Color::White(), "the new day starts white");
    Frames(4, 0.25);
    // One second of ten: (0.96, 0.93, 0.92).
    const Color tenth = Color::LerpUnclamped(Color::White(), kDusk, 0.1f);
    ExpectColor(hills[0]->GetColor(), tenth, "and tints from there");
}

// The object has no sun and no manager, and its list holds a null sprite. The calls must get
// through without crashing; the colour check then shows that the reset undid the grey set just
// before.
TEST_F(ScenerySkyTest, MissingPartsAreSkipped) {
    GameObject* bare = GameObject::Create("world1(Clone)");
    auto* b = bare->AddComponent<BackgroundBase>();
    b->spritesToBeTinted.push_back(nullptr);
    b->StartTweening();
    b->ChangeColor(Color(0.5f, 0.5f, 0.5f, 1));
    b->ResetColors();
    EXPECT_EQ(b->currentColor, Color::White());
}

class SceneryTweenHandlerTest : public SceneryTest {};

TEST_F(SceneryTweenHandlerTest, TheSunSetsOverTheDayAndTheCloudsCrossSlowly) {
    Manager(20);
    GameObject* sky = nullptr;
    GameObject* sun = nullptr;
    std::vector<GameObject*> clouds;
    TweenHandler* h = nullptr;
    {
        engine::World::BuildScope scope;  // wakes it when complete
        sky = GameObject::Create("Sky");
        // The sky stands away from the origin, so the sun's local position differs from its world
        // position and a mix-up of the two would show.
        sky->GetTransform().SetPosition({1024, 768, 0});
        sun = GameObject::Create("Sun");
        sun->GetTransform().SetParent(&sky->GetTransform(), false);
        sun->GetTransform().SetLocalPosition({-388, 396, 400});
        // The clouds are not children of the sky, so their positions are world positions.
        for (float x : {100.0f, 200.0f, 300.0f}) {
            GameObject* c = GameObject::Create("Cloud");
            c->GetTransform().SetPosition({x, 669, 390});
            clouds.push_back(c);
        }
        h = sky->AddComponent<TweenHandler>();
        h->Sun = sun;
        h->Cloud1 = clouds[0];
        h->Cloud2 = clouds[1];
        h->Cloud3 = clouds[2];
    }

    ExpectNear(h->sunStart, {-388, 396, 400}, "the sun's local start");
    ExpectNear(h->cloud2Start, {200, 669, 390}, "a cloud's world start");
    // Half of the 20 s day. The sun covers 1000 units each way in a day, so it is 500 right and
    // 500 down of its start.
    Frames(40, 0.25);  // 10 s
    ExpectNear(sun->GetTransform().LocalPosition(), {112, -104, 400}, "half way to (612, -604, 400)");
    // The clouds ignore the day's length and keep their own durations: after 10 s the first has
    // gone 22.5 units, to x 122.5.
    ExpectNear(clouds[0]->GetTransform().Position(), {100 + 1800 * 10 / 800.0f, 669, 390}, "cloud 1, 800 s");
    ExpectNear(clouds[1]->GetTransform().Position(), {200 + 1800 * 10 / 700.0f, 669, 390}, "cloud 2, 700 s");
    ExpectNear(clouds[2]->GetTransform().Position(), {300 + 1500 * 10 / 650.0f, 669, 390}, "cloud 3, 650 s");

    h->ResetSunAndClouds();
    Frames(1, 0.25);
    // One step of 0.25 s is an eightieth of the day, 12.5 units on each axis.
    ExpectNear(sun->GetTransform().LocalPosition(), {-388 + 1000 / 80.0f, 396 - 1000 / 80.0f, 400},
               "again from the start");
    // At 100.5625 the cloud is where a single fresh movement puts it; an old one still running
    // would pull it off.
    ExpectNear(clouds[0]->GetTransform().Position(), {100 + 1800 * 0.25f / 800, 669, 390}, "clouds too, alone");
}

class SceneryEndScrollerTest : public SceneryTest {};

TEST_F(SceneryEndScrollerTest, StartsBelowWipesTheMaskAndRollsByRealTime) {
    engine::Audio::OpenSilent();
    {
        engine::World::BuildScope scope;
        auto* audio = GameObject::Create("GameAudioManager")->AddComponent<GameAudioManager>();
        // The sound is found by its name, so an empty sample list is enough.
        const auto clip = std::make_shared<const engine::AudioClip>("AMBIENT_CRICKETS", 30.0,
                                                                    [] { return engine::AudioClip::Samples{}; });
        audio->soundClips.push_back({"AMBIENT_CRICKETS", clip, AudioGroup::AMBIENT});
    }
    GameManager* gm = Manager();
    gm->SetState(GameState::TRANSITION);
    gm->Masks()->ShowBlackMask(0);
    // A handle reads as false once its object is destroyed, which lets the test watch the wipe
    // end.
    const engine::Handle<GameObject> black = gm->Masks()->GetTheBlackMask();
    ASSERT_TRUE(black);
    GameObject* credits = GameObject::Create("Credits");
    // Starts at y 300, so finding it at -768 proves that the scroller placed it.
    credits->GetTransform().SetLocalPosition({1024, 300, 0});
    auto* scroller = credits->AddComponent<EndScroller>();
    Frames(1, 0.1);
    EXPECT_FLOAT_EQ(credits->GetTransform().LocalPosition().y, -768);
    EXPECT_NE(GameObject::Find("CLIP: AMBIENT_CRICKETS"), nullptr) << "the crickets start with the wipe";
    EXPECT_TRUE(black) << "the mask is being wiped away";
    EXPECT_EQ(gm->GetState(), GameState::TRANSITION) << "play waits for the wipe";
    // One and a half seconds, enough for the wipe to finish and hand the game over to play.
    Frames(15, 0.1);
    EXPECT_FALSE(black);
    EXPECT_EQ(gm->GetState(), GameState::PLAYING) << "once the mask is gone";

    // Read here and not computed, since the roll began at some point during those 15 frames.
    const float y = credits->GetTransform().LocalPosition().y;
    // One second of rolling moves the credits by 110 units.
    Frames(10, 0.1);
    EXPECT_NEAR(credits->GetTransform().LocalPosition().y, y + 110, 1e-2f);
    EXPECT_NEAR(scroller->deltaTime, 0, 1e-6f) << "the last of the frame's five steps saw no real time pass";
    engine::Time::SetTimeScale(0.5f);
    // At half speed game time would give 55 units in this second; real time gives the full 110.
    Frames(10, 0.1);
    EXPECT_NEAR(credits->GetTransform().LocalPosition().y, y + 220, 1e-2f) << "real time, not game time";
}

TEST_F(SceneryEndScrollerTest, RollsAgainFromTheStartPastTheEnd) {
    GameObject* credits = GameObject::Create("Credits");
    credits->AddComponent<EndScroller>();
    Frames(1, 0.02);
    // A frame of 0.02 s adds 2.2 units: the first leads to 6199.2, still on the way, and the
    // second would lead to 6201.4 and starts over.
    credits->GetTransform().SetLocalPosition({0, 6197, 0});
    Frames(1, 0.02);
    EXPECT_NEAR(credits->GetTransform().LocalPosition().y, 6199.2f, 1e-2f);
    Frames(1, 0.02);
    EXPECT_FLOAT_EQ(credits->GetTransform().LocalPosition().y, -768) << "6201.4 is past the end";
}

TEST_F(SceneryEndScrollerTest, WithoutAGameManagerTheCreditsRollAtOnce) {
    GameObject* credits = GameObject::Create("Credits");
    credits->AddComponent<EndScroller>();
    // Eleven frames for one second of rolling, because the first one just places the credits at
    // -768.
    Frames(11, 0.1);
    EXPECT_NEAR(credits->GetTransform().LocalPosition().y, -768 + 110, 1e-2f);
}

TEST_F(ScenerySkyTest, WithoutAGameManagerTheSkyIsFullAndTheDayLastsAMinute) {
    BackgroundBase* b = MakeWorld();
    Frames(1, 0.25);
    EXPECT_NE(world->GetTransform().Find("ExtraFX"), nullptr);
    b->StartTweening();
    // At 59.5 of 60 s the sun is near x 787, clearly short of 800.
    Frames(238, 0.25);  // 59.5 s
    EXPECT_LT(sun->GetTransform().LocalPosition().x, 800 - 1);
    // One more second reaches 60.5 s, so the sun must have arrived and stayed.
    Frames(4, 0.25);
    ExpectNear(sun->GetTransform().LocalPosition(), {800, 200, 50}, "set after 60 s");
}

}  // namespace
}  // namespace hamfall
