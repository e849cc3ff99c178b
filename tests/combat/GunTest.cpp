// The gun: aiming by drag in both control modes, the clamp, firing and the multi fans, the
// choice of the next kind, reload and swing-back, practice, the empty gun and the laser guide.
#include "combat/Arrow.h"
#include "combat/GunHandler.h"
#include "combat/GunTemplates.h"
#include "combat/TouchManager.h"
#include "engine/Audio.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Resources.h"
#include "engine/Rigidbody.h"
#include "engine/Screen.h"
#include "engine/Sprite.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "game/GameManager.h"
#include "game/IAlerts.h"
#include "game/IPanelStack.h"
#include "game/Spawn.h"
#include "ui/HelpTemplates.h"
#include "ui/OptionsPanel.h"
#include "ui/PanelManager.h"
#include "ui/PointingHand.h"
#include "util/Tween.h"

#include "support/InstalledForTest.h"
#include "support/ReferenceCamera.h"
#include "support/ScriptedServices.h"
#include "support/TempStore.h"
#include "support/WorldTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace hamfall {
namespace {

using engine::GameObject;
using engine::Input;
using engine::Vector2;
using engine::Vector3;
using engine::World;

// Maps an angle into the range from 0 up to 360. std::fmod keeps the sign of its first argument,
// so -45 stays -45 there and needs the added 360 to become 315, while 675 becomes 315 directly.
float Norm(float a) {
    a = std::fmod(a, 360.0f);
    return a < 0 ? a + 360 : a;
}

// A screen of the reference frame's size (screen pixels are world units), a camera, the touch
// tracker, a game manager with ten normal arrows, a playing day script and the real gun at
// (1024, 120).
class GunTest : public testing::WorldTest {
protected:
    // The screen size must be set before Build, which makes the camera. A test that needs another
    // control mode or a clean gun calls Build again, and that second call replaces what was set up
    // here.
    void SetUp() override {
        WorldTest::SetUp();
        store = std::make_unique<testing::TempStore>("hamfall-gun");
        ASSERT_TRUE(store->Opened());
        engine::Screen::SetSize(2048, 1536);
        Build(false);
    }
    // The screen size outlives a single test, so it is put back here. The store goes last and so
    // outlives whatever the base class takes down.
    void TearDown() override {
        WorldTest::TearDown();
        engine::Screen::SetSize(1920, 1080);
        store.reset();
    }

    // Can be called again in the middle of a test. World::Reset drops the earlier objects, so gm,
    // spawn, handle, gunObject and gun are assigned anew, and a pointer a test copied before the
    // call must not be used after it. The ASSERT lines return from Build itself, not from the test
    // that called it.
    void Build(bool modeOne) {
        World::Reset();
        engine::Log::SetEchoToStderr(false);
        {
            World::BuildScope scope;
            testing::CreateReferenceCamera();
        }
        TouchManager::Create();
        gm = GameManager::Create();
        gm->SetState(GameState::PLAYING);
        // The mode is chosen before the gun exists, so the gun starts in it. With false the handle
        // ends up registered with the touch tracker, with true it does not.
        gm->SetControl(modeOne);
        // The index is the arrow kind. Entries of -1 give the gun nothing to choose: NextKind
        // passes over them as it does over 0, and they take nothing off the total ammunition.
        gm->EditProgress().SetAmmunition({10, -1, -1, -1, -1});
        gm->EditProgress().SetArrowUpgradeStatus({0, 0, 0, 0, 0});
        gm->EditProgress().SetArrowType(0);
        spawn = GameObject::Create("Spawner")->AddComponent<Spawn>();
        spawn->currentPlayState = PlayState::PLAYING;
        spawn->nextUnit = spawn->nextAddon = spawn->nextFly = 1e9f;  // no enemies in the way
        RegisterGunTemplates();
        ASSERT_NE(CreateGun(nullptr), nullptr);
        handle = GameObject::Find("GunHandle");
        gunObject = GameObject::Find("Gun");
        ASSERT_NE(handle, nullptr);
        ASSERT_NE(gunObject, nullptr);
        gun = handle->GetComponent<GunHandler>();
        // One step runs before the test body, so the tests read a gun that has already been
        // through a frame.
        Frame();
    }

    static void Frame() { World::Get().Step(1.0 / 60); }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // A finger down at `from`, moved to `to` over a frame, held a frame, lifted there.
    void Drag(Vector2 from, Vector2 to, bool lift = true) {
        // Each queued event is followed by a frame, because queued input takes effect in a step.
        // The finger has id 1, which is the value the tests later expect in gun->fingerId.
        Input::QueueFingerDown(1, from);
        Frame();
        Input::QueueFingerMove(1, to);
        Frame();
        Frame();
        // Without the lift the finger stays down, so the test can read the aim during the drag. It
        // must then queue the release itself if it wants a shot.
        if (lift) {
            Input::QueueFingerUp(1, to);
            Frame();
        }
    }
    // Normalised, so a gun turned by -45 degrees reads 315 whichever way the transform reports it.
    float GunZ() const { return Norm(gunObject->GetTransform().EulerAngles().z); }
    // Lists the arrows in the order of the world's object list, which the fan test relies on to
    // find the parent at index 0. Objects already marked as destroyed can still be in that list
    // until a step runs, hence the second condition.
    static std::vector<GameObject*> Arrows() {
        std::vector<GameObject*> out;
        for (const auto& o : World::Get().Objects())
            if (o->CompareTag("arrow") && !o->IsDestroyed()) out.push_back(o.get());
        return out;
    }
    // Fires at once from a gun at rest, as a release far from the press does.
    void FireNow() {
        // Sets the press by hand and calls FireArrow without any input or frame. The two points
        // are 300 units apart, well over the 50 a shot needs, and since nothing was dragged the
        // gun is still at angle 0.
        gun->mouseDownPos = {1024, 150, 0};
        gun->FireArrow({1024, 450, 0});
    }

    std::unique_ptr<testing::TempStore> store;
    GameManager* gm = nullptr;
    Spawn* spawn = nullptr;
    GameObject* handle = nullptr;
    GameObject* gunObject = nullptr;
    GunHandler* gun = nullptr;
};

// Thirty units above the gun's own position, inside the area that takes the press in mode zero.
constexpr Vector2 kOnGun{1024, 150};

TEST_F(GunTest, ModeZeroPullsBackLikeABowAndFiresAwayFromThePull) {
    EXPECT_TRUE(TouchManager::GetInstance()->IsRegistered("GunHandle"));
    // Makes a diagonal pull exactly 300 units long: each leg is about 212.1. That is past the 250
    // units at which the pull is full, so the ratio is held at 1.
    const float leg = 300 / std::sqrt(2.0f);
    Drag(kOnGun, {kOnGun.x + leg, kOnGun.y - leg}, false);
    EXPECT_TRUE(gun->isMouseDown);
    EXPECT_NEAR(GunZ(), 315, 0.01);
    // The handle slides by 125 times the pull ratio, so a full pull gives 125.
    EXPECT_NEAR(handle->GetTransform().LocalPosition().x, 125, 0.01);
    EXPECT_FLOAT_EQ(gun->rotateRatio, 1);

    Input::QueueFingerUp(1, {kOnGun.x + leg, kOnGun.y - leg});
    Frame();
    EXPECT_FALSE(gun->isMouseDown);
    EXPECT_EQ(gun->fingerId, -1);
    EXPECT_EQ(handle->GetTransform().LocalPosition().x, 0) << "the handle snaps back";
    const auto arrows = Arrows();
    ASSERT_EQ(arrows.size(), 1u);
    // The pull went down and to the right, so the arrow must go up and to the left, with its speed
    // taken from the arrow and not from the length of the pull.
    const Vector3 v = arrows[0]->GetComponent<engine::Rigidbody>()->Velocity();
    EXPECT_LT(v.x, 0);
    EXPECT_GT(v.y, 0);
    EXPECT_NEAR(v.x, v.y * -1, 1) << "up and to the left at 45 degrees";
    EXPECT_NEAR(v.Magnitude(), arrows[0]->GetComponent<Arrow>()->ArrowSpeed, 1);
    // An arrow flies along its own -x axis. At a rotation of 315 that is the direction 315 + 180 =
    // 495, or 135 degrees, which matches the velocity checked above.
    EXPECT_NEAR(Norm(arrows[0]->GetTransform().EulerAngles().z), 315, 0.01);
    EXPECT_EQ(arrows[0]->GetTransform().Position().z, GunHandler::kLaunchZ);
    EXPECT_EQ(gm->GetAmmunition()[0], 9);
    EXPECT_FALSE(gun->readyToFire);
}

TEST_F(GunTest, AShortDragTurnsPartOfTheWay) {
    // The pull is 125 of the 250 units that count as full, hence the ratio 0.5. Straight down is
    // -90 degrees, so the gun turns by -45, and the handle slides 0.5 * 125 = 62.5.
    Drag(kOnGun, {kOnGun.x, kOnGun.y - 125}, false);
    EXPECT_FLOAT_EQ(gun->rotateRatio, 0.5f);
    EXPECT_NEAR(GunZ(), 315, 0.01) << "half of -90";
    EXPECT_NEAR(handle->GetTransform().LocalPosition().x, 62.5, 0.01);
}

TEST_F(GunTest, DragsOfTenUnitsOrLessDoNotAim) {
    // Legs of 6 and 8 give a length of exactly 10, the largest drag that still leaves the gun
    // alone. The press itself is accepted, so isMouseDown is true while angle and handle stay at
    // 0.
    Drag(kOnGun, {kOnGun.x + 6, kOnGun.y - 8}, false);
    EXPECT_TRUE(gun->isMouseDown);
    EXPECT_EQ(GunZ(), 0);
    EXPECT_EQ(handle->GetTransform().LocalPosition().x, 0);
}

// aimDegrees is the direction of the drag, savedZ the gun's angle when the drag began, and ratio
// the share of the way from one to the other that the gun covers.
struct AimCase {
    float aimDegrees, savedZ, ratio, expected;
};

TEST(GunAim, TheAimTurnsFromTheSavedAngleAndNeverRestsBetween5And285) {
    // With a ratio below 1 the turn takes the short way round: from 300 towards -10, which is 350,
    // half of the 50 degrees gives 325, and towards -80, which is 280, half of -20 gives 290.
    // Results between 5 and 285 are moved to one of those ends: 30, 90 and 180 go to 5, while 200
    // and -80 go to 285.
    const AimCase cases[] = {
        {-45, 0, 1, 315},      {-90, 0, 0.5f, 315},   {90, 0, 1, 5},    {200, 0, 1, 285}, {180, 0, 1, 5},
        {4, 0, 1, 4},          {-75, 0, 1, 285},      {-80, 0, 1, 285}, {0, 300, 1, 0},   {30, 300, 1, 5},
        {-10, 300, 0.5f, 325}, {-80, 300, 0.5f, 290}, {90, 300, 1, 5},
    };
    for (const AimCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.aimDegrees) + " from " + std::to_string(c.savedZ));
        // AimAngle takes a drag vector, so the angle is turned into radians and then into a vector
        // 100 units long.
        const float r = c.aimDegrees * 0.017453292f;
        EXPECT_NEAR(GunHandler::AimAngle({std::cos(r) * 100, std::sin(r) * 100, 0}, c.savedZ, c.ratio), c.expected,
                    0.01);
    }
}

// Above the rest position a tenth of the gap to 360 is added: 315 + 45 / 10 = 319.5. Below it the
// angle is divided, so 5 becomes about 4.545. Both only shrink the gap, so without the jump to
// exactly 0 near the end the gun would keep creeping.
TEST(GunAim, TheSwingBackTakesATenthOrAFactorOf1Point1PerFrame) {
    EXPECT_NEAR(GunHandler::SwingBack(315), 319.5, 1e-3);
    EXPECT_NEAR(GunHandler::SwingBack(5), 5 / 1.1f, 1e-4);
    EXPECT_EQ(GunHandler::SwingBack(359.95f), 0) << "close enough to rest";
    EXPECT_EQ(GunHandler::SwingBack(0.105f), 0);
}

// Builds again because SetUp made a gun in mode zero. In this mode the handle is not registered
// with the touch tracker, since the press need not land on the gun.
TEST_F(GunTest, ModeOneTakesAFreeFingerAnywhereAndAimsFromTheGunTowardsIt) {
    Build(true);
    EXPECT_FALSE(TouchManager::GetInstance()->IsRegistered("GunHandle"));
    const Vector2 down{600, 700}, to{600, 1000};
    Drag(down, to, false);
    EXPECT_EQ(gun->fingerId, 1);
    EXPECT_TRUE(gun->isMouseDown);
    const Vector3 g = gunObject->GetTransform().Position();
    // The angle runs from the finger to the gun, the reverse of the flight, because arrows fly
    // along -x. With the gun at (1024, 120) it is atan2(-880, 424), about -64.3 or 295.7 degrees,
    // which lies outside the range that gets clamped.
    const float expected = Norm(std::atan2(g.y - to.y, g.x - to.x) * 57.29578f);
    EXPECT_NEAR(GunZ(), expected, 0.01);
    Input::QueueFingerUp(1, to);
    Frame();
    const auto arrows = Arrows();
    ASSERT_EQ(arrows.size(), 1u);
    const Vector3 v = arrows[0]->GetComponent<engine::Rigidbody>()->Velocity();
    // Both vectors have length 1, so their dot product is the cosine of the angle between them and
    // 1 means the same direction.
    const Vector3 towards = Vector3{to.x - g.x, to.y - g.y, 0}.Normalized();
    EXPECT_NEAR(Vector3::Dot(v.Normalized(), towards), 1, 1e-3) << "the arrow flies at the finger";
}

TEST_F(GunTest, TheOptionsSwitchTheModeOfTheLiveGun) {
    auto* tm = TouchManager::GetInstance();
    OptionsPanel::ApplyControlMode(1);
    EXPECT_FALSE(tm->IsRegistered("GunHandle"));
    // ApplyControlMode has already taken the handle off the touch tracker. The game manager's own
    // flag is set by a separate call.
    gm->SetControl(true);
    // A free finger now aims the gun.
    Drag({500, 800}, {500, 1100}, false);
    EXPECT_TRUE(gun->isMouseDown);
    Input::QueueFingerUp(1, {500, 1100});
    Frame();
    OptionsPanel::ApplyControlMode(0);
    EXPECT_TRUE(tm->IsRegistered("GunHandle"));
    // Destroyed while registered, which is why mode zero is restored first. The following frame
    // completes the removal, after which neither the touch tracker nor the arrow type event may
    // still know the gun.
    engine::Destroy(handle);
    Frame();
    EXPECT_FALSE(tm->IsRegistered("GunHandle"));
    EXPECT_EQ(GameManager::ArrowTypeSet().Count(), 0u) << "the subscriptions go with the gun";
}

TEST_F(GunTest, InModeZeroAFingerBesideTheGunDoesNotAim) {
    // The drag is 300 units long, more than enough to aim, so the place of the press alone is what
    // keeps the gun still. A fingerId of -1 means no finger is held.
    Drag({300, 900}, {300, 600}, false);
    EXPECT_FALSE(gun->isMouseDown);
    EXPECT_EQ(gun->fingerId, -1);
}

TEST_F(GunTest, ReleasesThatFireNothingStillStartTheReload) {
    struct Case {
        const char* name;
        Vector2 to;
        PlayState play;
    };
    // The first release is about 42 units from the press: over the 10 needed to aim but under the
    // 50 needed to fire. The second is about 283 units away, so there it is the play state that
    // holds back the shot.
    const Case cases[] = {
        {"closer than 50 units", {kOnGun.x + 30, kOnGun.y - 30}, PlayState::PLAYING},
        {"a state that does not fire", {kOnGun.x + 200, kOnGun.y - 200}, PlayState::HELPSCREEN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a new gun, because the case before it leaves readyToFire false.
        Build(false);
        spawn->currentPlayState = c.play;
        Drag(kOnGun, c.to);
        EXPECT_TRUE(Arrows().empty());
        EXPECT_EQ(gm->GetAmmunition()[0], 10);
        EXPECT_FALSE(gun->readyToFire);
    }
}

TEST_F(GunTest, ACanceledTouchFiresNothing) {
    Drag(kOnGun, {kOnGun.x + 200, kOnGun.y - 200}, false);
    // A cancel is not a release. It lets go of the finger and the handle but does not go through
    // the firing path, so no reload starts and the gun stays ready.
    Input::QueueFingerCancel(1);
    Frame();
    EXPECT_TRUE(Arrows().empty());
    EXPECT_FALSE(gun->isMouseDown);
    EXPECT_EQ(handle->GetTransform().LocalPosition().x, 0) << "the handle does not stay pulled";
    EXPECT_TRUE(gun->readyToFire);
}

TEST_F(GunTest, TheGunReloadsAfterHalfASecondAndSwingsBackAfterTwo) {
    Drag(kOnGun, {kOnGun.x + 200, kOnGun.y - 200});
    // Read directly after Drag, whose last frame is the one that handles the release, so this is
    // the time of the shot itself. The checks that follow stand 0.05 seconds, or three frames, to
    // either side of each deadline.
    const float fired = engine::Time::ScaledTime();
    const float aimed = GunZ();
    ASSERT_NEAR(aimed, 315, 0.01);
    EXPECT_NEAR(gun->nextFireTime, fired + 0.5f, 1e-4);
    EXPECT_NEAR(gun->reTurnTime, fired + 2, 1e-4);
    while (engine::Time::ScaledTime() < fired + 0.45f) Frame();
    EXPECT_FALSE(gun->readyToFire);
    while (engine::Time::ScaledTime() < fired + 0.55f) Frame();
    EXPECT_TRUE(gun->readyToFire);
    while (engine::Time::ScaledTime() < fired + 1.95f) Frame();
    EXPECT_NEAR(GunZ(), aimed, 1e-4) << "held until the swing-back time";
    while (engine::Time::ScaledTime() < fired + 2.05f) Frame();
    EXPECT_GT(GunZ(), aimed);
    // Far more frames than needed: with a tenth taken off per frame, a gap of 45 degrees falls to
    // 0.05 after about 65 frames, and SwingBack turns that into 0.
    Frames(200);
    EXPECT_EQ(GunZ(), 0) << "back at rest";
}

TEST_F(GunTest, AReleaseWhileReloadingFiresNothing) {
    Drag(kOnGun, {kOnGun.x + 200, kOnGun.y - 200});
    ASSERT_EQ(Arrows().size(), 1u);
    // The second drag takes four frames, about 0.07 seconds, so its release falls inside the half
    // second of reloading. It is long enough to fire otherwise.
    Drag(kOnGun, {kOnGun.x + 200, kOnGun.y - 100});
    EXPECT_EQ(Arrows().size(), 1u);
    EXPECT_EQ(gm->GetAmmunition()[0], 9);
}

// offsets holds the expected rotation of each arrow in the order of creation, and its length is
// the expected number of arrows: at most two, or three when upgraded, and no more than the
// ammunition allows.
struct FanCase {
    bool upgraded;
    int ammo;
    std::vector<float> offsets;
};

TEST_F(GunTest, TheMultiFanSpreadsItsArrowsAndTheFirstIsTheParent) {
    // The fan is filled from its first offset on and is not centred again when arrows run short:
    // two arrows of the upgraded fan take -5 and 0, and a lone arrow of the plain one takes -2.5.
    const FanCase cases[] = {
        {false, 1, {-2.5f}},
        {false, 5, {-2.5f, 2.5f}},
        {true, 2, {-5, 0}},
        {true, 5, {-5, 0, 5}},
    };
    for (const FanCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.upgraded) + " with " + std::to_string(c.ammo));
        Build(false);
        // Kind 0 gets four arrows so that there is a kind to hand over to when the fan uses up
        // kind 1.
        gm->EditProgress().SetAmmunition({4, c.ammo, -1, -1, -1});
        gm->EditProgress().SetUpgrade(1, c.upgraded ? 1 : 0);
        gm->EditProgress().SetArrowType(1);
        FireNow();
        const auto arrows = Arrows();
        ASSERT_EQ(arrows.size(), c.offsets.size());
        for (std::size_t i = 0; i < arrows.size(); ++i) {
            // Compared without Norm, so an arrow turned to the negative side reads -2.5 here and
            // not 357.5. The gun is at rest, so the rotation is the fan offset alone.
            const float rotation = arrows[i]->GetTransform().EulerAngles().z;
            EXPECT_NEAR(rotation, c.offsets[i], 1e-3);
            const Vector3 v = arrows[i]->GetComponent<engine::Rigidbody>()->Velocity();
            EXPECT_NEAR(Norm(std::atan2(v.y, v.x) * 57.29578f), Norm(rotation + 180), 1e-2) << "flies along -x";
        }
        const Arrow* parent = arrows[0]->GetComponent<Arrow>();
        // The count leaves out the parent itself, so a lone arrow has 0 children. The other arrows
        // report to it, which joins the fan into one shot.
        EXPECT_EQ(parent->nrOfChildren, static_cast<int>(c.offsets.size()) - 1);
        EXPECT_FALSE(parent->reportToParent);
        for (std::size_t i = 1; i < arrows.size(); ++i) EXPECT_TRUE(arrows[i]->GetComponent<Arrow>()->reportToParent);
        // Each arrow of the fan costs one: five with the upgrade leave two, and the kind stays
        // selected. Two with the upgrade leave none, and kind 0 takes over.
        const int left = c.ammo - static_cast<int>(c.offsets.size());
        EXPECT_EQ(gm->GetAmmunition()[1], left);
        EXPECT_EQ(gm->GetCurrentArrowType(), left > 0 ? 1 : 0) << "an empty kind hands over to the next";
    }
}

TEST(GunNextKind, TheNearestKindBelowWinsElseTheHighest) {
    struct Case {
        std::array<int, 5> ammo;
        int kind, expected;
    };
    // Kinds holding 0 or -1 are skipped. In the fourth case kind 1 wins over kind 0, being nearer
    // to 2, and over kind 3, being below. With nothing below, the search goes to the top, as in
    // the second case, where 4 is chosen. If no kind has arrows the result is -1.
    const Case cases[] = {
        {{5, -1, 0, -1, -1}, 2, 0}, {{0, -1, 0, -1, 3}, 2, 4},  {{2, 0, 0, 4, 0}, 2, 0},  {{2, 3, 0, 4, 0}, 2, 1},
        {{0, 0, 0, 0, 0}, 2, -1},   {{0, -1, -1, -1, 7}, 0, 4}, {{0, 1, -1, 1, 0}, 4, 3},
    };
    for (const Case& c : cases) EXPECT_EQ(GunHandler::NextKind(c.ammo, c.kind), c.expected) << c.kind;
}

TEST_F(GunTest, FiringTheLastArrowOfAKindSelectsTheNextAndUpgradesUseTheirTemplate) {
    struct Case {
        std::array<int, 5> ammo;
        int upgraded;
        const char* arrow;
        int next;
    };
    // In the first case kind 0 lies below kind 2 and has arrows, so it follows. In the second it
    // is empty, and the choice goes up to kind 4. The upgrade flag decides which template the
    // arrow is made from, seen in the name of the clone.
    const Case cases[] = {
        {{3, -1, 1, -1, -1}, 0, "fire(Clone)", 0},
        {{0, -1, 1, -1, 2}, 1, "fireUpgraded(Clone)", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arrow);
        Build(false);
        gm->EditProgress().SetAmmunition(c.ammo);
        gm->EditProgress().SetUpgrade(2, c.upgraded);
        gm->EditProgress().SetArrowType(2);
        FireNow();
        const auto arrows = Arrows();
        ASSERT_EQ(arrows.size(), 1u);
        EXPECT_EQ(arrows[0]->Name(), c.arrow);
        EXPECT_EQ(gm->GetAmmunition()[2], 0);
        EXPECT_EQ(gm->GetCurrentArrowType(), c.next);
    }
}

TEST_F(GunTest, PracticeUsesNoArrowsAndTakesThePointingHandAway) {
    spawn->currentPlayState = PlayState::PRACTICE_GUN;
    int practiced = 0;
    // The subscription is kept in a variable so that the listener lasts through the shot. It is
    // declared after the counter it refers to and therefore goes before it.
    engine::Subscription fired = GunHandler::PracticeArrowFired().Listen([&] { ++practiced; });
    GameObject* hand = GameObject::Create("MightyHand");
    hand->SetTag("mightyhand");
    FireNow();
    EXPECT_EQ(Arrows().size(), 1u);
    EXPECT_EQ(gm->GetAmmunition()[0], 10);
    EXPECT_EQ(practiced, 1);
    EXPECT_TRUE(gun->practiceHandDestroyed);
    // No frame has run since the shot, so the object is marked as destroyed but can still be read
    // through the pointer.
    EXPECT_TRUE(hand->IsDestroyed());
}

TEST_F(GunTest, TheVeryLastArrowShowsTheHandAtTheShopOnce) {
    PanelManager* panels = PanelManager::Create();
    // A bare object is enough as the hand here, since the test looks at where the clone is
    // attached and how many there are.
    engine::Resources::Register("GunTest/Hand", [] { return GameObject::Create("Hand"); });
    panels->theHand = engine::Resources::Load("GunTest/Hand");
    GameObject* shop = GameObject::Create("ArrowShop");
    gm->EditProgress().SetAmmunition({1, -1, -1, -1, -1});
    FireNow();
    ASSERT_EQ(shop->GetTransform().ChildCount(), 1);
    EXPECT_EQ(shop->GetTransform().GetChild(0)->GetGameObject().Name(), "Hand(Clone)");
    EXPECT_EQ(gm->GetAllAmmoAmount(), 0);

    // The empty gun fires nothing, hides its arrow and shows no second hand.
    gun->readyToFire = true;
    FireNow();
    EXPECT_EQ(Arrows().size(), 1u);
    EXPECT_EQ(shop->GetTransform().ChildCount(), 1);
    EXPECT_EQ(gun->loadedArrowSprite->GetTransform().LocalPosition(), GunHandler::kUnloadedPosition);
}

// The panel stack with the game's own pointing hand, reached as the game reaches it.
class GunHandTest : public GunTest {
protected:
    void SetUp() override {
        // The base SetUp must come first: it builds the world that MakePanels then adds the panel
        // stack to. The help templates are registered once and serve every later Rebuild.
        GunTest::SetUp();
        RegisterHelpTemplates();
        MakePanels();
    }
    // A fresh world (Build clears it) with its panel stack again.
    void Rebuild() {
        Build(false);
        MakePanels();
    }
    static void MakePanels() {
        PanelManager* panels = PanelManager::Create();
        panels->theHand = engine::Resources::Load(kPointingHandPath);
        ASSERT_NE(panels->theHand, nullptr);
    }
    static GameObject* Hand(const std::string& at, const std::string& direction, Vector3 offset) {
        return engine::Installed<IPanelStack>::Get().InitHand(at, direction, offset, 0);
    }
    // Counts direct children that carry a PointingHand. Hands marked as destroyed are left out, so
    // the count is right even before the next frame clears them.
    static int HandsUnder(const GameObject& o) {
        int n = 0;
        for (int i = 0; i < o.GetTransform().ChildCount(); ++i) {
            const GameObject& c = o.GetTransform().GetChild(i)->GetGameObject();
            if (!c.IsDestroyed() && c.GetComponent<PointingHand>()) ++n;
        }
        return n;
    }
    // Must stay declared before installedAlerts, which refers to it: members are built in this
    // order and destroyed in the reverse one.
    testing::RecordedAlerts alerts;
    testing::InstalledForTest<IAlerts> installedAlerts{alerts};
};

TEST_F(GunHandTest, ThePracticeHandGoesWithTheFirstShotAndTheFirstDayStartsWithoutIt) {
    // As the day opening places it when the practice is accepted.
    spawn->currentPlayState = PlayState::PRACTICE_GUN;
    GameObject* hand = Hand("GunHandle", "BR", {100, 0, -50});
    ASSERT_NE(hand, nullptr);
    Frames(2);
    ASSERT_EQ(HandsUnder(*handle), 1);
    FireNow();
    EXPECT_TRUE(hand->IsDestroyed());
    EXPECT_TRUE(gun->practiceHandDestroyed);
    EXPECT_EQ(alerts.combos, std::vector<std::string>{"^0THAT'S IT!"});

    // The first real day: nothing points at the gun and the message is not repeated.
    Frame();
    spawn->currentPlayState = PlayState::PLAYING;
    gun->readyToFire = true;
    FireNow();
    Frame();
    EXPECT_EQ(HandsUnder(*handle), 0);
    EXPECT_EQ(alerts.combos.size(), 1u);

    // A practice left without a shot: the day's clean-up takes the hand before the first day.
    Rebuild();
    spawn->currentPlayState = PlayState::PRACTICE_GUN;
    ASSERT_NE(Hand("GunHandle", "BR", {100, 0, -50}), nullptr);
    gm->RemoveGarbage();
    Frame();
    EXPECT_EQ(HandsUnder(*handle), 0);
}

TEST_F(GunHandTest, TheHandAtTheShopGoesOnceTheGunHasArrowsOrTheDayEnds) {
    struct Case {
        const char* what;
        std::function<void(GameManager&)> act;
    };
    const Case cases[] = {
        {"arrows added (a pickup, the shop)", [](GameManager& m) { m.SetArrowAmount(0, 5, false); }},
        {"the day's minimum raised", [](GameManager& m) { m.SetArrowAmount(0, 5, true); }},
        {"the day's clean-up", [](GameManager& m) { m.RemoveGarbage(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rebuild();
        GameObject* shop = GameObject::Create("ArrowShop");
        // A single arrow, so that one shot empties the gun and brings up the hand.
        gm->EditProgress().SetAmmunition({1, -1, -1, -1, -1});
        FireNow();
        Frames(2);
        ASSERT_EQ(HandsUnder(*shop), 1) << "the dry gun points at the shop";
        c.act(*gm);
        Frames(2);
        EXPECT_EQ(HandsUnder(*shop), 0);
    }
    // Without arrows the hand stays.
    Rebuild();
    GameObject* shop = GameObject::Create("ArrowShop");
    gm->EditProgress().SetAmmunition({1, -1, -1, -1, -1});
    FireNow();
    // Half a second of frames with nothing done, to show that time alone does not take the hand
    // away.
    Frames(30);
    EXPECT_EQ(HandsUnder(*shop), 1);
}

TEST_F(GunTest, ChoosingAKindLoadsItsPictureAndSlidesTheArrowOut) {
    // Made unready first, so the check after the choice shows that choosing a kind readies the gun
    // at once, without a frame or the reload time.
    gun->readyToFire = false;
    gm->EditProgress().SetAmmunition({5, -1, 3, -1, -1});
    gm->SetArrowType(2);
    EXPECT_TRUE(gun->readyToFire);
    Frames(40);
    EXPECT_EQ(gun->loadedArrowSprite->GetTransform().LocalPosition(), GunHandler::kLoadedPosition);
}

TEST_F(GunTest, TheLaserGuideShowsAtOnceAndFadesOnGameTime) {
    engine::Sprite* laser = gun->laserGuide.Get();
    ASSERT_NE(laser, nullptr);
    EXPECT_EQ(laser->GetColor().a, 0) << "invisible until a pickup shows it";
    gun->ShowLaserGuide(1);
    EXPECT_EQ(laser->GetColor(), engine::Color(1, 1, 1, 1));
    // Half of the one-second fade, so the alpha should be near 0.5. The bounds leave room for a
    // frame more or less.
    Frames(30);
    EXPECT_GT(laser->GetColor().a, 0.3f);
    EXPECT_LT(laser->GetColor().a, 0.7f);
    gun->ShowLaserGuide(1);  // a second pickup starts the fade again
    EXPECT_EQ(laser->GetColor(), engine::Color(1, 1, 1, 1));
    // About 1.17 seconds, just past the end of the restarted fade. Blue has gone to 0 along with
    // alpha, so the guide ends as transparent yellow. The component is removed shortly after,
    // hence two more frames before that check.
    Frames(70);
    EXPECT_EQ(laser->GetColor(), engine::Color(1, 1, 0, 0));
    Frames(2);
    EXPECT_EQ(laser->GetGameObject().GetComponent<Tween>(), nullptr) << "the tween goes when it is done";
}

}  // namespace
}  // namespace hamfall
