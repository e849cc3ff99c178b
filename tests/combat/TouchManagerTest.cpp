/*
 * Each test here queues finger events, steps the world so the tracker reads them, and then checks
 * which control's press handler ran, which fingers are tracked and what a release handler
 * received. The fixture builds a camera and a tracker and collects presses as "name:fingerId"
 * strings, so one comparison covers both who won and how often. Queued input shows no result until
 * the next Frame(). A release handler is attached after the frame of the press, because it belongs
 * to a tracker that must already exist.
 */
#include "combat/TouchManager.h"

#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Rigidbody.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/World.h"

#include "support/ReferenceCamera.h"
#include "support/WorldTest.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace hamfall {
namespace {

using engine::GameObject;
using engine::Input;
using engine::Touch;
using engine::TouchPhase;
using engine::World;

// A screen of the reference frame's size, so screen pixels are world units, and a tracker.
class TouchManagerTest : public testing::WorldTest {
protected:
    // Loops that need a clean world call this again by hand after World::Reset(). It then replaces
    // camera and tracker, so pointers taken from the earlier world must not be kept across that
    // call.
    void SetUp() override {
        WorldTest::SetUp();
        engine::Screen::SetSize(2048, 1536);
        World::BuildScope scope;
        camera = testing::CreateReferenceCamera();
        tracker = TouchManager::Create();
    }

    // The screen size is static state that outlives the world, so it must be set back here or
    // later tests would run with this fixture's size.
    void TearDown() override {
        WorldTest::TearDown();
        engine::Screen::SetSize(1920, 1080);
    }

    // A 200-unit square control at (x, 500, z) that records the fingers pressed on it.
    engine::Collider* Control(const std::string& name, float x, float z) {
        GameObject* o = GameObject::Create(name);
        o->GetTransform().SetPosition({x, 500, z});
        auto* box = o->AddComponent<engine::BoxCollider>();
        box->SetSize({200, 200, 1});
        // Registration has to succeed, so a test can use a name once per tracker; a repeated name
        // fails here. The handler copies the name because it runs long after this call's reference
        // has gone.
        EXPECT_TRUE(tracker->RegisterCollider(
            name, box, [this, name](const Touch& t) { presses.push_back(name + ":" + std::to_string(t.fingerId)); }));
        return box;
    }
    static void Frame() { World::Get().Step(1.0 / 60); }

    engine::Camera* camera = nullptr;
    TouchManager* tracker = nullptr;
    std::vector<std::string> presses;
};

// A is registered first at firstZ and B second at secondZ; the smaller z is the nearer one.
struct NearestCase {
    float firstZ, secondZ;
    const char* winner;
};

// Depths are compared against the nearest one rounded (halves to even), so the first entry
// keeps a touch unless the second is below that rounded value.
TEST_F(TouchManagerTest, TheNearestControlTakesTheTouchAfterRounding) {
    const NearestCase cases[] = {
        {5, -3, "B"},                          // plainly nearer
        {5.4f, 5.2f, "A"},                     // 5.4 rounds to 5; 5.2 is not below 5
        {5.2f, 5.4f, "A"}, {4.5f, 4.2f, "A"},  // 4.5 rounds to 4, not 5
        {5.5f, 5.4f, "B"},                     // 5.5 rounds to 6
        {-2, -2, "A"},                         // a tie goes to the first registered
    };
    for (const NearestCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.firstZ) + " vs " + std::to_string(c.secondZ));
        // The names A and B are already taken in the old tracker, so each pass needs a new world
        // and tracker. The fixture's press list survives that and is cleared separately.
        World::Reset();
        SetUp();
        presses.clear();
        Control("A", 1000, c.firstZ);
        Control("B", 1050, c.secondZ);
        // A covers x from 900 to 1100 and B from 950 to 1150, so 1020 lies on both and depth alone
        // decides.
        Input::QueueFingerDown(4, {1020, 500});
        Frame();
        EXPECT_EQ(presses, (std::vector<std::string>{std::string(c.winner) + ":4"}));
        EXPECT_TRUE(tracker->IsTracked(4));
        // A finger that pressed a control is tracked without becoming the global finger; -1 means
        // there is none.
        EXPECT_EQ(tracker->GetGlobalFingerId(), -1);
    }
}

// The limit is exclusive: a control at depth 10000 gets no press, one at 9999 does. Finger 1 is
// still down at the second press, which therefore uses a new id.
TEST_F(TouchManagerTest, ControlsAtTheSearchLimitAreNeverChosen) {
    camera->farClipPlane = 20000;  // so the ray reaches that deep at all
    Control("Far", 1000, 10000);
    Input::QueueFingerDown(1, {1000, 500});
    Frame();
    EXPECT_TRUE(presses.empty());
    Control("Near", 1000, 9999);
    Input::QueueFingerDown(2, {1000, 500});
    Frame();
    EXPECT_EQ(presses, (std::vector<std::string>{"Near:2"}));
}

// A control's touch area is for fingers only. Kept in the simulation, a solid one stopped what
// fell at its depth, and its shape alone changed how the bodies rising past it moved (a taller
// arrow button changed whole autoplayed days).
TEST_F(TouchManagerTest, ARegisteredTouchAreaTakesNoPartInTheSimulation) {
    struct Case {
        const char* what;
        bool registered;
        bool stopsTheStone;
    };
    // The first case proves that the stone would be stopped at all; without it the second could
    // pass for the wrong reason.
    const Case cases[] = {{"an unregistered box", false, true}, {"a control", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World::Reset();
        SetUp();
        GameObject* area = GameObject::Create("Area");
        area->GetTransform().SetPosition({1000, 500, 0});
        auto* box = area->AddComponent<engine::BoxCollider>();
        box->SetSize({200, 200, 1});
        if (c.registered) {
            ASSERT_TRUE(tracker->RegisterCollider("Area", box, [this](const Touch&) { presses.push_back("Area"); }));
        }
        GameObject* stone = GameObject::Create("Stone");
        stone->GetTransform().SetPosition({1000, 700, 0});
        stone->AddComponent<engine::BoxCollider>()->SetSize({40, 40, 1});
        stone->AddComponent<engine::Rigidbody>();
        for (int i = 0; i < 60; ++i) Frame();
        // The area's top is at 500 + 100 = 600 and the stone is 40 high, so a stopped stone rests
        // near 620, while one that passes is below 600 after a second.
        EXPECT_EQ(stone->GetTransform().Position().y > 600, c.stopsTheStone) << stone->GetTransform().Position().y;
        if (!c.registered) continue;
        // Fingers still find it.
        Input::QueueFingerDown(1, {1000, 500});
        Frame();
        // The list is not cleared between passes; the first pass registers nothing, so one entry
        // is expected here.
        EXPECT_EQ(presses, (std::vector<std::string>{"Area"}));
    }
}

// On a lift the handler gets the state stored in the finger's last frame down: moved to (980, 520)
// and lifted at (1500, 900), it reports (980, 520) with phase Moved.
TEST_F(TouchManagerTest, TheReleaseHandlerGetsTheLastStateWhileDown) {
    Control("A", 1000, 0);
    std::vector<Touch> releases;
    Input::QueueFingerDown(3, {950, 500});
    Frame();
    tracker->SetCallbackForTracker(3, [&](const Touch& t) { releases.push_back(t); });
    Input::QueueFingerMove(3, {980, 520});
    Frame();
    EXPECT_EQ(tracker->GetTouchForFingerId(3).position.x, 980);
    engine::LogCapture log;
    Input::QueueFingerUp(3, {1500, 900});
    Frame();
    ASSERT_EQ(releases.size(), 1u);
    EXPECT_EQ(releases[0].position.x, 980);
    EXPECT_EQ(releases[0].position.y, 520);
    EXPECT_EQ(releases[0].phase, TouchPhase::Moved);
    // The expected time uses default stream formatting, so the logged number has to be formatted
    // the same way to match.
    std::ostringstream clock;
    clock << engine::Time::ScaledTime();
    EXPECT_TRUE(log.Contains("[TOUCH MANAGER] Touch Ended, FingerID: 3, Time: " + clock.str()));
    EXPECT_FALSE(tracker->IsTracked(3));
    Frame();
    EXPECT_EQ(releases.size(), 1u) << "one release per lift";
}

TEST_F(TouchManagerTest, ACanceledFingerIsReleasedAndLogged) {
    Control("A", 1000, 0);
    int released = 0;
    Input::QueueFingerDown(6, {1000, 500});
    Frame();
    // A cancel runs the same release handler as a lift; the log text is what tells the two apart.
    tracker->SetCallbackForTracker(6, [&](const Touch&) { ++released; });
    engine::LogCapture log;
    Input::QueueFingerCancel(6);
    Frame();
    EXPECT_EQ(released, 1);
    EXPECT_TRUE(log.Contains("[TOUCH MANAGER] Touch CANCELLED, FingerID: 6"));
}

TEST_F(TouchManagerTest, TheFirstFreeFingerIsGlobalAndASecondIsIgnored) {
    Control("A", 1000, 0);
    // The point (200, 200) is outside the control, which covers 900 to 1100 by 400 to 600, so the
    // finger is free and becomes the global one.
    Input::QueueFingerDown(1, {200, 200});
    Frame();
    EXPECT_EQ(tracker->GetGlobalFingerId(), 1);
    std::vector<Touch> releases;
    tracker->SetCallbackForTracker(1, [&](const Touch& t) { releases.push_back(t); });

    Input::QueueFingerDown(2, {300, 300});
    Input::QueueFingerMove(1, {250, 210});
    Frame();
    EXPECT_FALSE(tracker->IsTracked(2));
    Input::QueueFingerUp(1, {260, 220});
    Frame();
    EXPECT_EQ(tracker->GetGlobalFingerId(), -1);
    ASSERT_EQ(releases.size(), 1u);
    EXPECT_EQ(releases[0].position.x, 250) << "the state of the frame before the lift";

    // The second free finger stays untracked for its whole life, though the first is gone.
    Input::QueueFingerMove(2, {1000, 500});
    Frame();
    EXPECT_FALSE(tracker->IsTracked(2));
    EXPECT_EQ(tracker->GetGlobalFingerId(), -1);
    Input::QueueFingerUp(2, {1000, 500});
    Frame();
    // Finger 2 moved onto the control and lifted there, yet pressed nothing: a press is decided
    // when the finger goes down.
    EXPECT_TRUE(presses.empty());
}

TEST_F(TouchManagerTest, AStoppedFingerLiftsWithoutACallback) {
    Control("A", 1000, 0);
    int released = 0;
    Input::QueueFingerDown(5, {1000, 500});
    Frame();
    tracker->SetCallbackForTracker(5, [&](const Touch&) { ++released; });
    tracker->StopTracking(5);
    Input::QueueFingerUp(5, {1000, 500});
    Frame();
    EXPECT_EQ(released, 0);
    // Once tracking stops, the stored touch is gone too, so a default touch comes back instead of
    // x = 1000.
    EXPECT_EQ(tracker->GetTouchForFingerId(5).position.x, 0);
}

TEST_F(TouchManagerTest, ANameRegistersOnceAndUnknownIdsAreIgnored) {
    engine::Collider* first = Control("Dup", 1000, 0);
    GameObject* other = GameObject::Create("Dup");
    auto* box = other->AddComponent<engine::BoxCollider>();
    EXPECT_FALSE(tracker->RegisterCollider("Dup", box, [](const Touch&) {}));
    ASSERT_EQ(tracker->colliderLookup.size(), 1u);
    EXPECT_EQ(tracker->colliderLookup[0].second.theCollider.Get(), first);

    tracker->UnregisterCollider("Nobody");
    tracker->StopTracking(42);
    tracker->SetCallbackForTracker(42, [](const Touch&) {});
    // The default touch has id 0 and phase Began, so it does not itself show that the finger is
    // unknown; IsTracked does.
    const Touch none = tracker->GetTouchForFingerId(42);
    EXPECT_EQ(none.fingerId, 0);
    EXPECT_EQ(none.position.x, 0);
    EXPECT_EQ(none.phase, TouchPhase::Began);
    EXPECT_FALSE(tracker->IsTracked(42));

    tracker->UnregisterCollider("Dup");
    // The first object and its collider still stand at this point; only the registration is gone,
    // so the finger counts as free.
    Input::QueueFingerDown(7, {1000, 500});
    Frame();
    EXPECT_TRUE(presses.empty());
    EXPECT_EQ(tracker->GetGlobalFingerId(), 7) << "no control left under it";
}

TEST_F(TouchManagerTest, OneInstanceLivesAcrossSceneLoads) {
    EXPECT_EQ(TouchManager::GetInstance(), tracker);
    // A second Create() hands back the existing tracker, so repeated set-up code cannot split the
    // tracked fingers between two.
    EXPECT_EQ(TouchManager::Create(), tracker);
    EXPECT_TRUE(tracker->GetGameObject().SurvivesSceneLoads());
}

}  // namespace
}  // namespace hamfall
