#include "combat/Balloon.h"
#include "combat/BalloonTemplates.h"
#include "combat/BaseComplex.h"
#include "combat/CenterOfMass.h"
#include "combat/CombatTags.h"
#include "combat/DisableMeshCollider.h"
#include "combat/FinalBoss.h"
#include "combat/Pig.h"
#include "combat/Stabilizer.h"
#include "combat/Treasure.h"
#include "util/View.h"

#include "engine/AnimatedSprite.h"
#include "engine/AnimationClip.h"
#include "engine/Audio.h"
#include "engine/AudioClip.h"
#include "engine/FixedJoint.h"
#include "engine/GameObject.h"
#include "engine/GamePaths.h"
#include "engine/Log.h"
#include "engine/MeshCollider.h"
#include "engine/ParticlePool.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Rigidbody.h"
#include "engine/Sprite.h"
#include "engine/SpriteCollection.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "game/GameAudioManager.h"
#include "game/GameManager.h"
#include "game/ParticleFX.h"
#include "game/Spawn.h"

#include "support/TempStore.h"
#include "support/WorldTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace hamfall {
namespace {

using engine::GameObject;
using engine::LogCapture;
using engine::LogLevel;
using engine::Rigidbody;
using engine::Vector3;
using engine::World;

// SetUp registers a silent clip under each of these ids, and Played finds a sound by the same id.
// A sound missing here has no clip of its own, so a test that counts it would have nothing to
// find.
const std::vector<std::string> kSoundIds = {
    "BALLOONPOP1",  "BALLOONPOP2",  "BALLOONPOP3",  "BALLOONPOP4",   "BALLOONPOP5",   "BALLOONPOP_MAGIC",
    "BALLOONEXPL1", "BALLOONEXPL2", "BALLOONEXPL3", "BALLOONEXPL4",  "BALLOONEXPL5",  "BALLOONEXPL6",
    "PIG_FALL1",    "PIG_FALL2",    "PIG_DIES1",    "PIG_DIES2",     "PIG_DIES3",     "PIG_DIES4",
    "PIG_DIES5",    "PIG_DIES6",    "PIG_DIES7",    "PIG_FALLOVER1", "PIG_FALLOVER2", "PIG_FALLOVER3",
    "PIG_IDLE1",    "PIG_IDLE2",    "PIG_IDLE3",    "PIG_IDLE4",     "PIG_IDLE5",     "PIG_IDLE6",
    "PIG_IDLE7"};
// Whether a line at `level` mentions `text`.
bool Mentions(const LogCapture& log, LogLevel level, std::string_view text) {
    // Level and text must match on the same line, so a warning with the right words does not
    // satisfy a check for an error.
    for (const auto& line : log.Lines())
        if (line.level == level && line.text.find(text) != std::string::npos) return true;
    return false;
}

// Each id is used twice in SetUp: with the path prefix as the name of a resource that counts its
// builds, and bare as the id under which ParticleFX holds that resource.
const std::vector<std::string> kEffectIds = {"BALLEXPL_FIRE_AUTO", "BALLEXPL_BOSS"};

std::string EffectPath(const std::string& id) { return "BalloonPigTest/" + id; }

// Effects played so far, by id: each play takes a fresh copy from a pool that is emptied
// between the cases that count them.
std::map<std::string, int>& Built() {
    // A function-local static, because the resource factories that raise the counts and the tests
    // that read them share it. It lives on from test to test, so SetUp clears it.
    static std::map<std::string, int> built;
    return built;
}
// Indexing the map adds a zero for an id that was never built, so an effect that did not play
// reads as 0 instead of failing.
int EffectsBuilt(const std::string& id) { return Built()[id]; }
// Both parts are needed. With the map alone cleared, a copy still waiting in the pool could serve
// the next play without running the factory, and the count would stay at 0.
void EffectsBuiltReset() {
    engine::ParticlePool::Reset();
    Built().clear();
}

// A small art folder of its own, so that the faces and treasures the tests look for do not
// depend on the game's art while it is being drawn.
class TempArt {
public:
    // The order matters: the files are complete before the root points at them, and the sprite and
    // animation caches are dropped last, so that the next lookup reads this folder and not what an
    // earlier test loaded.
    TempArt() {
        // Two of these objects alive in one process have different addresses, so they get
        // different folders.
        root = std::filesystem::temp_directory_path() /
               ("hamfall-balloonpig-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        const auto pigs = root / "assets" / "pigs";
        const auto treasures = root / "assets" / "treasures";
        std::filesystem::create_directories(pigs);
        std::filesystem::create_directories(treasures);
        // These names cover the frames that clips.json below refers to; a frame added there needs
        // its picture here.
        for (const char* s : {"pig_idle_1", "pig_idle_2", "pig_blink_1", "pig_blink_2", "pig_shocked1", "pig_shocked2",
                              "pig_shocked3", "pig_shocked4", "pig_shocked5", "pig_shocked6", "pig_die_1", "pig_ham"})
            Svg(pigs / (std::string(s) + ".svg"));
        for (const char* s : {"treasure_box", "treasure_coins", "treasure_crown", "treasure_cup", "treasure_egg",
                              "treasure_gem", "treasure_necklace", "treasure_ring"})
            Svg(treasures / (std::string(s) + ".svg"));
        // Two clips carry events that the tests rely on: the first frame of the blink, and the
        // second frame of shocked1, whose "end" sends a pig back to blinking. The temporary stream
        // closes at the end of the statement, so the file is on disk before the root changes.
        std::ofstream(pigs / "clips.json") << R"({"clips": [
            {"name": "idle", "fps": 3, "wrap": "loop", "frames": ["pig_idle_1", "pig_idle_2"]},
            {"name": "blink", "fps": 12, "wrap": "once",
             "frames": [{"sprite": "pig_blink_1", "event": "blinkstart"}, "pig_blink_2"]},
            {"name": "shocked1", "fps": 6, "wrap": "once", "frames": ["pig_shocked1", {"sprite": "pig_shocked1", "event": "end"}]},
            {"name": "shocked2", "fps": 6, "wrap": "loop", "frames": ["pig_shocked2"]},
            {"name": "shocked3", "fps": 6, "wrap": "loop", "frames": ["pig_shocked3"]},
            {"name": "shocked4", "fps": 6, "wrap": "loop", "frames": ["pig_shocked4"]},
            {"name": "shocked5", "fps": 6, "wrap": "loop", "frames": ["pig_shocked5"]},
            {"name": "shocked6", "fps": 6, "wrap": "loop", "frames": ["pig_shocked6"]},
            {"name": "die", "fps": 6, "wrap": "loop", "frames": ["pig_die_1"]},
            {"name": "ham", "fps": 6, "wrap": "loop", "frames": ["pig_ham"]}]})";
        engine::GamePaths::SetRoot(root.string());
        engine::SpriteCollection::UnloadAll();
        engine::AnimationLibrary::UnloadAll();
    }
    // Undoes the constructor: the caches go first, so that nothing loaded from the temporary art
    // is found once the root is the source tree again.
    ~TempArt() {
        engine::SpriteCollection::UnloadAll();
        engine::AnimationLibrary::UnloadAll();
        engine::GamePaths::SetRoot(HAMFALL_SOURCE_DIR);
        // With an error code, a folder that cannot be deleted is reported in `ec` instead of
        // throwing out of a destructor, which would end the test program.
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

private:
    // One picture serves for all names, since the tests tell sprites and clips apart by name or id
    // and not by their pixels.
    static void Svg(const std::filesystem::path& p) {
        std::ofstream(p)
            << R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40"><rect width="40" height="40"/></svg>)";
    }
    std::filesystem::path root;
};

// A day under way: a store, the game manager, the sounds and effects the balloons and pigs use
// (each a long clip, so that what played can be counted), and a spawner whose own script is
// switched off so that only the play state and the speed factors matter.
class BalloonPigTest : public testing::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        store = std::make_unique<testing::TempStore>("hamfall-balloonpig");
        // A failure here ends SetUp at once. GoogleTest then skips the test body but still runs
        // TearDown, where resetting the still empty `art` does nothing.
        ASSERT_TRUE(store->Opened());
        art = std::make_unique<TempArt>();
        // An empty object leaves the defaults built into the code, such as a mass of 12.5 for a
        // small balloon and a left limit of 256. The numbers in the tests follow from these and
        // not from the game's content file.
        BalloonSettings::SetCurrent(BalloonSettings::Parse("{}", "defaults"));
        engine::Audio::OpenSilent();
        for (const std::string& id : kEffectIds)
            engine::Resources::Register(EffectPath(id), [id] {
                // Counting happens in the factory, so the number rises when a copy is built and
                // not when an existing one is used again.
                ++Built()[id];
                return GameObject::Create("fx " + id);
            });
        Built().clear();
        gm = GameManager::Create();
        // The scope holds back waking until it closes at the end of SetUp, so the audio manager,
        // the effects and the spawner wake with their lists already filled.
        World::BuildScope scope;
        audio = GameObject::Create("GameAudioManager")->AddComponent<GameAudioManager>();
        for (const std::string& id : kSoundIds) {
            auto clip = std::make_shared<const engine::AudioClip>(id, 30, [] { return engine::AudioClip::Samples{}; });
            audio->soundClips.push_back({id, std::move(clip), AudioGroup::SFX});
        }
        fx = GameObject::Create("ParticleFX")->AddComponent<ParticleFX>();
        for (const std::string& id : kEffectIds)
            fx->particleEffects.push_back({id, engine::Resources::Load(EffectPath(id))});
        spawner = GameObject::Create("Spawner")->AddComponent<Spawn>();
        // Forty equal days with factor 1 leave a balloon's speed as it was set, whatever the day.
        // A test of the day factor changes the entry of the first day.
        DayPrefs day;
        day.speedMultiplier = 1;
        spawner->DayDefaults = std::vector<DayPrefs>(40, day);
        spawner->complexes = {nullptr};
        spawner->currentPlayState = PlayState::PLAYING;
    }
    // The world goes first, while the art and the store its objects may use still exist. The
    // random script and the balloon settings are put back so that values set by one test do not
    // decide the next one.
    void TearDown() override {
        WorldTest::TearDown();
        engine::ParticlePool::Reset();
        engine::Random::Reset();
        engine::Audio::OpenSilent();
        BalloonSettings::SetCurrent(BalloonSettings::Parse("{}", "defaults"));
        art.reset();
        store.reset();
    }

    // Runs the frames that start what was just made, with the day script itself idle.
    void Settle() {
        // The spawner is switched off but not destroyed, because balloons still read its play
        // state and factors. The check allows for a test that has removed the spawner and cleared
        // the pointer.
        if (spawner) spawner->SetEnabled(false);
        World::Get().Step(engine::Time::kFixedStep);
    }
    static void Steps(int n) {
        for (int i = 0; i < n; ++i) World::Get().Step(engine::Time::kFixedStep);
    }
    // Fixed steps until the fixed-step clock reaches `t`.
    static void RunUntil(float t) {
        // The small tolerance keeps a rounding error in the clock from adding a step. The guard
        // ends the loop if the clock stands still; 100000 steps of 0.02 s are 2000 s of game time,
        // far beyond what the tests ask for.
        for (int guard = 0; engine::Time::FixedTime() < t - 1e-4f && guard < 100000; ++guard)
            World::Get().Step(engine::Time::kFixedStep);
    }

    // A balloon of `kind` at (x, y), with `edit` applied before it wakes.
    template <class Edit>
    Balloon* MakeBalloon(const std::string& kind, Vector3 at, Edit edit, engine::Transform* parent = nullptr) {
        // The parent is set before the position, so `at` stays a place in the world: a balloon
        // asked for at (900, 700) stands there even under a formation at (1000, 500). The world
        // owns the result, so a test that waits for the balloon to vanish watches it through a
        // handle and not through this pointer.
        World::BuildScope scope;
        GameObject* o = BuildBalloon(kind, "balloon_red");
        o->GetTransform().SetParent(parent);
        o->GetTransform().SetPosition(at);
        Balloon* b = o->GetComponent<Balloon>();
        edit(*b);
        return b;
    }
    Balloon* MakeBalloon(const std::string& kind, Vector3 at) {
        return MakeBalloon(kind, at, [](Balloon&) {});
    }
    // A pig whose body gravity leaves alone, so the tests decide its velocity.
    template <class Edit>
    Pig* MakePig(Vector3 at, Edit edit) {
        // As with balloons, the scope lets `edit` set fields such as isBoss before the pig wakes
        // and reads them.
        World::BuildScope scope;
        GameObject* o = BuildPig();
        o->GetTransform().SetPosition(at);
        o->GetComponent<Rigidbody>()->SetUseGravity(false);
        Pig* p = o->GetComponent<Pig>();
        edit(*p);
        return p;
    }
    Pig* MakePig(Vector3 at = {1000, 600, 0}) {
        return MakePig(at, [](Pig&) {});
    }

    // Sounds playing now, by id.
    static int Played(const std::string& id) {
        // A playing sound is a world object named after its clip, so counting names counts sounds.
        // Objects already marked as destroyed can still be in the list until a later step and are
        // left out.
        int n = 0;
        for (const auto& o : World::Get().Objects())
            if (o->Name() == "CLIP: " + id && !o->IsDestroyed()) ++n;
        return n;
    }
    static int PlayedAny(const std::vector<std::string>& ids) {
        int n = 0;
        for (const std::string& id : ids) n += Played(id);
        return n;
    }
    // A pig without an animated sprite, or with no clip running, gives an empty name, so a
    // comparison fails with a readable message instead of crashing.
    static std::string Clip(const Pig& pig) {
        const engine::AnimatedSprite* a = pig.pigAnimBase.Get();
        return a && a->CurrentClip() ? a->CurrentClip()->name : std::string();
    }

    std::unique_ptr<testing::TempStore> store;
    std::unique_ptr<TempArt> art;
    // The world owns these objects; the pointers are only borrowed. A test that destroys one must
    // clear its pointer too, as the bare balloon test does with the spawner.
    GameManager* gm = nullptr;
    GameAudioManager* audio = nullptr;
    ParticleFX* fx = nullptr;
    Spawn* spawner = nullptr;
};

const std::vector<std::string> kSmallPops = {"BALLOONPOP1", "BALLOONPOP2", "BALLOONPOP3", "BALLOONPOP4", "BALLOONPOP5"};
// BALLOONEXPL6 is left out on purpose: it belongs to boss balloons, and a big balloon that played
// it would count as 0 here.
const std::vector<std::string> kBigPops = {"BALLOONEXPL1", "BALLOONEXPL2", "BALLOONEXPL3", "BALLOONEXPL4",
                                           "BALLOONEXPL5"};

// ---- The burn ---------------------------------------------------------------------------------

TEST_F(BalloonPigTest, ABurnTicksOncePerSecondAndBurstsWithItsEffectThenCallsItsOneCallback) {
    struct Case {
        const char* kind;
        int hp;
        std::vector<int> hits;  // damage per second of each fire hit, all at once
        int ticksToBurst;
        const char* effect;
    };
    // The ticks are the hit points divided by the summed damage, rounded up. HP 3 at 1 a second
    // goes 2, 1, burst; HP 5 with hits of 1 and 2 loses 3 a second and goes 2, burst.
    const std::vector<Case> cases = {
        {"small", 3, {1}, 3, "BALLEXPL_FIRE_AUTO"},
        {"big", 5, {1, 2}, 2, "BALLEXPL_FIRE_AUTO"},  // 5 → 2 → burst: the damages add up
        {"boss", 2, {1}, 2, "BALLEXPL_BOSS"},
        {"big", 2, {2}, 1, "BALLEXPL_FIRE_AUTO"},  // exactly to 0 bursts
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " HP " + std::to_string(c.hp));
        Balloon* b = MakeBalloon(c.kind, {1000, 400, 0}, [&](Balloon& x) { x.HP = c.hp; });
        Settle();
        // The handle turns false when the object is gone, while `b` would then dangle. The loop
        // below therefore asks the handle before it touches `b`.
        engine::Handle<GameObject> object = &b->GetGameObject();
        std::vector<std::string> calls;
        const float start = engine::Time::FixedTime();
        for (std::size_t i = 0; i < c.hits.size(); ++i) {
            b->AddToAutoDamage(c.hits[i], [&calls, &object, i] {
                // Called after the burst: the balloon is already on its way out.
                calls.push_back(std::to_string(i) + (object->IsDestroyed() ? " after" : " before"));
            });
        }
        int total = 0;
        for (int h : c.hits) total += h;
        EXPECT_EQ(b->autoDamage, total);
        EXPECT_FLOAT_EQ(b->timeToDamage, start + 1);

        // The fixed-step clock at every tick: a second apart (to the step that passes it).
        std::vector<float> ticks;
        // Holds the hit points after each tick that the balloon survived. The last tick shows as
        // the object vanishing, so for HP 5 at 3 a second this list is {2} while `ticks` has two
        // entries.
        std::vector<int> hps;
        int last = c.hp;
        for (int guard = 0; object && guard < 1000; ++guard) {
            Steps(1);
            if (!object) {
                ticks.push_back(engine::Time::FixedTime());
                break;
            }
            if (b->HP != last) {
                last = b->HP;
                hps.push_back(last);
                ticks.push_back(engine::Time::FixedTime());
                // While the balloon still has hit points, no callback may have run.
                EXPECT_TRUE(calls.empty());
            }
        }
        ASSERT_FALSE(object);
        ASSERT_EQ(ticks.size(), static_cast<std::size_t>(c.ticksToBurst));
        float previous = start;
        for (std::size_t k = 0; k < ticks.size(); ++k) {
            // A tick falls on the first step that passes its time, so it may come late but not
            // early. With steps of 0.02 s the allowed gap runs from 1 s to 1.04 s, apart from
            // rounding.
            EXPECT_GE(ticks[k] - previous, 1.0f - 1e-4f) << "tick " << k;
            EXPECT_LE(ticks[k] - previous, 1.0f + 2 * engine::Time::kFixedStep + 1e-4f) << "tick " << k;
            previous = ticks[k];
        }
        // The first reading is one full tick down: for HP 5 and a total of 3 that is 5 - 1 * 3 =
        // 2.
        for (std::size_t k = 0; k < hps.size(); ++k) EXPECT_EQ(hps[k], c.hp - static_cast<int>(k + 1) * total);
        // The row with two hits registers callbacks 0 and 1, and 1 must stay silent. "after" shows
        // that the balloon was already marked as destroyed, though its object could still be read.
        EXPECT_EQ(calls, std::vector<std::string>{"0 after"}) << "only the first fire hit's callback runs";
        EXPECT_EQ(EffectsBuilt(c.effect), 1);
        EffectsBuiltReset();
        engine::ParticlePool::Reset();
    }
}

// Three ticks of 5 fit into the 3.5 s, and the first alone would finish HP 2 if the burn applied.
// The drag is zero, so the velocity given here can change only if something drives the balloon.
TEST_F(BalloonPigTest, AFinalBossBalloonNeverBurnsDownNorMovesByItself) {
    Balloon* b = MakeBalloon("boss", {1000, 400, 0}, [](Balloon& x) {
        x.isFinalBoss = true;
        x.HP = 2;
    });
    Settle();
    Rigidbody* rb = b->GetGameObject().GetComponent<Rigidbody>();
    rb->SetDrag(0);
    rb->SetVelocity({30, -5, 0});
    bool called = false;
    b->AddToAutoDamage(5, [&] { called = true; });
    RunUntil(engine::Time::FixedTime() + 3.5f);
    EXPECT_EQ(b->HP, 2);
    EXPECT_FALSE(called);
    EXPECT_NEAR(rb->Velocity().y, -5, 0.5f) << "no climb imposed";
    EXPECT_FLOAT_EQ(b->xVel, 0) << "stops before reading its velocity";
}

TEST_F(BalloonPigTest, OnlyThePlayStatesThatMoveBalloonsDriveAndBurnThem) {
    // Paused, between days, after the game and under a panel or the help screen, a balloon neither
    // climbs nor burns; in play, in both practices and in both boss fights it does both.
    const std::vector<std::pair<PlayState, bool>> states = {
        {PlayState::PAUSED, false},         {PlayState::PLAYING, true},      {PlayState::PRACTICE_GUN, true},
        {PlayState::PRACTICE_FLUFFY, true}, {PlayState::BOSS, true},         {PlayState::NEXTDAY, false},
        {PlayState::GAMEOVER, false},       {PlayState::INGAMEPANEL, false}, {PlayState::HELPSCREEN, false},
        {PlayState::FINAL_BOSS, true}};
    for (const auto& [state, moves] : states) {
        SCOPED_TRACE(static_cast<int>(state));
        // Five hit points, so that the one tick within 1.1 s lowers the count to 4 without
        // bursting the balloon that is still to be examined.
        Balloon* b = MakeBalloon("big", {1000, 400, 0}, [](Balloon& x) { x.HP = 5; });
        Settle();
        spawner->currentPlayState = state;
        Rigidbody* rb = b->GetGameObject().GetComponent<Rigidbody>();
        rb->SetDrag(0);
        // The settling step ran in the state of the row before, or in normal play for the first
        // row. Clearing the velocity removes any climb that step gave.
        rb->SetVelocity({0, 0, 0});
        b->AddToAutoDamage(1, nullptr);
        RunUntil(engine::Time::FixedTime() + 1.1f);
        if (moves) {
            EXPECT_EQ(b->HP, 4);
            EXPECT_NEAR(rb->Velocity().y, b->speed - Balloon::kSpeedOffset, 1);
        } else {
            EXPECT_EQ(b->HP, 5);
            EXPECT_NEAR(rb->Velocity().y, 0, 0.01f);
        }
        engine::Destroy(&b->GetGameObject());
    }
}

// ---- Climb and side springs ---------------------------------------------------------------------

TEST_F(BalloonPigTest, TheClimbTakesTheDayFactorOnceAndTheGearFactorEveryStep) {
    // The factor must be set before the balloon starts, because it is taken into the speed once:
    // 200 * 1.25 = 250. The gear factor stays outside the stored speed and scales the climb anew
    // at each step, so gear 0.5 gives (250 - 80) * 0.5 = 85.
    spawner->DayDefaults[0].speedMultiplier = 1.25f;
    Balloon* b = MakeBalloon("small", {1000, 400, 0}, [](Balloon& x) { x.speed = 200; });
    Settle();
    Rigidbody* rb = b->GetGameObject().GetComponent<Rigidbody>();
    rb->SetDrag(0);
    EXPECT_FLOAT_EQ(b->speed, 250);
    EXPECT_FLOAT_EQ(b->speedMultiplier, 1) << "the remote factor's default, 100 %";
    for (const float gear : {1.0f, 0.8f, 1.25f, 0.5f}) {
        spawner->masterSpeedMultiplier = gear;
        Steps(1);
        EXPECT_NEAR(rb->Velocity().y, (250 - 80) * gear, 0.5f) << "gear " << gear;
    }
    Steps(50);
    EXPECT_FLOAT_EQ(b->speed, 250) << "the day factor is not applied again";
}

// The force is the overshoot divided by the left limit, times 100000, on both sides. At x 128 the
// overshoot is 128 of 256, so 50000; a big balloon at 64 gets 192 / 256, so 75000. On the right,
// 1628 is 128 past a limit of 1500 and gives -50000, while the boss gets the same at 1378 because
// its limit is 1250. Standing exactly on a limit gives no push.
TEST_F(BalloonPigTest, SideSpringsPushBackInProportionToTheOvershootOverTheLeftLimit) {
    struct Case {
        const char* kind;
        float x;
        float force;
    };
    // Each force is read off the change of velocity in one step of a balloon without drag.
    const std::vector<Case> cases = {{"small", 128, 50000}, {"small", 1628, -50000}, {"small", 700, 0},
                                     {"small", 256, 0},     {"small", 1500, 0},      {"boss", 1378, -50000},
                                     {"big", 64, 75000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " at " + std::to_string(c.x));
        Balloon* b = MakeBalloon(c.kind, {c.x, 400, 0});
        Rigidbody* rb = b->GetGameObject().GetComponent<Rigidbody>();
        rb->SetDrag(0);
        Settle();
        // The settling step may already have pushed the balloon, so its speed is cleared before
        // the measured step.
        rb->SetVelocity({0, 0, 0});
        // The step that pushes starts from where the balloon stands.
        b->GetTransform().SetPosition({c.x, 400, 0});
        Steps(1);
        // For a small balloon of mass 12.5 the expected change is 50000 / 12.5 * 0.02 = 80 units a
        // second.
        EXPECT_NEAR(rb->Velocity().x, c.force / rb->Mass() * engine::Time::kFixedStep, 0.5f);
        engine::Destroy(&b->GetGameObject());
        Steps(1);
    }
}

TEST_F(BalloonPigTest, ASmallBalloonFromTheTemplateCrossesTheViewInSixToNineSeconds) {
    RegisterBalloonTemplates();
    // The crossing time depends on the speeds in the game's own content file, so this test
    // replaces the defaults before the first template is loaded; TearDown restores them.
    BalloonSettings::SetCurrent(BalloonSettings::Load(std::string(HAMFALL_SOURCE_DIR) + "/content/balloons.json"));
    for (const char* path : {"Enemies/Balloon", "Enemies/BigBalloon", "Enemies/StrongBalloon"}) {
        SCOPED_TRACE(path);
        GameObject* o = engine::Instantiate(engine::Resources::Load(path));
        ASSERT_NE(o, nullptr);
        o->GetTransform().SetPosition({1000, 0, 0});
        Settle();
        const float start = engine::Time::FixedTime();
        // Climbing 1536 units in 6 to 9 s means an average between about 171 and 256 units a
        // second. The guard of 2000 steps is 40 s, so a balloon that hangs still fails the upper
        // bound instead of looping forever.
        for (int guard = 0; o->GetTransform().Position().y < 1536 && guard < 2000; ++guard) Steps(1);
        const float crossing = engine::Time::FixedTime() - start;
        EXPECT_GT(crossing, 6);
        EXPECT_LT(crossing, 9);
        engine::Destroy(o);
    }
}

// ---- The burst -----------------------------------------------------------------------------------

// A formation of two balloons whose knots hang below them.
class BalloonBurstTest : public BalloonPigTest {
protected:
    // The scope spans the root and both balloons, so the formation does not wake before its
    // balloons hang under it. The final boss flag is set on the balloons as well as by the kind of
    // root.
    void MakeFormation(bool finalBoss = false) {
        World::BuildScope scope;
        root = GameObject::Create("Formation");
        root->SetTag(tags::kComplexRoot);
        root->GetTransform().SetPosition({1000, 500, 0});
        formation =
            finalBoss ? static_cast<BaseComplex*>(root->AddComponent<FinalBoss>()) : root->AddComponent<BaseComplex>();
        for (float x : {900.0f, 1100.0f}) {
            balloons.push_back(MakeBalloon(
                "small", {x, 700, 0}, [&](Balloon& b) { b.isFinalBoss = finalBoss; }, &root->GetTransform()));
        }
    }
    GameObject* root = nullptr;
    BaseComplex* formation = nullptr;
    // MakeFormation appends and does not clear, so a test that builds several formations must
    // empty this first, or index 0 would still name a balloon of the earlier one.
    std::vector<Balloon*> balloons;
};

TEST_F(BalloonBurstTest, ABurstHandsItsKnotToTheFormationWhichSharesTheMassAndCountsTheLastOne) {
    int fullComplexes = 0;
    engine::Subscription cleared = Balloon::FormationCleared().Listen([&] { ++fullComplexes; });
    MakeFormation();
    Settle();
    ASSERT_EQ(formation->BalloonCount(), 2);
    // Two small balloons of 12.5 each; this sum is what the survivors share after a burst.
    ASSERT_FLOAT_EQ(formation->combinedBalloonMass, 25);

    GameObject* knot = &balloons[0]->GetTransform().GetChild(0)->GetGameObject();
    ASSERT_EQ(knot->Tag(), tags::kJoin);
    ASSERT_EQ(balloons[0]->ballJoint.Get(), knot->GetComponent<Rigidbody>());
    balloons[0]->DestroyBalloon();
    EXPECT_EQ(knot->GetTransform().Parent(), &root->GetTransform()) << "the knot stays with the formation";
    EXPECT_FALSE(knot->GetComponent<Rigidbody>()->IsKinematic());
    // A mass of 1 marks a knot that has been let go, as opposed to the tenth of its balloon's mass
    // it has while tied.
    EXPECT_FLOAT_EQ(knot->GetComponent<Rigidbody>()->Mass(), 1);
    EXPECT_EQ(formation->BalloonCount(), 1);
    // With one balloon left, the whole 25 falls to it, and its knot follows with a tenth, 2.5.
    EXPECT_FLOAT_EQ(balloons[1]->GetGameObject().GetComponent<Rigidbody>()->Mass(), 25);
    EXPECT_FLOAT_EQ(balloons[1]->ballJoint->Mass(), 2.5f);
    EXPECT_EQ(PlayedAny(kSmallPops), 1);
    EXPECT_EQ(fullComplexes, 0);
    EXPECT_FLOAT_EQ(root->GetTransform().Position().z, 0);
    // The step lets the burst balloon really go. A knot still attached to it would go too, so this
    // proves the handover and not just the changed parent.
    Steps(1);
    EXPECT_TRUE(knot->ActiveInHierarchy()) << "the knot outlives its balloon";

    balloons[1]->DestroyBalloon();
    // With the last balloon gone, the formation is moved back to depth -40 and the event fires,
    // once and not before.
    EXPECT_FLOAT_EQ(root->GetTransform().Position().z, -40);
    EXPECT_EQ(fullComplexes, 1);
}

TEST_F(BalloonBurstTest, TheFinalBossIsToldOfEachBurstAndItsShipIsNotSpent) {
    int fullComplexes = 0;
    engine::Subscription cleared = Balloon::FormationCleared().Listen([&] { ++fullComplexes; });
    MakeFormation(true);
    Settle();
    // The cast gives access to the boss's own counters and also proves that MakeFormation built
    // the derived type.
    auto* boss = dynamic_cast<FinalBoss*>(formation);
    ASSERT_NE(boss, nullptr);
    balloons[0]->DestroyBalloon();
    EXPECT_EQ(boss->destroyedBalls, 1);
    balloons[1]->DestroyBalloon();
    EXPECT_TRUE(boss->isDefeated) << "told of the last one too";
    EXPECT_EQ(fullComplexes, 0);
    // Even with no balloon left, the ship keeps its battle depth and no cleared formation is
    // announced, unlike an ordinary formation.
    EXPECT_FLOAT_EQ(root->GetTransform().Position().z, FinalBoss::kBattleDepth) << "not sent to the spent depth";
}

TEST_F(BalloonBurstTest, TheFirstChildDecidesWhatTheBurstDoesWithIt) {
    // An effect plays on where it is; a sound on the balloon goes; anything else stays.
    struct Case {
        const char* tag;
        bool kinematic;
        bool keptActive;
        bool destroyed;
        bool underFormation;
    };
    // The child under test is the balloon's own knot with another tag, so it has a body whose
    // kinematic flag and mass can be compared. An effect ends up inactive, kinematic and without a
    // parent; a platform passes to the formation with a moving body.
    const std::vector<Case> cases = {{"particle", true, false, false, false},
                                     {"audioclip", false, true, true, false},
                                     {"platform", false, true, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        balloons.clear();
        MakeFormation();
        GameObject* first = &balloons[0]->GetTransform().GetChild(0)->GetGameObject();
        // Tagged before the settling step, so the balloon already finds the new tag when it
        // starts.
        first->SetTag(c.tag);
        Settle();
        engine::Handle<GameObject> handle = first;
        balloons[0]->DestroyBalloon();
        Steps(1);
        ASSERT_EQ(static_cast<bool>(handle), !c.destroyed);
        // The remaining checks read the child, which no longer exists in this row.
        if (c.destroyed) continue;
        EXPECT_EQ(first->ActiveSelf(), c.keptActive);
        EXPECT_EQ(first->GetComponent<Rigidbody>()->IsKinematic(), c.kinematic);
        EXPECT_EQ(first->GetTransform().Parent(), c.underFormation ? &root->GetTransform() : nullptr);
        // The child keeps the tenth of 12.5 it had on the balloon.
        EXPECT_FLOAT_EQ(first->GetComponent<Rigidbody>()->Mass(), 1.25f) << "only a knot is marked with mass 1";
        engine::Destroy(root);
        engine::Destroy(first);
        Steps(1);
    }
}

TEST_F(BalloonPigTest, EachKindOfBalloonPopsWithItsOwnSound) {
    struct Case {
        const char* kind;
        bool magic;
        bool finalBoss;
        std::vector<std::string> sounds;
    };
    // The magic flag is not set by the test, so it has to come from the kind. In the last row the
    // final boss flag outweighs the kind: a big balloon then sounds like a boss.
    const std::vector<Case> cases = {
        {"small", false, false, kSmallPops},      {"magic", true, false, {"BALLOONPOP_MAGIC"}},
        {"big", false, false, kBigPops},          {"strong", false, false, kBigPops},
        {"boss", false, false, {"BALLOONEXPL6"}}, {"big", false, true, {"BALLOONEXPL6"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Balloon* b = MakeBalloon(c.kind, {1000, 400, 0}, [&](Balloon& x) { x.isFinalBoss = c.finalBoss; });
        Settle();
        EXPECT_EQ(b->isMagic, c.magic);
        b->DestroyBalloon();
        EXPECT_EQ(PlayedAny(c.sounds), 1);
        for (const std::string& id : kSoundIds) {
            // Clips run for 30 s and two rows share the big pops, so a sound left over would be
            // counted again in a later row.
            for (const auto& o : World::Get().Objects())
                if (o->Name() == "CLIP: " + id) engine::Destroy(o.get());
        }
        Steps(1);
    }
}

TEST_F(BalloonPigTest, APracticeBurstIsCountedOnceEvenWhenTwoHitsFinishTheBalloonInOneStep) {
    spawner->currentPlayState = PlayState::PRACTICE_GUN;
    Balloon* b = MakeBalloon("small", {1000, 400, 0});
    Settle();
    b->DestroyBalloon();
    // No step runs between the two calls, so the object still exists and the second call has to
    // notice by itself that the balloon has already burst. Otherwise the practice counter and the
    // sound would double.
    b->DestroyBalloon();
    EXPECT_EQ(spawner->practiceBalloonCounter, 1);
    EXPECT_EQ(PlayedAny(kSmallPops), 1);

    spawner->currentPlayState = PlayState::PLAYING;
    Balloon* other = MakeBalloon("small", {1000, 400, 0});
    Steps(1);
    other->DestroyBalloon();
    EXPECT_EQ(spawner->practiceBalloonCounter, 1) << "counted in the gun practice only";
}

TEST_F(BalloonPigTest, ABareBalloonWithoutKnotFormationOrDayBurstsAndOtherwiseStandsStill) {
    // The pointer is cleared along with the object, because the fixture's helpers look at it. The
    // step lets the spawner go before the balloon is made.
    engine::Destroy(&spawner->GetGameObject());
    spawner = nullptr;
    Steps(1);
    Balloon* b = nullptr;
    {
        // The speed is set inside the scope, before the balloon wakes, so a day factor would still
        // have had the chance to change it.
        World::BuildScope scope;
        GameObject* o = GameObject::Create("Bare");
        o->SetTag(tags::kBalloon);
        o->AddComponent<Rigidbody>()->SetUseGravity(false);
        b = o->AddComponent<Balloon>();
        b->speed = 300;
    }
    Steps(5);
    EXPECT_FALSE(b->ballJoint);
    EXPECT_FLOAT_EQ(b->speed, 300) << "no day, no day factor";
    EXPECT_NEAR(b->GetGameObject().GetComponent<Rigidbody>()->Velocity().y, 0, 0.01f) << "no day, no climb";
    engine::Handle<GameObject> o = &b->GetGameObject();
    b->DestroyBalloon();
    Steps(1);
    EXPECT_FALSE(o);
    EXPECT_EQ(PlayedAny(kSmallPops), 1);
}

TEST_F(BalloonPigTest, WeldedArrowsArePushedAwayAndSpunWhenTheirBalloonGoes) {
    Balloon* b = MakeBalloon("small", {1000, 400, 0});
    std::vector<Rigidbody*> arrows;
    // The arrows stand 60 units to either side of the balloon, so equal pushes must give mirrored
    // velocities.
    for (float x : {940.0f, 1060.0f}) {
        GameObject* arrow = GameObject::Create("Arrow");
        arrow->SetTag(tags::kArrow);
        arrow->GetTransform().SetPosition({x, 400, 0});
        auto* rb = arrow->AddComponent<Rigidbody>();
        rb->SetUseGravity(false);
        arrows.push_back(rb);
    }
    Settle();
    for (Rigidbody* rb : arrows) b->GetGameObject().AddComponent<engine::FixedJoint>()->SetConnectedBody(rb);
    Steps(1);
    // Equal draws for both arrows, so that any difference between them comes from the side they
    // are on and not from chance.
    engine::Random::Script({0.5f, 0.5f, 0.5f, 0.5f});
    spawner->currentPlayState = PlayState::PAUSED;  // only the release moves anything now
    b->DestroyBalloon();
    Steps(2);
    EXPECT_LT(arrows[0]->Velocity().x, -1) << "the left arrow flies off to the left";
    EXPECT_GT(arrows[1]->Velocity().x, 1);
    EXPECT_NEAR(arrows[0]->Velocity().x, -arrows[1]->Velocity().x, 0.5f) << "pushed alike";
    EXPECT_GT(arrows[0]->AngularVelocity().z, 0) << "left of the balloon: turned one way";
    EXPECT_LT(arrows[1]->AngularVelocity().z, 0) << "right of it: the other";
}

TEST_F(BalloonPigTest, SetMassLeavesAKnotThatWasLetGoAlone) {
    Balloon* b = MakeBalloon("small", {1000, 400, 0});
    Settle();
    b->SetMass(30);
    // The balloon takes the mass as given and its tied knot gets a tenth: 30 gives 3.
    EXPECT_FLOAT_EQ(b->GetGameObject().GetComponent<Rigidbody>()->Mass(), 30);
    EXPECT_FLOAT_EQ(b->ballJoint->Mass(), 3);
    b->ballJoint->SetMass(1);
    b->SetMass(10);
    EXPECT_FLOAT_EQ(b->ballJoint->Mass(), 1);
}

// ---- Pigs ---------------------------------------------------------------------------------------

TEST_F(BalloonPigTest, APigPanicsBelowItsPanicVelocityDropsItsTreasureOnceAndRecovers) {
    struct Case {
        float vy;
        bool panics;
    };
    // The limit is -10 and the comparison is strict: falling at exactly -10 is still calm, -10.5
    // is panic.
    for (const Case& c : {Case{-9.99f, false}, Case{-10, false}, Case{-10.5f, true}, Case{-900, true}}) {
        SCOPED_TRACE(c.vy);
        Pig* pig = MakePig();
        Settle();
        Rigidbody* rb = pig->body.Get();
        GameObject* treasure = pig->TreasureSprite.Get();
        ASSERT_NE(treasure, nullptr);
        // Three steps at the same speed, so that a panic that started afresh at each step would
        // show as more than one scream.
        for (int i = 0; i < 3; ++i) {
            rb->SetVelocity({0, c.vy, 0});
            Steps(1);
        }
        EXPECT_EQ(pig->isFalling, c.panics);
        EXPECT_EQ(PlayedAny({"PIG_FALL1", "PIG_FALL2", "PIG_DIES1", "PIG_DIES2", "PIG_DIES3", "PIG_DIES4", "PIG_DIES5",
                             "PIG_DIES6", "PIG_DIES7"}),
                  c.panics ? 1 : 0);
        if (c.panics) {
            EXPECT_FALSE(pig->TreasureSprite);
            EXPECT_EQ(Clip(*pig), "shocked4");
            EXPECT_EQ(treasure->GetTransform().Parent(), nullptr);
            EXPECT_FALSE(treasure->GetComponent<Treasure>()->isActive);
            // On the pig the treasure just hangs; once dropped it has a body of its own with
            // gravity, and the drag of 2 slows its flight.
            Rigidbody* tb = treasure->GetComponent<Rigidbody>();
            ASSERT_NE(tb, nullptr);
            EXPECT_TRUE(tb->UseGravity());
            EXPECT_FLOAT_EQ(tb->Drag(), 2);
            EXPECT_FLOAT_EQ(tb->Mass(), 1);
        } else {
            EXPECT_EQ(pig->TreasureSprite.Get(), treasure);
        }
        // Back at rest the pig recovers within one step. A pig that never panicked must stay
        // silent here, hence the expected 0 for the calm rows.
        rb->SetVelocity({0, 0, 0});
        Steps(1);
        EXPECT_FALSE(pig->isFalling);
        EXPECT_EQ(PlayedAny({"PIG_FALLOVER1", "PIG_FALLOVER2", "PIG_FALLOVER3"}), c.panics ? 1 : 0);
        if (c.panics) {
            EXPECT_EQ(Clip(*pig), "blink");
        }
        engine::Destroy(&pig->GetGameObject());
        // A dropped treasure has no parent and would outlive its pig, so it is removed separately;
        // one still carried goes with the pig. The pointer can still be read because no step has
        // run since the pig was destroyed.
        if (treasure->GetTransform().Parent() == nullptr) engine::Destroy(treasure);
        for (const auto& o : World::Get().Objects())
            if (o->Name().rfind("CLIP: ", 0) == 0) engine::Destroy(o.get());
        Steps(1);
    }
}

TEST_F(BalloonPigTest, BossAndDeadPigsDoNotPanic) {
    // Marked as boss before it wakes. At -500 both pigs fall far faster than the limit of -10, so
    // speed is not what keeps them calm.
    Pig* boss = MakePig({800, 600, 0}, [](Pig& p) { p.isBoss = true; });
    Pig* dead = MakePig({1200, 600, 0});
    Settle();
    dead->KillIt(false);
    GameObject* deadTreasure = dead->TreasureSprite.Get();
    EXPECT_EQ(deadTreasure, nullptr) << "killing drops the treasure";
    for (Pig* p : {boss, dead}) p->body->SetVelocity({0, -500, 0});
    Steps(1);
    EXPECT_FALSE(boss->isFalling);
    EXPECT_FALSE(dead->isFalling);
    EXPECT_NE(boss->TreasureSprite.Get(), nullptr) << "the boss template's child stays where it is";
}

TEST_F(BalloonPigTest, TheTreasureIsThrownUpAndLeftOrToTheLeftWhenASkullTakesThePig) {
    for (const bool skull : {false, true}) {
        SCOPED_TRACE(skull);
        Pig* pig = MakePig();
        Settle();
        GameObject* treasure = pig->TreasureSprite.Get();
        pig->DetachTreasure(skull);
        Rigidbody* tb = treasure->GetComponent<Rigidbody>();
        ASSERT_NE(tb, nullptr);
        // An ordinary drop throws the treasure up at 1500 and left at about 450; with a skull it
        // goes left at about 900 with no upward part.
        EXPECT_FLOAT_EQ(tb->Velocity().x, skull ? -900.00006f : -450.00003f);
        EXPECT_FLOAT_EQ(tb->Velocity().y, skull ? 0 : 1500);
        // The frozen axes keep the treasure in the plane of the game: it may move in x and y and
        // turn about z.
        EXPECT_TRUE(engine::HasConstraint(tb->Constraints(), engine::RigidbodyConstraints::FreezePositionZ |
                                                                 engine::RigidbodyConstraints::FreezeRotationX |
                                                                 engine::RigidbodyConstraints::FreezeRotationY));
        pig->DetachTreasure(skull);  // nothing left to drop
        EXPECT_FALSE(pig->TreasureSprite);
        engine::Destroy(treasure);
        engine::Destroy(&pig->GetGameObject());
        Steps(1);
    }
}

TEST_F(BalloonPigTest, HitsPullTheThreeFacesInTurnAndHamEndsThePig) {
    Pig* pig = MakePig();
    Settle();
    std::vector<std::string> faces;
    for (int i = 0; i < 4; ++i) {
        pig->HitThePig();
        faces.push_back(Clip(*pig));
    }
    // The counter picks the face and stops at 3, so the fourth hit shows the third face again.
    EXPECT_EQ(faces, (std::vector<std::string>{"shocked1", "shocked2", "shocked3", "shocked3"}));
    EXPECT_EQ(pig->hitCounter, 3);

    // The draw chooses between two faces: 0.4 gives shocked5 and 0.6 gives shocked6.
    engine::Random::Script({0.4f, 0.6f});
    pig->ShockThatPiggie();
    EXPECT_EQ(Clip(*pig), "shocked5");
    pig->ShockThatPiggie();
    EXPECT_EQ(Clip(*pig), "shocked6");

    // Fetched first, because turning into ham drops the treasure and the pig then no longer points
    // to it.
    GameObject* treasure = pig->TreasureSprite.Get();
    pig->TurnIntoHam();
    EXPECT_FALSE(pig->isAlive);
    EXPECT_EQ(Clip(*pig), "ham");
    EXPECT_EQ(PlayedAny({"PIG_DIES1", "PIG_DIES2"}), 1);
    EXPECT_EQ(treasure->GetTransform().Parent(), nullptr);
    EXPECT_FLOAT_EQ(treasure->GetComponent<Rigidbody>()->Velocity().x, -450.00003f);

    // Dead, it takes nothing more.
    pig->TurnIntoHam();
    pig->KillIt();
    pig->HitThePig();
    pig->ShockThatPiggie();
    // Despite its name, this is the clip showing now, which is ham. It only has to be a valid clip
    // for the event handler, which must ignore it on a dead pig.
    const engine::AnimationClip* blink = pig->pigAnimBase->CurrentClip();
    ASSERT_NE(blink, nullptr);
    pig->PlayIdle(*pig->pigAnimBase.Get(), *blink, 0);
    EXPECT_EQ(Clip(*pig), "ham");
    EXPECT_EQ(pig->hitCounter, 3);
    EXPECT_EQ(PlayedAny({"PIG_DIES1", "PIG_DIES2"}), 1);
}

TEST_F(BalloonPigTest, APigHitWhileFallingAt900PullsItsFaceAndStaysInPanicWithoutASecondDrop) {
    Pig* pig = MakePig();
    Settle();
    GameObject* treasure = pig->TreasureSprite.Get();
    pig->body->SetVelocity({0, -900, 0});
    Steps(1);
    ASSERT_TRUE(pig->isFalling);
    ASSERT_EQ(pig->TreasureSprite.Get(), nullptr);
    // The throw is recorded now so that the later reading can show that the treasure moved by its
    // own physics and was not thrown again.
    const Vector3 thrown = treasure->GetComponent<Rigidbody>()->Velocity();

    pig->HitThePig();
    EXPECT_EQ(pig->hitCounter, 1);
    EXPECT_EQ(Clip(*pig), "shocked1");
    // The speed is set again so that the pig is certainly still below the panic limit in this
    // step. A second start of the panic would replace shocked1 with shocked4 and add a scream.
    pig->body->SetVelocity({0, -900, 0});
    Steps(1);
    EXPECT_TRUE(pig->isFalling);
    EXPECT_EQ(Clip(*pig), "shocked1") << "the panic face is not pulled again while it lasts";
    EXPECT_EQ(PlayedAny({"PIG_FALL1", "PIG_FALL2", "PIG_DIES1", "PIG_DIES2", "PIG_DIES3", "PIG_DIES4", "PIG_DIES5",
                         "PIG_DIES6", "PIG_DIES7"}),
              1);
    EXPECT_NE(treasure->GetComponent<Rigidbody>()->Velocity().y, 0);
    EXPECT_LT(treasure->GetComponent<Rigidbody>()->Velocity().y, thrown.y) << "the dropped treasure flies on its own";
}

TEST_F(BalloonPigTest, APigWithoutAnAnimatedSpriteShowsTheHamSprite) {
    Pig* pig = nullptr;
    {
        // Built by hand and not from the template, so that the pig has a plain sprite and no
        // animated one. It then has to look up the ham picture's id itself and switch to it, where
        // other pigs play a clip.
        World::BuildScope scope;
        GameObject* o = GameObject::Create("Pig");
        o->SetTag(tags::kPig);
        o->AddComponent<engine::Sprite>()->SetSprite("pigs", "pig_idle_1");
        o->AddComponent<Rigidbody>()->SetUseGravity(false);
        pig = o->AddComponent<Pig>();
    }
    Settle();
    EXPECT_EQ(pig->hamSpriteId, pig->pigBase->Collection()->GetSpriteIdByName("pig_ham"))
        << "this art names its ham after the pig";
    pig->TurnIntoHam();
    EXPECT_EQ(pig->pigBase->SpriteId(), pig->hamSpriteId);
    EXPECT_FALSE(pig->isAlive);
}

TEST_F(BalloonPigTest, KilledBySkullThePigDropsItsTreasureLeftAndPlaysItsDyingClip) {
    Pig* pig = MakePig();
    Settle();
    GameObject* treasure = pig->TreasureSprite.Get();
    pig->KillIt(true);
    EXPECT_FALSE(pig->isAlive);
    EXPECT_EQ(Clip(*pig), "die");
    // The skull's throw, about twice as fast to the left as an ordinary drop.
    EXPECT_FLOAT_EQ(treasure->GetComponent<Rigidbody>()->Velocity().x, -900.00006f);
    EXPECT_EQ(PlayedAny({"PIG_DIES1", "PIG_DIES2"}), 0) << "the skull's chewing is the sound";
}

TEST_F(BalloonPigTest, AnimationEventsSendFacesBackToBlinkingAndBlinksSometimesSqueal) {
    Pig* pig = MakePig();
    Pig* boss = MakePig({600, 600, 0}, [](Pig& p) { p.isBoss = true; });
    Settle();
    const std::vector<std::string> idle = {"PIG_IDLE1", "PIG_IDLE2", "PIG_IDLE3", "PIG_IDLE4",
                                           "PIG_IDLE5", "PIG_IDLE6", "PIG_IDLE7"};
    // The first hit face ends with an event of its own: back to a blink, then open eyes.
    for (Pig* p : {pig, boss}) p->HitThePig();
    bool blinked = false;
    for (int i = 0; i < 30; ++i) {
        // The shocked face reaches its end event on its second frame, after about 1/6 s, and the
        // two blink frames last another 1/6 s. All of it fits into these 30 steps of 0.6 s, but
        // the blink lasts about eight steps, so it is looked for after each one.
        Steps(1);
        blinked = blinked || Clip(*pig) == "blink";
    }
    EXPECT_TRUE(blinked);
    EXPECT_EQ(Clip(*pig), "idle");
    EXPECT_EQ(Clip(*boss), "shocked1") << "a boss pig keeps its face";

    // With open eyes, the next blink comes within the interval.
    blinked = false;
    // At most 260 steps, or 5.2 s, of waiting; the loop stops at the first blink.
    for (int i = 0; i < 260 && !blinked; ++i) {
        Steps(1);
        blinked = Clip(*pig) == "blink";
    }
    EXPECT_TRUE(blinked);

    // The clip is looked up by name because the handler is called directly below, whatever the pig
    // happens to be showing.
    const engine::AnimationClip* blink = engine::AnimationLibrary::Of(*pig->pigAnimBase->Collection()).Find("blink");
    ASSERT_NE(blink, nullptr);
    // Blinks during the steps above may already have squealed, so the checks compare with this
    // count and not with zero.
    const int before = PlayedAny(idle);
    engine::Random::Script({0.4f});  // 4 is not above 5: quiet
    pig->PlayIdle(*pig->pigAnimBase.Get(), *blink, 0);
    EXPECT_EQ(PlayedAny(idle), before);
    // The first draw gives 6, which is above 5, so the pig squeals; the second draw picks the
    // sound.
    engine::Random::Script({0.6f, 0.0f});
    pig->PlayIdle(*pig->pigAnimBase.Get(), *blink, 0);
    EXPECT_EQ(PlayedAny(idle), before + 1);
}

TEST_F(BalloonPigTest, APigCarriesOneOfItsSevenTreasuresAndLeavesAboveTheTop) {
    // Scripted before the pig is built, because the choice of treasure is drawn while it starts.
    engine::Random::Script({0.03f});  // RoundToInt(3) mod 7 = 3
    Pig* pig = MakePig({1000, 600, 0});
    Settle();
    const engine::SpriteCollection* treasures = pig->TreasureBase->Collection();
    ASSERT_NE(treasures, nullptr);
    EXPECT_EQ(pig->TrasureIds[3], treasures->GetSpriteIdByName("treasure_necklace"));
    EXPECT_EQ(pig->TreasureBase->SpriteId(), pig->TrasureIds[3]);
    for (int id : pig->TrasureIds) EXPECT_GE(id, 0);
    EXPECT_EQ(pig->escapeHeight, View::TopEdge() + 64);

    // Floating out with its treasure, held above its head: the treasure is stolen first, once.
    engine::Handle<GameObject> object = &pig->GetGameObject();
    // Setting the speed again at each step keeps the climb steady at 6 units a step, so the 400
    // steps cover up to 2400 units. The handle ends the loop as soon as the pig is gone.
    for (int guard = 0; object && guard < 400; ++guard) {
        pig->body->SetVelocity({0, 300, 0});
        Steps(1);
    }
    EXPECT_FALSE(object);
    // Exactly one: the treasure counts as stolen when it passes its own limit, and the pig leaving
    // after it must not count it again.
    EXPECT_EQ(gm->GetStolenTreasures(), 1);
}

// ---- Treasures ----------------------------------------------------------------------------------

TEST_F(BalloonPigTest, ADroppedTreasureDoesNotCountForASecondThenIsStolenAboveTheTopOnce) {
    const int top = View::TopEdge();
    GameObject* o = GameObject::Create("Treasure");
    o->SetTag(tags::kTreasure);
    // At 200 above the top edge the treasure is well past its limit of 64, so only the second of
    // grace after the drop can keep it there.
    o->GetTransform().SetPosition({500, static_cast<float>(top) + 200, 0});
    Treasure* t = o->AddComponent<Treasure>();
    EXPECT_EQ(t->escapeHeight, top + 64);
    t->Deactivate();
    const float dropped = engine::Time::FixedTime();
    EXPECT_FLOAT_EQ(t->reactivationTime, dropped + 1);
    const engine::Handle<GameObject> treasure = o;
    // Just short of the full second nothing may have happened; at 1.04 s, allowing for the step
    // that passes the time, the theft must be done.
    RunUntil(dropped + 0.98f);
    ASSERT_TRUE(treasure);
    EXPECT_TRUE(treasure->ActiveInHierarchy() && !treasure->IsDestroyed());
    EXPECT_EQ(gm->GetStolenTreasures(), 0);
    RunUntil(dropped + 1.04f);
    // Either state counts as gone: already removed, or marked and waiting for removal. The handle
    // is asked first, so a removed object is not read.
    EXPECT_TRUE(!treasure || treasure->IsDestroyed());
    EXPECT_EQ(gm->GetStolenTreasures(), 1);
    Steps(3);
    EXPECT_EQ(gm->GetStolenTreasures(), 1);
}

TEST_F(BalloonPigTest, ATreasureThatFallsBackWithinItsGraceIsNotStolen) {
    const int top = View::TopEdge();
    GameObject* o = GameObject::Create("Treasure");
    // Starts 30 above the edge, still under the limit of 64. It then spends ten steps, 0.2 s, at
    // 150 above, and is back in view long before the grace ends.
    o->GetTransform().SetPosition({500, static_cast<float>(top) + 30, 0});
    Treasure* t = o->AddComponent<Treasure>();
    t->Deactivate();
    o->GetTransform().SetPosition({500, static_cast<float>(top) + 150, 0});
    Steps(10);
    o->GetTransform().SetPosition({500, static_cast<float>(top) - 100, 0});
    // Two seconds, so the grace is over: the treasure counts again, but its time above the limit
    // has left no trace.
    Steps(100);
    EXPECT_TRUE(t->isActive);
    EXPECT_EQ(gm->GetStolenTreasures(), 0);
}

// ---- The helpers of the templates ------------------------------------------------------------------

TEST_F(BalloonPigTest, AStabilizerDampsSidewaysMotionAndForcesItsAngularDrag) {
    GameObject* o = GameObject::Create("Platform");
    auto* rb = o->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    Stabilizer* s = nullptr;
    {
        World::BuildScope scope;
        s = o->AddComponent<Stabilizer>();
        s->body = rb;
    }
    // The drag is forced as soon as the component wakes at the end of the scope, without waiting
    // for a step.
    EXPECT_FLOAT_EQ(rb->AngularDrag(), 20);
    Steps(1);
    rb->SetVelocity({100, 50, 0});
    Steps(1);
    // One step takes 0.5 * 0.02, or one hundredth, off the sideways speed: 100 becomes 99. The
    // vertical speed is left alone.
    EXPECT_NEAR(rb->Velocity().x, 100 * (1 - 0.5f * 0.02f), 0.05f);
    EXPECT_NEAR(rb->Velocity().y, 50, 0.05f);

    GameObject* other = GameObject::Create("Basket");
    auto* rb2 = other->AddComponent<Rigidbody>();
    {
        World::BuildScope scope;
        auto* s2 = other->AddComponent<Stabilizer>();
        // Zero means that no drag is forced, not that the drag becomes zero.
        s2->forcedAngularDrag = 0;
    }
    EXPECT_FLOAT_EQ(rb2->AngularDrag(), 0.05f) << "no forced drag: the body's own stays";
    EXPECT_EQ(s->horizontalDampening, 0.5f);
}

TEST_F(BalloonPigTest, CentreOfMassAndMeshColliderMarkersAdjustTheirBody) {
    Rigidbody* rb = nullptr;
    engine::MeshCollider* mesh = nullptr;
    {
        // The marker has to hang under the basket before it wakes, because it looks for a body
        // above it at that moment.
        World::BuildScope scope;
        GameObject* basket = GameObject::Create("Basket");
        rb = basket->AddComponent<Rigidbody>();
        mesh = basket->AddComponent<engine::MeshCollider>();
        mesh->SetPoints({{-50, -20}, {50, -20}, {50, 20}, {-50, 20}});
        basket->AddComponent<DisableMeshCollider>();
        GameObject* marker = GameObject::Create("CenterOfMass");
        marker->GetTransform().SetParent(&basket->GetTransform());
        marker->GetTransform().SetLocalPosition({0, -30, 0});
        marker->AddComponent<CenterOfMass>();
    }
    EXPECT_FALSE(mesh->Enabled());
    // The marker's place relative to the basket, 30 below its middle, becomes the body's centre of
    // mass.
    EXPECT_FLOAT_EQ(rb->CenterOfMass().y, -30);

    LogCapture log;
    // Made without a scope, so it wakes at once with no parent. That gives a warning and nothing
    // else.
    GameObject::Create("Loose")->AddComponent<CenterOfMass>();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "CenterOfMass on Loose has no body above it"));
}

// ---- Content ---------------------------------------------------------------------------------------

TEST_F(BalloonPigTest, ContentFaultsAreLoggedAndKeepTheirDefaults) {
    LogCapture log;
    // Each faulty value sits beside valid ones, which must survive: the small balloon keeps its
    // speed of 310 while its HP of 0 and its textual mass fall back to 1 and 12.5. A left limit of
    // 0 is refused, as the side springs divide by it, and so is a positive panic speed.
    const BalloonSettings s = BalloonSettings::Parse(R"({
        "balloons": {"small": {"HP": 0, "speed": 310, "mass": "heavy"}, "giant": {"HP": 9}},
        "sideSprings": {"leftLimit": 0, "force": 80000},
        "pig": {"gravityScale": 2, "PanicAtVelocity": 5, "blinkIntervalMin": 4, "blinkIntervalMax": 3}
    })",
                                                     "test");
    EXPECT_EQ(s.Kind("small").HP, 1);
    EXPECT_FLOAT_EQ(s.Kind("small").speed, 310);
    EXPECT_FLOAT_EQ(s.Kind("small").mass, 12.5f);
    EXPECT_FLOAT_EQ(s.leftLimit, 256);
    EXPECT_FLOAT_EQ(s.springForce, 80000);
    EXPECT_FLOAT_EQ(s.pigGravityScale, 2);
    EXPECT_FLOAT_EQ(s.pigPanicAtVelocity, -10);
    // The upper bound of 3 lies below the lower bound of 4, so it ends up equal to the lower one.
    EXPECT_FLOAT_EQ(s.pigBlinkIntervalMax, 4);
    EXPECT_FLOAT_EQ(s.Kind("giant").speed, s.Kind("small").speed) << "an unknown kind reads as small";
    for (const char* where : {"balloons.small.HP", "balloons.small.mass", "balloons.giant", "sideSprings.leftLimit",
                              "pig.PanicAtVelocity", "pig.blinkIntervalMax"})
        EXPECT_TRUE(Mentions(log, LogLevel::Warning, where)) << where;

    // Text that cannot be parsed, or a file that cannot be read, is an error and not a warning,
    // yet a full set of defaults still comes back, so callers need no check of their own.
    const BalloonSettings broken = BalloonSettings::Parse("[1, 2", "broken");
    EXPECT_TRUE(Mentions(log, LogLevel::Error, "Balloon content: broken is not a JSON object"));
    EXPECT_EQ(broken.Kind("big").HP, 2);
    const BalloonSettings missing = BalloonSettings::Load("/nonexistent/balloons.json");
    EXPECT_TRUE(Mentions(log, LogLevel::Error, "/nonexistent/balloons.json cannot be read"));
    EXPECT_EQ(missing.Kind("strong").HP, 3);
}

TEST_F(BalloonPigTest, TheGamesContentReadsCleanly) {
    LogCapture log;
    const BalloonSettings s = BalloonSettings::Load(std::string(HAMFALL_SOURCE_DIR) + "/content/balloons.json");
    EXPECT_FALSE(Mentions(log, LogLevel::Warning, "Balloon content"));
    EXPECT_FALSE(Mentions(log, LogLevel::Error, "Balloon content"));
    EXPECT_EQ(s.Kind("small").HP, 1);
    EXPECT_EQ(s.Kind("big").HP, 2);
    // A lower bound instead of a fixed number, so the content may make strong balloons tougher
    // without breaking this test.
    EXPECT_GT(s.Kind("strong").HP, 2);
}

}  // namespace
}  // namespace hamfall
