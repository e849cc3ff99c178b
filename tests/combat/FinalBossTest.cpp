// The final boss: its machine and balloons, the retreats after every second burst, the return,
// the wreck's capped exit with its shower of treasures and the win it saves, and the escape
// when the battle's time runs out.
#include "combat/Balloon.h"
#include "combat/BalloonTemplates.h"
#include "combat/CombatTags.h"
#include "combat/FinalBoss.h"
#include "combat/FinalBossTemplates.h"
#include "combat/FormationTemplates.h"
#include "combat/Treasure.h"

#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/GamePaths.h"
#include "engine/Installed.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Rigidbody.h"
#include "engine/Sprite.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "game/BackgroundManager.h"
#include "game/GameManager.h"
#include "game/GameState.h"
#include "game/IFinalBoss.h"
#include "game/Spawn.h"

#include "support/TempStore.h"
#include "support/WorldTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace hamfall {
namespace {

using engine::GameObject;
using engine::Vector3;
using engine::World;

// Each pass advances the world by one fixed step, so tests measure time in frames and do not
// depend on the clock of the machine they run on.
void Frames(int n) {
    for (int i = 0; i < n; ++i) World::Get().Step(engine::Time::kFixedStep);
}

// An angle about z as a turn either way, -180 to 180.
float Turn(float degrees) { return std::remainder(degrees, 360.0f); }

// Rounds instead of truncating, because the float division can land just under a whole number and
// a plain cast would then lose a frame.
int FramesFor(float seconds) { return static_cast<int>(std::lround(seconds / engine::Time::kFixedStep)); }

// The real final boss brought in by a real spawner in the final battle, over a real store.
class FinalBossTest : public testing::WorldTest {
protected:
    // Also called from inside test bodies, after TearDown, to start a case with a fresh battle.
    // Settings and templates go in before the spawner brings the boss, which is built from them.
    void SetUp() override {
        WorldTest::SetUp();
        store = std::make_unique<testing::TempStore>("hamfall-finalboss");
        ASSERT_TRUE(store->Opened());
        FinalBossSettings::SetCurrent(FinalBossSettings::Load(engine::GamePaths::Content("finalboss.json")));
        RegisterBalloonTemplates();
        RegisterFormationTemplates();
        RegisterFinalBossTemplates();
        gm = GameManager::Create();
        // The win test later expects 41 in the store, this day plus one.
        gm->EditProgress().SetDayCount(40);
        GameObject::Create("Anchor_MC")->GetTransform().SetPosition({1024, 768, 0});
        {
            // The day table is filled inside the scope, before ResetDay runs, with as many entries
            // as the day count of 40.
            World::BuildScope scope;
            spawner = GameObject::Create("Spawner")->AddComponent<Spawn>();
            DayPrefs day;
            day.defUnitFrequency = 4;
            spawner->DayDefaults = std::vector<DayPrefs>(40, day);
        }
        spawner->ResetDay();
        gm->SetState(GameState::PLAYING);
        engine::Time::SetTimeScale(1);
        spawner->BringTheKing();
        GameObject* king = GameObject::FindWithTag(tags::kFinalBoss);
        ASSERT_NE(king, nullptr);
        boss = king->GetComponent<FinalBoss>();
        ASSERT_NE(boss, nullptr);
        // Gives the boss its first update, so that test bodies look at a boss that is already
        // running.
        Frames(1);
    }
    // Drops a random script that a failed test left half used, so it cannot feed the next one. The
    // store is released last, after the world that ran over it.
    void TearDown() override {
        WorldTest::TearDown();
        engine::Random::Reset();
        engine::Audio::OpenSilent();
        store.reset();
    }
    // Bursts the boss's next balloon as an arrow would.
    void Burst() {
        // A failed ASSERT returns from this helper only, and the calling test goes on. Taking the
        // front each time relies on a burst removing the balloon from the boss's list; Defeat's
        // loop would not end otherwise.
        ASSERT_GT(boss->BalloonCount(), 0);
        boss->balloons.front()->DestroyBalloon();
    }
    // Every balloon gone with the boss `distance` to the right of its exit point.
    void Defeat(float distance) {
        while (boss->BalloonCount() > 1) Burst();
        // The boss is placed before the last burst because that burst starts the exit, whose
        // length follows from the distance at that moment. No frame runs in between, so the boss
        // cannot wander off the spot.
        boss->GetTransform().SetLocalPosition(FinalBoss::kExitTarget + Vector3{distance, 0, 0});
        Burst();
        ASSERT_TRUE(boss->isDefeated);
    }
    Vector3 Local() const { return boss->GetTransform().LocalPosition(); }

    std::unique_ptr<testing::TempStore> store;
    // These three pointers do not own what they point to. A test that calls TearDown and SetUp
    // gets new objects, so copies taken earlier must not be used afterwards.
    GameManager* gm = nullptr;
    Spawn* spawner = nullptr;
    FinalBoss* boss = nullptr;
};

// Looks at the boss as the spawner delivers it, then after twenty seconds of wandering, and last
// through the installed interface that other code uses to ask about it.
TEST_F(FinalBossTest, ItComesWithSixBalloonsNineTreasuresAndItsHooksWhileItLives) {
    GameObject& king = boss->GetGameObject();
    EXPECT_EQ(king.Tag(), "finalboss");
    EXPECT_EQ(boss->state, FinalBossState::ACTIVE);
    EXPECT_FALSE(boss->escaping);
    EXPECT_EQ(spawner->currentPlayState, PlayState::FINAL_BOSS);
    ASSERT_EQ(boss->BalloonCount(), 6);
    for (const auto& b : boss->balloons) {
        EXPECT_TRUE(b->isFinalBoss);
        EXPECT_EQ(b->GetTransform().Parent(), &king.GetTransform()) << "its bursts reach the boss";
        EXPECT_EQ(b->HP, FinalBossSettings::Current().balloonHP);
        EXPECT_TRUE(b->GetGameObject().GetComponent<engine::Rigidbody>()->IsKinematic());
    }
    ASSERT_GE(boss->treasures.size(), 9u);
    for (const engine::Template* t : boss->treasures) EXPECT_NE(t, nullptr);

    // It wanders inside its range.
    Frames(FramesFor(20));
    const Vector3 at = Local();
    // One unit of slack on each side allows for a small overshoot at the turning points, while the
    // depth has to stay at the battle depth.
    EXPECT_GE(at.x, boss->minX - 1);
    EXPECT_LE(at.x, boss->maxX + 1);
    EXPECT_GE(at.y, boss->minY - 1);
    EXPECT_LE(at.y, boss->maxY + 1);
    EXPECT_FLOAT_EQ(at.z, FinalBoss::kBattleDepth);

    EXPECT_FALSE(engine::Installed<IFinalBoss>::Get().IsFinalBossDefeated(king));
    // An object without a FinalBoss component has to answer false rather than fail.
    EXPECT_FALSE(engine::Installed<IFinalBoss>::Get().IsFinalBossDefeated(*GameObject::Create("NoBoss")));
    // Destroys the boss while the spawner is still in the final battle. No check follows; the
    // frame only has to run through without it.
    engine::Destroy(&king);
    Frames(1);
}

// 'b' a burst, 'r' the spawner calling the boss back.
TEST_F(FinalBossTest, ItRetreatsOnlyWhenTheCountReachesTwoWhileActive) {
    struct Case {
        const char* steps;
        // The count since the last retreat, not the total: a retreat sets it back to 0. In "bbbrb"
        // it goes 1, 2 and back to 0, then 1 while away, and after the return 2, which starts the
        // second retreat.
        int destroyedBalls;
        FinalBossState state;
        int retreats;
    };
    const Case cases[] = {
        {"b", 1, FinalBossState::ACTIVE, 0},
        {"bb", 0, FinalBossState::BECOME_INACTIVE, 1},
        // One burst during the retreat: the first one after the return starts the next.
        {"bbb", 1, FinalBossState::BECOME_INACTIVE, 1},
        {"bbbrb", 0, FinalBossState::BECOME_INACTIVE, 2},
        // Two during the retreat carry the count past two: no more retreats.
        {"bbbbrb", 3, FinalBossState::ACTIVE, 1},
        {"bbrr", 0, FinalBossState::ACTIVE, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        // The fixture has already set up once, so each case tears that down first. The set-up of
        // the last case is left for the framework's own TearDown.
        TearDown();
        SetUp();
        int retreats = 0;
        for (const char* s = c.steps; *s; ++s) {
            // The state before the step is kept so that only the change into BECOME_INACTIVE
            // counts as a retreat. A burst while the boss is already away leaves the state as it
            // was and adds nothing.
            const FinalBossState before = boss->state;
            if (*s == 'b') {
                Burst();
            } else {
                engine::Installed<IFinalBoss>::Get().RestartBoss(boss->GetGameObject());
                EXPECT_FLOAT_EQ(Local().z, FinalBoss::kBattleDepth);
            }
            if (before != FinalBossState::BECOME_INACTIVE && boss->state == FinalBossState::BECOME_INACTIVE) {
                ++retreats;
                EXPECT_FALSE(spawner->kingOnScreen) << "the waves begin";
                EXPECT_EQ(spawner->complexesStarted, 0);
            }
            // The world runs on between steps, so a state that an update would undo shows up in
            // the checks below.
            Frames(5);
        }
        EXPECT_EQ(boss->destroyedBalls, c.destroyedBalls);
        EXPECT_EQ(boss->state, c.state);
        EXPECT_EQ(retreats, c.retreats);
        // The longest script bursts five of the six balloons, so the boss is still undefeated in
        // each case.
        EXPECT_FALSE(boss->isDefeated);
    }
}

TEST_F(FinalBossTest, ARetreatFliesOffToTheBackOutOfTheWay) {
    Burst();
    Burst();
    // Ten seconds is ample time for the flight, so the checks look at the resting place and not at
    // the path.
    Frames(FramesFor(10));
    const Vector3 at = Local();
    EXPECT_NEAR(at.x, FinalBoss::kRetreatTarget.x, 0.5f);
    EXPECT_NEAR(at.y, FinalBoss::kRetreatTarget.y, 0.5f);
    EXPECT_NEAR(at.z, FinalBoss::kRetreatTarget.z, 0.5f);
}

TEST_F(FinalBossTest, TheWrecksExitTakesItsDistanceOverEightyAtMostSixSecondsThenTheWinIsSaved) {
    struct Case {
        float distance;
        float seconds;
    };
    // At 80 units a second, 640 would take 8 seconds and is cut to 6, while 320 takes 4 and stays
    // under the cap.
    for (const Case& c : {Case{640, 6}, Case{320, 4}}) {
        SCOPED_TRACE(c.distance);
        TearDown();
        SetUp();
        Defeat(c.distance);
        EXPECT_TRUE(boss->escaping);
        EXPECT_TRUE(engine::Installed<IFinalBoss>::Get().IsFinalBossDefeated(boss->GetGameObject()));
        // Neither the return nor the end of time turns a beaten boss round.
        spawner->StartComplexesInFinalBattle();
        engine::Installed<IFinalBoss>::Get().RestartBoss(boss->GetGameObject());
        // Puts the clock at the battle's limit, which makes an undefeated boss flee and ends the
        // battle.
        spawner->elapsedTime = spawner->finalBossTime;

        // The first look comes five frames before the expected arrival and the second three frames
        // after it, so the exit time is pinned to a window of eight frames.
        Frames(FramesFor(c.seconds) - 5);
        EXPECT_GT(Local().x, FinalBoss::kExitTarget.x + 1) << "still on its way";
        EXPECT_EQ(gm->GetState(), GameState::PLAYING);
        EXPECT_EQ(spawner->currentPlayState, PlayState::FINAL_BOSS) << "time running out did nothing";
        EXPECT_FALSE(boss->GetGameObject().IsDestroyed());

        Frames(8);
        EXPECT_NEAR(Local().x, FinalBoss::kExitTarget.x, 0.5f);
        EXPECT_NEAR(Local().y, FinalBoss::kExitTarget.y, 0.5f);
        EXPECT_FALSE(boss->escaping);
        EXPECT_EQ(gm->GetState(), GameState::TRANSITION) << "on to the winner scene";
        // Saved before the winner scene, so that a quit there does not offer the battle again.
        ASSERT_TRUE(store->Reopen());
        EXPECT_EQ(engine::PlayerPrefs::GetInt("lastDay"), 41);
    }
}

TEST_F(FinalBossTest, TheWreckShakesAndShowersTreasuresThatAreNeverCountedAsStolen) {
    // From 300 units the exit lasts 300 / 80 = 3.75 seconds, so the wreck is still flying during
    // the updates made by hand and the closing second.
    Defeat(300);
    struct Case {
        const char* name;
        // Drawn in this order. The last three are drawn only when a treasure falls, which is why
        // the first case scripts just two.
        std::vector<float> draws;  // shake, chance, kind, x, spin
        float angle;
        const char* sprite;  // nullptr: nothing falls
        float x, spin;
    };
    // The angle is 1 - 2 * draw, so 0.25 gives 0.5 and 0.75 gives -0.5. The spin is 1000 - 2000 *
    // draw, and an x draw of 0.5 lands at 1024. A kind draw of exactly 1.0 must still pick the
    // last treasure and not run past the list.
    const Case cases[] = {
        {"no treasure this time", {0.25f, 0.5f}, 0.5f, nullptr, 0, 0},
        {"the last kind, at the left", {0.75f, 0.9f, 1.0f, 0.0f, 0.0f}, -0.5f, "treasure_sceptre", 0, 1000},
        {"the first kind, in the middle", {0.5f, 0.6f, 0.0f, 0.5f, 1.0f}, 0, "treasure_crown", 1024, -1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (GameObject* t : GameObject::FindGameObjectsWithTag(tags::kTreasure)) engine::Destroy(t);
        // Destroyed objects linger until a flush; without it the last case's treasure could be
        // counted in this one.
        World::Get().FlushDestroyed();
        boss->elapsedTime = boss->shakeTimer;  // due at the next step
        engine::Random::Script(c.draws);
        // Only the boss's own update runs, not a world step, so the treasure is still where it was
        // created and its spin is not yet slowed by drag.
        boss->FixedUpdate();
        // Proves that the update took exactly the scripted number of draws.
        EXPECT_EQ(engine::Random::ScriptedLeft(), 0u);
        // The angle is set afresh at each shake, not added to the last one: after 0.5 the second
        // case reads -0.5, not 0.
        EXPECT_NEAR(Turn(boss->GetTransform().LocalEulerAngles().z), c.angle, 1e-3f);
        EXPECT_NEAR(boss->shakeTimer, boss->elapsedTime + FinalBoss::kShakeEvery, 1e-5f);
        const std::vector<GameObject*> fallen = GameObject::FindGameObjectsWithTag(tags::kTreasure);
        if (!c.sprite) {
            EXPECT_TRUE(fallen.empty());
            continue;
        }
        ASSERT_EQ(fallen.size(), 1u);
        GameObject* t = fallen.front();
        EXPECT_EQ(t->GetComponent<engine::Sprite>()->SpriteName(), c.sprite);
        const Vector3 at = t->GetTransform().Position();
        EXPECT_NEAR(at.x, c.x, 1e-3f);
        EXPECT_NEAR(at.y, boss->GetTransform().Position().y, 1e-3f);
        EXPECT_FLOAT_EQ(at.z, FinalBoss::kTreasureDepth);
        auto* rb = t->GetComponent<engine::Rigidbody>();
        ASSERT_NE(rb, nullptr);
        EXPECT_NEAR(rb->AngularVelocity().z, c.spin, 1e-2f);
        EXPECT_FLOAT_EQ(rb->Drag(), FinalBoss::kTreasureDrag);
        EXPECT_EQ(t->GetComponent<Treasure>(), nullptr) << "far above the view, it would count as stolen";
    }
    // Real steps now let treasures fall and new ones appear, and the stolen count must stay at 0.
    Frames(FramesFor(1));
    EXPECT_EQ(gm->GetStolenTreasures(), 0);
}

TEST_F(FinalBossTest, WhenTimeRunsOutTheUndefeatedBossFleesAndTheBattleIsLost) {
    spawner->elapsedTime = spawner->finalBossTime;
    Frames(1);
    EXPECT_TRUE(boss->escaping);
    // All six balloons are still there, which sets this flight apart from the exit of a beaten
    // wreck.
    EXPECT_EQ(boss->BalloonCount(), 6);
    EXPECT_NE(spawner->currentPlayState, PlayState::FINAL_BOSS);

    // The flight itself, without the spawner's ending clearing the scene first.
    TearDown();
    SetUp();
    // Takes the spawner out of the final battle, so that it does not act on the boss while
    // FinalEscape is called directly.
    spawner->currentPlayState = PlayState::PAUSED;
    boss->FinalEscape();
    Frames(FramesFor(FinalBoss::kEscapeTime) - 5);
    EXPECT_NEAR(Turn(boss->GetTransform().LocalEulerAngles().z), 0, 1e-4f) << "a boss with its balloons does not shake";
    EXPECT_FALSE(boss->GetGameObject().IsDestroyed());
    Frames(8);
    // Searched by tag because the boss is gone by now and the fixture's pointer to it must not be
    // used.
    EXPECT_TRUE(GameObject::FindGameObjectsWithTag(tags::kFinalBoss).empty()) << "cleared away once out of view";
    EXPECT_EQ(gm->GetState(), GameState::PLAYING) << "no winner scene";
}

}  // namespace
}  // namespace hamfall
