/*
 * Checks Tween, the component that runs timed changes of values, transforms, colours, materials
 * and volume on its object, along with delayed calls. Each test starts one or more operations on
 * the pig's tween and then steps the world in frames of a quarter second, comparing what was
 * written, logged or called with tables of expected results. Running operations are counted as
 * routines of the world, so a count of zero shows that nothing is left over. The tables cover
 * frame timing, the target of each operation, refused calls, delayed calls and early ends, and
 * plain tests cover the rest.
 */
#include "util/Tween.h"

#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "support/TestColorable.h"

#include "support/WorldTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace hamfall {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;
using engine::World;
using testing::TestColorable;

// A quarter second is exact in binary, so a life time of 1 or a delay of 0.5 runs out on a whole
// frame without rounding.
constexpr double kFrame = 0.25;

class TweenTest : public testing::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        pig = GameObject::Create("Pig");
        // GetTween adds the component when the object has none, so this pointer is the one tween
        // that all operations on the pig share.
        tween = Tween::GetTween(pig);
    }

    static void Frames(int count, double dt = kFrame) {
        for (int i = 0; i < count; ++i) World::Get().Step(dt);
    }

    GameObject* pig = nullptr;
    Tween* tween = nullptr;
};

// Which values a float tween wrote in each frame; entry 0 is what the starting call wrote.
class FrameLog {
public:
    // The returned function keeps a pointer to this log, so the log must stay in place and outlive
    // the tween that writes to it.
    std::function<void(float)> Act() {
        return [this](float v) { frames.back().push_back(v); };
    }
    void Step(double dt) {
        // The new entry has to be there before the step, or the writes of this frame would land in
        // the entry of the one before.
        frames.emplace_back();
        World::Get().Step(dt);
    }
    // This makes one empty entry, not an entry holding the number 1; Act needs it for the writes
    // made inside the starting call.
    std::vector<std::vector<float>> frames{1};
};

// A failed ASSERT leaves only this function, and the caller carries on. The sizes are checked
// first because the loops index both lists by the expected ones.
void ExpectFramesNear(const std::vector<std::vector<float>>& actual, const std::vector<std::vector<float>>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t f = 0; f < expected.size(); ++f) {
        ASSERT_EQ(actual[f].size(), expected[f].size()) << "number of writes in frame " << f;
        for (std::size_t i = 0; i < expected[f].size(); ++i)
            EXPECT_NEAR(actual[f][i], expected[f][i], 1e-4f) << "write " << i << " in frame " << f;
    }
}

// ---- frame timing ----------------------------------------------------------------------------

struct FrameCase {
    const char* name;
    float lifeTime;
    bool unscaledTime;
    // In seconds; the table uses -1 for no delay, and 0 has to behave the same.
    float delay;
    // Set before the call. A half makes each frame count as 0.125 s for scaled tweens, so a step
    // from 2 to 6 is 0.5 instead of 1.
    float timeScale;
    std::vector<std::vector<float>> expected;  // per frame, from the call on; start 2, target 6
};
// GoogleTest finds this overload by the type of its argument and prints the name of the case
// instead of its raw bytes.
void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.name; }

class TweenFrames : public TweenTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(TweenFrames, WritesExactlyTheseValuesFrameByFrame) {
    const FrameCase& c = GetParam();
    engine::Time::SetTimeScale(c.timeScale);
    FrameLog log;
    tween->ChangeValue(log.Act(), 2.0f, 6.0f, c.lifeTime, c.unscaledTime, c.delay);
    while (log.frames.size() < c.expected.size()) log.Step(kFrame);
    // Each expected list ends with an empty frame, which catches a tween that writes its target
    // twice.
    ExpectFramesNear(log.frames, c.expected);
    EXPECT_EQ(World::Get().RoutineCount(), 0u) << "the tween is over once the target is written";
}

// The start is written twice inside the call: once as the start, once as the first step (t = 0).
// The frame in which the time runs out writes nothing; the target comes one frame later.
INSTANTIATE_TEST_SUITE_P(
    Tween, TweenFrames,
    ::testing::Values(
        FrameCase{"OneSecond", 1, false, -1, 1, {{2, 2}, {3}, {4}, {5}, {}, {6}, {}}},
        FrameCase{"ZeroDelayIsNoDelay", 1, false, 0, 1, {{2, 2}, {3}, {4}, {5}, {}, {6}, {}}},
        FrameCase{"HalfSecondDelay", 1, false, 0.5f, 1, {{}, {}, {2, 2}, {3}, {4}, {5}, {}, {6}, {}}},
        FrameCase{"UnscaledIgnoresTimeScale", 1, true, 0.5f, 0.5f, {{}, {}, {2, 2}, {3}, {4}, {5}, {}, {6}, {}}},
        FrameCase{
            "HalfTimeScale", 1, false, -1, 0.5f, {{2, 2}, {2.5f}, {3}, {3.5f}, {4}, {4.5f}, {5}, {5.5f}, {}, {6}, {}}},
        FrameCase{"LifeTimeNotAMultipleOfTheFrame",
                  0.6f,
                  false,
                  -1,
                  1,
                  {{2, 2}, {2 + 4 * 0.25f / 0.6f}, {2 + 4 * 0.5f / 0.6f}, {}, {6}, {}}},
        FrameCase{"ZeroLifeTime", 0, false, -1, 1, {{2}, {6}, {}}},
        FrameCase{"NegativeLifeTime", -1, false, -1, 1, {{2}, {6}, {}}},
        FrameCase{"ZeroLifeTimeAfterDelay", 0, true, 0.25f, 1, {{}, {2}, {6}, {}}}),
    [](const ::testing::TestParamInfo<FrameCase>& info) { return std::string(info.param.name); });

TEST_F(TweenTest, TimeScaleZeroFreezesScaledTweensAndDelaysWhileUnscaledOnesRun) {
    engine::Time::SetTimeScale(0);
    // A value of -1 lies outside the range from 0 to 1, so it means that nothing has been written
    // yet.
    float running = -1, delayed = -1, unscaled = -1;
    tween->ChangeValue([&](float v) { running = v; }, 0.0f, 1.0f, 1, false);
    tween->ChangeValue([&](float v) { delayed = v; }, 0.0f, 1.0f, 1, false, 0.5f);
    tween->ChangeValue([&](float v) { unscaled = v; }, 0.0f, 1.0f, 1, true, 0.5f);

    Frames(40);
    // The start was written inside the call, and with no scaled time passing it stays there for
    // all 40 frames.
    EXPECT_EQ(running, 0.0f);
    EXPECT_EQ(delayed, -1.0f) << "a scaled delay does not run out at time scale 0";
    EXPECT_EQ(unscaled, 1.0f);

    engine::Time::SetTimeScale(1);
    // Two frames are half of the running tween's second, so it shows 0.5. They are also the whole
    // delay of the other, which now writes its start of 0.
    Frames(2);
    EXPECT_FLOAT_EQ(running, 0.5f);
    EXPECT_EQ(delayed, 0.0f);
    // The delayed tween needs five more frames: three steps, the frame in which its time runs out,
    // and the one that writes the target.
    Frames(10);
    EXPECT_EQ(running, 1.0f);
    EXPECT_EQ(delayed, 1.0f);
}

// ---- what each operation drives --------------------------------------------------------------

struct Scene {
    // Holds what the drive cases start on and read back. Some cases hand the tween references into
    // it, so it has to live until the last frame is stepped.
    GameObject* pig = nullptr;
    TestColorable* colorable = nullptr;
    engine::AudioSource* audio = nullptr;
    engine::Material balloon{"Balloon"};
    Vector3 vector;
    Color color;
};

// Brings vectors and colours into one form, so that a single loop can compare the results of all
// cases.
std::vector<float> Parts(Vector3 v) { return {v.x, v.y, v.z}; }
std::vector<float> Parts(Color c) { return {c.r, c.g, c.b, c.a}; }

struct DriveCase {
    const char* name;
    // The second matters, since the test reads after fixed numbers of frames.
    std::function<void(Tween&, Scene&)> start;  // a one-second tween
    // Reads the value from where the operation should have put it, world or local, and not from
    // the tween.
    std::function<std::vector<float>(const Scene&)> read;
    std::vector<float> halfway;
    std::vector<float> target;
};
void PrintTo(const DriveCase& c, std::ostream* os) { *os << c.name; }

class TweenDrives : public TweenTest, public ::testing::WithParamInterface<DriveCase> {};

// The pig hangs from a cart that is moved and turned, so world and local values differ.
TEST_P(TweenDrives, HalfwayAfterHalfTheTimeAndTargetAtTheEnd) {
    const DriveCase& c = GetParam();
    GameObject* cart = GameObject::Create("Cart");
    cart->GetTransform().SetPosition({10, 0, 0});
    cart->GetTransform().SetEulerAngles({0, 0, 30});
    // A tween that mixed up the two spaces would be caught here: 80 degrees written as a local
    // angle would read as 110 in the world.
    pig->GetTransform().SetParent(&cart->GetTransform(), false);
    Scene scene;
    scene.pig = pig;
    scene.colorable = pig->AddComponent<TestColorable>();
    scene.audio = pig->AddComponent<engine::AudioSource>();
    // Both properties must exist beforehand, because a tween refuses a material that lacks the
    // property it is asked to change.
    scene.balloon.SetFloat("_Cutoff", 0);
    scene.balloon.SetColor("_Color", Color::Clear());

    c.start(*tween, scene);
    Frames(2);
    std::vector<float> halfway = c.read(scene);
    // Three frames and not two: the fourth frame only runs out of time, and the fifth writes the
    // target.
    Frames(3);
    std::vector<float> target = c.read(scene);

    // The ASSERT guards the loop, which uses the length of the expected list as index range for
    // the values read.
    ASSERT_EQ(halfway.size(), c.halfway.size());
    for (std::size_t i = 0; i < c.halfway.size(); ++i) {
        EXPECT_NEAR(halfway[i], c.halfway[i], 1e-3f) << "halfway, part " << i;
        EXPECT_NEAR(target[i], c.target[i], 1e-3f) << "target, part " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tween, TweenDrives,
    ::testing::Values(
        DriveCase{"Position",
                  [](Tween& t, Scene&) {
                      t.ChangePosition({0, 0, 0}, {4, 8, 0}, 1, false);
                  },
                  [](const Scene& s) { return Parts(s.pig->GetTransform().Position()); },
                  {2, 4, 0},
                  {4, 8, 0}},
        DriveCase{"LocalPosition",
                  [](Tween& t, Scene&) {
                      t.ChangeLocalPosition({0, 0, 0}, {4, 8, 0}, 1, false);
                  },
                  [](const Scene& s) { return Parts(s.pig->GetTransform().LocalPosition()); },
                  {2, 4, 0},
                  {4, 8, 0}},
        DriveCase{"Rotation",
                  [](Tween& t, Scene&) {
                      t.ChangeRotation({0, 0, 0}, {0, 0, 80}, 1, false);
                  },
                  [](const Scene& s) { return Parts(s.pig->GetTransform().EulerAngles()); },
                  {0, 0, 40},
                  {0, 0, 80}},
        DriveCase{"LocalRotation",
                  [](Tween& t, Scene&) {
                      t.ChangeLocalRotation({0, 0, 0}, {0, 0, 80}, 1, false);
                  },
                  [](const Scene& s) { return Parts(s.pig->GetTransform().LocalEulerAngles()); },
                  {0, 0, 40},
                  {0, 0, 80}},
        DriveCase{"LocalScale",
                  [](Tween& t, Scene&) {
                      t.ChangeLocalScale({1, 1, 1}, {3, 5, 1}, 1, false);
                  },
                  [](const Scene& s) { return Parts(s.pig->GetTransform().LocalScale()); },
                  {2, 3, 1},
                  {3, 5, 1}},
        DriveCase{"Color",
                  [](Tween& t, Scene&) { t.ChangeColor(Color(0, 0, 0, 0), Color(1, 0.5f, 1, 1), 1, false); },
                  [](const Scene& s) { return Parts(s.colorable->color); },
                  {0.5f, 0.25f, 0.5f, 0.5f},
                  {1, 0.5f, 1, 1}},
        DriveCase{"MaterialFloat",
                  [](Tween& t, Scene& s) { t.ChangeMaterialProperty(&s.balloon, "_Cutoff", 0.0f, 1.0f, 1, false); },
                  [](const Scene& s) { return std::vector<float>{s.balloon.GetFloat("_Cutoff")}; },
                  {0.5f},
                  {1}},
        DriveCase{"MaterialColor",
                  [](Tween& t, Scene& s) {
                      t.ChangeMaterialProperty(&s.balloon, "_Color", Color(0, 0, 0, 0), Color(1, 1, 0, 1), 1, false);
                  },
                  [](const Scene& s) { return Parts(s.balloon.GetColor("_Color")); },
                  {0.5f, 0.5f, 0, 0.5f},
                  {1, 1, 0, 1}},
        DriveCase{"AudioVolume",
                  [](Tween& t, Scene&) { t.ChangeAudioVolume(1, 0, 1, false); },
                  [](const Scene& s) { return std::vector<float>{s.audio->Volume()}; },
                  {0.5f},
                  {0}},
        DriveCase{"VectorValue",
                  [](Tween& t, Scene& s) {
                      // The lambda's parameter type and the Vector3 arguments select the vector
                      // form of ChangeValue; the case below does the same for colours.
                      t.ChangeValue([&s](Vector3 v) { s.vector = v; }, Vector3{0, 0, 0}, Vector3{2, -2, 4}, 1, false);
                  },
                  [](const Scene& s) { return Parts(s.vector); },
                  {1, -1, 2},
                  {2, -2, 4}},
        DriveCase{"ColorValue",
                  [](Tween& t, Scene& s) {
                      t.ChangeValue([&s](Color c) { s.color = c; }, Color(0, 0, 0, 0), Color(0, 1, 1, 1), 1, false);
                  },
                  [](const Scene& s) { return Parts(s.color); },
                  {0, 0.5f, 0.5f, 0.5f},
                  {0, 1, 1, 1}}),
    [](const ::testing::TestParamInfo<DriveCase>& info) { return std::string(info.param.name); });

TEST_F(TweenTest, RotationTurnsEachAngleAsAPlainNumberTheLongWay) {
    // The difference is 10 - 350 = -340, so a quarter of the time gives 350 - 85 = 265 and half
    // gives 180. Turning the short way through 360 would pass 355 instead.
    tween->ChangeRotation({0, 0, 350}, {0, 0, 10}, 1, false);
    Frames(1);
    EXPECT_FLOAT_EQ(pig->GetTransform().EulerAngles().z, 265);
    Frames(1);
    EXPECT_FLOAT_EQ(pig->GetTransform().EulerAngles().z, 180);
    Frames(3);
    EXPECT_FLOAT_EQ(pig->GetTransform().EulerAngles().z, 10);
}

TEST_F(TweenTest, AlphaFadeKeepsTheColourReadAtTheCall) {
    auto* colorable = pig->AddComponent<TestColorable>();
    // The alpha of 0.8 should never show up again, since the fade brings its own from 1 to 0 and
    // takes only red, green and blue from here.
    colorable->color = Color(1, 0.5f, 0.25f, 0.8f);
    tween->ChangeColor(1.0f, 0.0f, 1, false, 0.5f);
    colorable->color = Color(0, 0, 0, 1);  // changed during the delay; the fade ignores it

    // The delay ends in the second frame, which writes the start of the fade over the colour set
    // in the meantime.
    Frames(2);
    EXPECT_EQ(colorable->color, Color(1, 0.5f, 0.25f, 1));
    Frames(2);
    EXPECT_EQ(colorable->color, Color(1, 0.5f, 0.25f, 0.5f));
    Frames(10);
    EXPECT_EQ(colorable->color, Color(1, 0.5f, 0.25f, 0));
}

// ---- refused calls ---------------------------------------------------------------------------

struct RefusedCase {
    const char* name;
    std::function<void(Tween&, engine::Material&)> call;
    // The whole text, with the name of the object or the material that the call was refused for.
    const char* message;
};
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

// Here the pig has neither a colorable nor an audio source, unlike in the drive cases, so the
// operations that need them must refuse.
class TweenRefuses : public TweenTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(TweenRefuses, LogsTheReasonAndStartsNothing) {
    const RefusedCase& c = GetParam();
    engine::Material balloon("Balloon");
    balloon.SetColor("_Color", Color::White());
    balloon.SetFloat("_Cutoff", 0.5f);
    // Capturing starts after the material is set up, so the single line counted below belongs to
    // the call or the frames after it.
    engine::LogCapture log;

    c.call(*tween, balloon);
    // Eight frames are more than a one-second tween needs to finish, so one that had started after
    // all would have changed the material by then.
    Frames(8);

    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.message)) << c.message;
    // One line in all: the refusal is reported at most once and not again in each frame.
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(World::Get().RoutineCount(), 0u);
    EXPECT_EQ(balloon.GetColor("_Color"), Color::White());
    EXPECT_EQ(balloon.GetFloat("_Cutoff"), 0.5f);
    // Asking for a property as the wrong type must not create it as that type on the material.
    EXPECT_FALSE(balloon.HasFloat("_Color"));
    EXPECT_FALSE(balloon.HasColor("_Cutoff"));
}

INSTANTIATE_TEST_SUITE_P(
    Tween, TweenRefuses,
    ::testing::Values(
        RefusedCase{"ColorWithoutColorable",
                    [](Tween& t, engine::Material&) { t.ChangeColor(Color::White(), Color::Black(), 1, false); },
                    "Pig does not have a colorable component!"},
        RefusedCase{"AlphaWithoutColorable", [](Tween& t, engine::Material&) { t.ChangeColor(1.0f, 0.0f, 1, true); },
                    "Pig does not have a colorable component!"},
        RefusedCase{
            "NoMaterialFloat",
            [](Tween& t, engine::Material&) { t.ChangeMaterialProperty(nullptr, "_Cutoff", 0.0f, 1.0f, 1, false); },
            "Material does not exist!"},
        RefusedCase{"NoMaterialColor",
                    [](Tween& t, engine::Material&) {
                        t.ChangeMaterialProperty(nullptr, "_Color", Color::White(), Color::Black(), 1, false);
                    },
                    "Material does not exist!"},
        RefusedCase{"MissingFloatProperty",
                    [](Tween& t, engine::Material& m) { t.ChangeMaterialProperty(&m, "_Color", 0.0f, 1.0f, 1, false); },
                    "Balloon does not have a float property called _Color!"},
        RefusedCase{"MissingColorProperty",
                    [](Tween& t, engine::Material& m) {
                        // The material does have _Cutoff, but as a float; a name counts only
                        // together with its type.
                        t.ChangeMaterialProperty(&m, "_Cutoff", Color::White(), Color::Black(), 1, false);
                    },
                    "Balloon does not have a color property called _Cutoff!"},
        RefusedCase{"VolumeWithoutAudioSource",
                    [](Tween& t, engine::Material&) { t.ChangeAudioVolume(1, 0, 1, false); },
                    "Pig does not have an audio source!"}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

// ---- delayed calls ---------------------------------------------------------------------------

struct InvokeCase {
    const char* name;
    float lifeTime;
    bool unscaledTime;
    float timeScale;
    // The frame count read inside the action. It is an absolute number, so the table relies on
    // each test counting its frames from the start.
    int callFrame;
};
void PrintTo(const InvokeCase& c, std::ostream* os) { *os << c.name; }

class TweenInvokeAction : public TweenTest, public ::testing::WithParamInterface<InvokeCase> {};

// A half second is over in frame 2 and the call comes in frame 3. At half time scale the wait
// takes four frames, so the call comes in frame 5.
TEST_P(TweenInvokeAction, CallsOnceOneFrameAfterTheWait) {
    const InvokeCase& c = GetParam();
    engine::Time::SetTimeScale(c.timeScale);
    std::vector<int> calledInFrames;
    tween->InvokeAction([&] { calledInFrames.push_back(engine::Time::FrameCount()); }, c.lifeTime, c.unscaledTime);
    EXPECT_TRUE(calledInFrames.empty()) << "never inside the call";
    Frames(10);
    // Comparing the whole list also checks that the action ran just once in the ten frames.
    EXPECT_EQ(calledInFrames, std::vector<int>{c.callFrame});
}

// A wait of zero or less still takes frame 1, and the call comes in frame 2. The unscaled wait has
// to run out even at time scale 0.
INSTANTIATE_TEST_SUITE_P(Tween, TweenInvokeAction,
                         ::testing::Values(InvokeCase{"ZeroLifeTime", 0, false, 1, 2},
                                           InvokeCase{"NegativeLifeTime", -1, false, 1, 2},
                                           InvokeCase{"HalfSecond", 0.5f, false, 1, 3},
                                           InvokeCase{"HalfSecondAtHalfTimeScale", 0.5f, false, 0.5f, 5},
                                           InvokeCase{"UnscaledWhilePaused", 0.5f, true, 0, 3}),
                         [](const ::testing::TestParamInfo<InvokeCase>& info) { return std::string(info.param.name); });

TEST_F(TweenTest, InvokeDestroyTakesTheObjectWithItsChildrenAfterTheWait) {
    GameObject* balloon = GameObject::Create("Balloon");
    balloon->GetTransform().SetParent(&pig->GetTransform());
    engine::Handle<GameObject> pigHandle = pig, balloonHandle = balloon;

    // The timing is that of InvokeAction: two frames of waiting with both objects still there, and
    // the removal in the third.
    tween->InvokeDestroy(0.5f, false);
    Frames(2);
    EXPECT_TRUE(pigHandle);
    EXPECT_TRUE(balloonHandle);
    Frames(1);
    EXPECT_FALSE(pigHandle);
    EXPECT_FALSE(balloonHandle);
    EXPECT_EQ(World::Get().RoutineCount(), 0u);
}

// ---- ending early ----------------------------------------------------------------------------

struct InterruptCase {
    const char* name;
    // Ends the tween from outside by acting on the object that carries it.
    std::function<void(GameObject*)> interrupt;
};
void PrintTo(const InterruptCase& c, std::ostream* os) { *os << c.name; }

class TweenInterrupted : public TweenTest, public ::testing::WithParamInterface<InterruptCase> {};

TEST_P(TweenInterrupted, LeavesTheLastValueAndNeverCallsThePendingAction) {
    int writes = 0, calls = 0;
    float last = -1;
    tween->ChangeValue(
        [&](float v) {
            last = v;
            ++writes;
        },
        0.0f, 1.0f, 1, false);
    // Due in frame 4, one frame after its three frames of waiting, so it is still pending when the
    // interruption comes after frame 2.
    tween->InvokeAction([&] { ++calls; }, 0.75f, false);
    Frames(2);
    ASSERT_FLOAT_EQ(last, 0.5f);
    // Counting the writes catches a tween that goes on writing the same value, which the check of
    // the last value alone would miss.
    const int writesBefore = writes;
    engine::Handle<GameObject> pigHandle = pig;

    GetParam().interrupt(pig);
    Frames(10);
    // Only the deactivated pig is still there; after the other two interruptions the handle gives
    // null, and the pointer must not be used.
    if (GameObject* stillThere = pigHandle.Get()) {
        stillThere->SetActive(true);  // a stopped tween stays stopped
        Frames(10);
    }
    EXPECT_FLOAT_EQ(last, 0.5f);
    EXPECT_EQ(writes, writesBefore);
    EXPECT_EQ(calls, 0);
}

INSTANTIATE_TEST_SUITE_P(Tween, TweenInterrupted,
                         ::testing::Values(InterruptCase{"Destroyed", [](GameObject* g) { engine::Destroy(g); }},
                                           InterruptCase{"Deactivated", [](GameObject* g) { g->SetActive(false); }},
                                           InterruptCase{"ParentDestroyed",
                                                         [](GameObject* g) {
                                                             GameObject* cart = GameObject::Create("Cart");
                                                             // The pig is hung from the cart only now, so its end
                                                             // comes through the parent and not through a call on
                                                             // the pig itself.
                                                             g->GetTransform().SetParent(&cart->GetTransform());
                                                             engine::Destroy(cart);
                                                         }}),
                         [](const ::testing::TestParamInfo<InterruptCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(TweenTest, StoppingTheTweenComponentsRoutinesStopsEveryTweenOfTheObject) {
    pig->GetTransform().SetPosition({0, 0, 0});
    tween->ChangePosition({0, 0, 0}, {4, 0, 0}, 1, false);
    tween->ChangeLocalScale({1, 1, 1}, {2, 2, 2}, 1, false);
    Frames(2);
    // Both tweens run as routines of the one component, so this stops them together, halfway: x is
    // 2 of 4, and the scale is 1.5 between 1 and 2.
    tween->StopAllCoroutines();
    Frames(10);
    EXPECT_FLOAT_EQ(pig->GetTransform().Position().x, 2);
    EXPECT_FLOAT_EQ(pig->GetTransform().LocalScale().x, 1.5f);
}

// ---- the host ---------------------------------------------------------------------------------

TEST_F(TweenTest, GetTweenAddsOneTweenPerObjectAndReusesIt) {
    auto* colorable = pig->AddComponent<TestColorable>();
    EXPECT_EQ(Tween::GetTween(pig), tween);
    // Given a component, GetTween finds the tween through the object that carries it, here the
    // pig.
    EXPECT_EQ(Tween::GetTween(colorable), tween);
    EXPECT_EQ(pig->GetComponents<Tween>().size(), 1u);

    GameObject* other = GameObject::Create("Other");
    Tween* otherTween = Tween::GetTween(other);
    EXPECT_NE(otherTween, tween);
    EXPECT_EQ(&otherTween->GetGameObject(), other);
    // A null object gives a null tween. The cast states which pointer type is meant, as GetTween
    // accepts components too.
    EXPECT_EQ(Tween::GetTween(static_cast<GameObject*>(nullptr)), nullptr);
}

TEST_F(TweenTest, EmptyActionsRunToTheEndSilently) {
    engine::LogCapture log;
    // Calling an empty std::function throws, so the tween has to check for one before each write,
    // the start included.
    tween->ChangeValue(std::function<void(float)>{}, 0.0f, 1.0f, 0.5f, false);
    tween->ChangeValue(std::function<void(Vector3)>{}, Vector3{}, Vector3{1, 1, 1}, 0.5f, true);
    tween->InvokeAction({}, 0, false);
    // A half-second tween writes its target in the third frame, so six frames are enough for all
    // three routines to end.
    Frames(6);
    EXPECT_EQ(World::Get().RoutineCount(), 0u);
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
}  // namespace hamfall
