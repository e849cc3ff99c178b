/*
 * Drives the tween components, each placed on an object named Pig or one like it, through world
 * steps of a quarter second and checks what they have written after each frame. A test places a
 * tween with its life time, sets its end value, and then steps the world; the start value is read
 * from the object in the first frame, so the setup has to come before that step. The finish event
 * and the error log are watched as well, since a tween whose time is up keeps raising its event.
 */
#include "util/ColorTween.h"
#include "util/RotateTween.h"
#include "util/ScaleTween.h"
#include "util/TranslateTween.h"

#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Log.h"
#include "engine/StateDump.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "support/TestColorable.h"

#include "support/WorldTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace hamfall {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;
using engine::World;
using testing::TestColorable;

class ComponentTweenTest : public testing::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        pig = GameObject::Create("Pig");
        // A start away from the origin tells a move by the translation apart from a move to it: by
        // (0, 2, 0) ends at (1, 3, 0).
        pig->GetTransform().SetPosition({1, 1, 0});
    }

    // A quarter second is exact in binary, so adding up frames brings no rounding into the
    // expected values.
    static void Frames(int count, double dt = 0.25) {
        for (int i = 0; i < count; ++i) World::Get().Step(dt);
    }

    // A tween as a layout places it: configured before the object's first frame.
    template <class T>
    static T* Place(GameObject* object, float lifeTime) {
        T* tween = object->template AddComponent<T>();
        tween->SetLifeTime(lifeTime);
        return tween;
    }

    GameObject* pig = nullptr;
};

TEST_F(ComponentTweenTest, TranslateMovesLinearlyByItsTranslationAndHolds) {
    auto* tween = Place<TranslateTween>(pig, 1);
    tween->SetTranslation({0, 2, 0});
    EXPECT_EQ(pig->GetTransform().Position(), Vector3(1, 1, 0)) << "nothing is written before the first frame";

    // Each frame covers a quarter of the 2 units, the first one included: 1 + 2 * 0.25 = 1.5. The
    // fourth frame reaches 3, and two more show that the value holds.
    const std::vector<float> heights{1.5f, 2, 2.5f, 3, 3, 3};
    for (std::size_t frame = 0; frame < heights.size(); ++frame) {
        Frames(1);
        EXPECT_FLOAT_EQ(pig->GetTransform().Position().y, heights[frame]) << "frame " << frame + 1;
        EXPECT_FLOAT_EQ(pig->GetTransform().Position().x, 1);
    }
    EXPECT_EQ(tween->StartPosition(), Vector3(1, 1, 0));
    EXPECT_EQ(tween->EndPosition(), Vector3(1, 3, 0));
}

TEST_F(ComponentTweenTest, TranslateRunsOnScaledTime) {
    Place<TranslateTween>(pig, 1)->SetTranslation({4, 0, 0});
    engine::Time::SetTimeScale(0);
    Frames(4);
    EXPECT_FLOAT_EQ(pig->GetTransform().Position().x, 1);
    // At half speed two frames make 2 * 0.25 * 0.5 = 0.25 s, a quarter of the 4 units, so x goes
    // from 1 to 2. The four frames at scale 0 must not have used up any life time.
    engine::Time::SetTimeScale(0.5f);
    Frames(2);
    EXPECT_FLOAT_EQ(pig->GetTransform().Position().x, 2);
}

// Despite its name, ScaleTween takes a rotation and drives the angles; the scale of 2 is there to
// show that it stays untouched.
TEST_F(ComponentTweenTest, ScaleTweenTurnsExactlyLikeRotateTweenAndLeavesTheScale) {
    GameObject* rotating = GameObject::Create("Rotating");
    GameObject* scaling = GameObject::Create("Scaling");
    for (GameObject* o : {rotating, scaling}) {
        o->GetTransform().SetEulerAngles({0, 0, 10});
        o->GetTransform().SetLocalScale({2, 2, 2});
    }
    Place<RotateTween>(rotating, 1)->SetRotation({0, 0, 90});
    Place<ScaleTween>(scaling, 1)->SetRotation({0, 0, 90});

    for (int frame = 1; frame <= 6; ++frame) {
        Frames(1);
        // The rotation is added to the starting 10 degrees: frame 1 gives 10 + 90 * 0.25 = 32.5,
        // and from frame 4 on the share is capped at 1, which gives 100.
        const float expectedZ = 10 + 90 * std::min(frame * 0.25f, 1.0f);
        EXPECT_FLOAT_EQ(rotating->GetTransform().EulerAngles().z, expectedZ) << "frame " << frame;
        EXPECT_EQ(scaling->GetTransform().EulerAngles(), rotating->GetTransform().EulerAngles()) << "frame " << frame;
        EXPECT_EQ(scaling->GetTransform().LocalScale(), Vector3(2, 2, 2));
    }
    EXPECT_EQ(scaling->GetComponent<ScaleTween>()->EndRotation(), Vector3(0, 0, 100));
}

TEST_F(ComponentTweenTest, FinishEventIsRaisedInEveryFrameOnceTheTimeIsUp) {
    auto* tween = Place<TranslateTween>(pig, 0.5f);
    int raised = 0;
    tween->OnFinishEvent().Subscribe([&] { ++raised; });

    std::vector<int> raisedAfterFrame;
    for (int frame = 0; frame < 5; ++frame) {
        Frames(1);
        raisedAfterFrame.push_back(raised);
    }
    // The half second is up in frame 2, which already raises the event, and each later frame
    // raises it again. A subscriber that should act once has to see to that itself.
    EXPECT_EQ(raisedAfterFrame, (std::vector<int>{0, 1, 2, 3, 4}));
}

class ComponentTweenNoLifeTime : public ComponentTweenTest, public ::testing::WithParamInterface<float> {};

// With no time to run, the tween must not move towards its translation at all: the position stays
// at the start instead of jumping to the end, while the event comes from frame 1 on.
TEST_P(ComponentTweenNoLifeTime, LogsKeepsTheStartAndFinishesFromTheFirstFrame) {
    engine::LogCapture log;
    auto* tween = Place<TranslateTween>(pig, GetParam());
    tween->SetTranslation({5, 0, 0});
    int raised = 0;
    tween->OnFinishEvent().Subscribe([&] { ++raised; });

    Frames(1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Pig lifetime is set to 0!"));
    EXPECT_EQ(raised, 1);
    Frames(3);
    EXPECT_EQ(raised, 4);
    EXPECT_EQ(pig->GetTransform().Position(), Vector3(1, 1, 0));
}

// Zero and a negative life time are treated alike, down to the message that speaks of 0.
INSTANTIATE_TEST_SUITE_P(ComponentTween, ComponentTweenNoLifeTime, ::testing::Values(0.0f, -1.0f));

TEST_F(ComponentTweenTest, DisablingFreezesAndEnablingGoesOnFromThere) {
    auto* tween = Place<TranslateTween>(pig, 1);
    tween->SetTranslation({4, 0, 0});
    Frames(1);
    ASSERT_FLOAT_EQ(pig->GetTransform().Position().x, 2);

    tween->SetEnabled(false);
    Frames(3);
    EXPECT_FLOAT_EQ(pig->GetTransform().Position().x, 2);
    // Only the one enabled frame was taken from the life time; the three disabled ones cost
    // nothing.
    EXPECT_FLOAT_EQ(tween->LifeTimeLeft(), 0.75f);

    tween->SetEnabled(true);
    Frames(1);
    // Half of the time is now used: 1 + 4 * 0.5 = 3. A start captured afresh at x = 2 would give
    // another value.
    EXPECT_FLOAT_EQ(pig->GetTransform().Position().x, 3);
    EXPECT_EQ(tween->StartPosition(), Vector3(1, 1, 0)) << "the start is not captured again";
}

TEST_F(ComponentTweenTest, ColorFadesFromTheColourAtStartToTheEndColour) {
    auto* colorable = pig->AddComponent<TestColorable>();
    auto* tween = Place<ColorTween>(pig, 1);
    tween->SetEndColor(Color(0, 0, 0, 0));
    colorable->color = Color(1, 0.5f, 1, 1);  // set after placing: the start is read in the first frame

    Frames(2);
    EXPECT_EQ(colorable->color, Color(0.5f, 0.25f, 0.5f, 0.5f));
    EXPECT_EQ(tween->StartColor(), Color(1, 0.5f, 1, 1));
    EXPECT_EQ(tween->Colorable(), colorable);
    // Two frames would reach the end colour; the two beyond them show that it holds.
    Frames(4);
    EXPECT_EQ(colorable->color, Color(0, 0, 0, 0));
}

TEST_F(ComponentTweenTest, ColorWithoutColorableLogsAndStillFinishes) {
    engine::LogCapture log;
    // One frame uses up the whole life time, so three frames raise the event three times, even
    // with nothing to colour.
    auto* tween = Place<ColorTween>(pig, 0.25f);
    int raised = 0;
    tween->OnFinishEvent().Subscribe([&] { ++raised; });

    Frames(3);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Pig does not have a renderer!"));
    EXPECT_EQ(tween->Colorable(), nullptr);
    EXPECT_EQ(raised, 3);
}

TEST_F(ComponentTweenTest, DestroyObjectHookedToTheFinishRemovesTheObjectInThatFrame) {
    auto* tween = Place<RotateTween>(pig, 0.5f);
    // The subscriber keeps a handle rather than the pointer, as the tween goes away with its
    // object and Get() then gives null.
    engine::Handle<RotateTween> handle = tween;
    tween->OnFinishEvent().Subscribe([handle] {
        if (RotateTween* t = handle.Get()) t->DestroyObject();
    });
    engine::Handle<GameObject> pigHandle = pig;

    Frames(1);
    EXPECT_TRUE(pigHandle);
    // The second frame ends the half second, raises the event and has the object gone by the time
    // the step returns.
    Frames(1);
    EXPECT_FALSE(pigHandle);
}

}  // namespace
}  // namespace hamfall
