// Formations: every template's parts and strings, the hit points the day script paces by, the
// mass sharing when balloons burst, passengers, the practices, the content file and shields.
#include "combat/Balloon.h"
#include "combat/BalloonTemplates.h"
#include "combat/BaseComplex.h"
#include "combat/FormationTemplates.h"
#include "combat/Shield.h"
#include "combat/Vrope.h"
#include "engine/Audio.h"
#include "engine/AudioClip.h"
#include "engine/Collider.h"
#include "engine/ConfigurableJoint.h"
#include "engine/Fields.h"
#include "engine/FixedJoint.h"
#include "engine/GameObject.h"
#include "engine/GamePaths.h"
#include "engine/Installed.h"
#include "engine/Log.h"
#include "engine/ParticlePool.h"
#include "engine/Physics.h"
#include "engine/Resources.h"
#include "engine/Rigidbody.h"
#include "engine/SphereCollider.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "game/AudioGroup.h"
#include "game/GameAudioManager.h"
#include "game/ISpawnedUnits.h"
#include "game/Spawn.h"
#include "support/WorldTest.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

using namespace engine;
using namespace hamfall;

namespace {

// A hundred steps are two seconds, the conversion that the climb test uses to turn a distance into
// a speed.
void Steps(int n) {
    for (int i = 0; i < n; ++i) World::Get().Step(Time::kFixedStep);
}

class Formation : public hamfall::testing::WorldTest {
protected:
    // Default settings are put in before each test, so numbers such as 12.5 for a small balloon's
    // mass do not depend on the shipped content or on what an earlier test left behind.
    void SetUp() override {
        WorldTest::SetUp();
        BalloonSettings::SetCurrent(BalloonSettings::Parse("{}", "test"));
        FormationSettings::SetCurrent(FormationSettings::Defaults());
        RegisterBalloonTemplates();
        RegisterFormationTemplates();
    }
    void TearDown() override { WorldTest::TearDown(); }
    // The day script in `state`: balloons climb only under one.
    static Spawn* Spawner(PlayState state = PlayState::PLAYING) {
        auto* s = GameObject::Create("Spawner")->AddComponent<Spawn>();
        s->currentPlayState = state;
        return s;
    }
    // The number holds both kind and variant: number % 9 picks the kind and number / 9 the
    // variant, plain, tough or swift. So 14 is kind 5 in the tough variant, and 26 is the last
    // kind in the swift one.
    static GameObject* Make(int number, Vector3 at = {1000, 0, -1}) {
        return Instantiate(Resources::Load("Formations/" + std::to_string(number)), at, {});
    }
    // Turns the fields a component reports into JSON, so that a test can look parts up by name
    // without knowing the concrete class.
    static nlohmann::json Dump(const Component& c) {
        nlohmann::json out;
        Fields f(out);
        c.ReportFields(f);
        return out;
    }
    static Rigidbody* Body(const Balloon* b) { return b->GetGameObject().GetComponent<Rigidbody>(); }
    // Looks at immediate children only, the same balloons that the hit point and mass sums count.
    // The result is in child order, and tests index into it.
    static std::vector<Balloon*> DirectBalloons(GameObject* root) {
        std::vector<Balloon*> out;
        for (Transform* t : root->GetTransform().Children())
            if (auto* b = t->GetGameObject().GetComponent<Balloon>()) out.push_back(b);
        return out;
    }
};

// What one kind must contain, whichever of the three variants it is built in.
struct KindCase {
    const char* kind;
    int small, big;  // balloons of each place
    int pigs;
    // Counts the joints that tie the parts together, not the named parts, so it is smaller than
    // the list that follows.
    int strings;
    // The names exactly as the component reports them, mixed capitals included, because they are
    // used as lookup keys.
    std::vector<const char*> parts;
};

// The position in this list is the formation number modulo nine, so entries must stay in the order
// of the registered kinds. The list is a local static because the suite's name generator needs it
// too, and this way it is built on first use.
const std::vector<KindCase>& Kinds() {
    static const std::vector<KindCase> kinds = {
        {"Basic", 0, 1, 1, 3, {"Platform", "JBalloon1", "JBigToPad", "JPlatformLeft", "JPlatformRight"}},
        {"OnePlatform", 2, 0, 1, 2, {"Platform", "JBalloonLeft", "JBalloonRight", "JPlatformLeft", "JPlatformRight"}},
        {"BigBallonWithBasket",
         0,
         1,
         1,
         2,
         {"Balloon", "Basket", "JBalloonLeft", "JBalloonRight", "JBasketLeft", "JBasketRight"}},
        {"NormalPlusBig",
         2,
         1,
         1,
         5,
         {"Platform", "JBalloonLeft", "JBalloonRight", "JBalloonMiddle", "JBigToPad", "JPlatformLeft",
          "JPlatformRight"}},
        {"TwoPlatforms2",
         2,
         0,
         2,
         4,
         {"Platform1", "Platform2", "JBallLeft", "JBallRight", "JPlatform1Left", "JPlatform1Right",
          "JPlatform1Platform2Left", "JPlatform1Platform2Right", "JPlatform2Left", "JPlatform2Right"}},
        {"NormalFourBalloons",
         4,
         0,
         1,
         6,
         {"Platform", "JBalloon1", "JBalloon2", "JBalloon3", "JBalloon4", "JBigToPad", "JPlatformLeft",
          "JPlatformRight"}},
        {"TwoPlatforms",
         3,
         0,
         2,
         5,
         {"Platform1", "Platform2", "JBallLeft", "JBallMiddle", "JBallRight", "JPlatform1Platform2", "JPlatform1Left",
          "JPlatform1Right", "JPlatform2Left", "JPlatform2Right"}},
        {"MultiballOne",
         6,
         0,
         1,
         8,
         {"Platform", "JPlatformLeft", "JPlatformRight", "jBalloonLeft1", "jBalloonLeft2", "jBalloonLeft3",
          "jBalloonRight1", "jBalloonRight2", "jBalloonRight3", "jMultiLeft", "jMultiRight"}},
        {"ThreePlatforms",
         4,
         0,
         3,
         8,
         {"Platform1", "Platform2", "Platform3", "JBall1", "JBall2", "JBall3", "JBall4", "JPlatform1Left",
          "JPlatform1Right", "JPlatform2Left", "JPlatform2Right", "JPlatform3Left", "JPlatform3Right"}},
    };
    return kinds;
}

class EveryFormation : public Formation, public ::testing::WithParamInterface<int> {};

}  // namespace

// ---- The templates --------------------------------------------------------------------------------

TEST_P(EveryFormation, BuildsItsKindWithEveryNamedPartStringsAndPigs) {
    // For example 14 gives 14 % 9 = 5, NormalFourBalloons, and 14 / 9 = 1, the second variant.
    const int number = GetParam();
    const KindCase& k = Kinds()[static_cast<std::size_t>(number % 9)];
    const FormationVariant& v = FormationSettings::Current().variants[static_cast<std::size_t>(number / 9)];
    // Pigs are put on board under a PLAYING day script; under the practice states a formation
    // comes without them.
    Spawner();
    // Opened before the formation is made, because the line about its essentials is logged while
    // it is being built.
    LogCapture log;
    GameObject* root = Make(number);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Tag(), "complexroot");
    auto* complex = root->GetComponent<BaseComplex>();
    ASSERT_NE(complex, nullptr);
    EXPECT_EQ(complex->ClassName(), k.kind);
    EXPECT_TRUE(log.Contains("Essentials calculated for: " + root->Name()));

    const nlohmann::json fields = Dump(*complex);
    for (const char* part : k.parts) {
        // A field that is not reported ends the test, since indexing a missing key in a const JSON
        // object is not allowed. A field that is reported but holds no part is only noted, so that
        // all the gaps show in one run.
        ASSERT_TRUE(fields.contains(part)) << part;
        EXPECT_TRUE(fields[part].is_string()) << k.kind << " has no " << part;
    }
    EXPECT_EQ(static_cast<int>(DirectBalloons(root).size()), k.small + k.big);
    EXPECT_EQ(complex->BalloonCount(), k.small + k.big);
    // Number 5 in its plain variant has four small balloons of one hit point, 4 * 1 + 0 = 4, and
    // at 12.5 each their combined mass is 50.
    EXPECT_EQ(complex->GetComplexHP(), k.small * v.small.HP + k.big * v.big.HP);
    // The stored total must agree with the one worked out on request.
    EXPECT_EQ(complex->compexHP, complex->GetComplexHP());
    EXPECT_NEAR(complex->combinedBalloonMass, k.small * v.small.mass + k.big * v.big.mass, 1e-3);
    EXPECT_FLOAT_EQ(complex->breakForce, v.breakForce);
    // One climb for all, before the day's factor is applied at their start.
    for (Balloon* b : DirectBalloons(root)) EXPECT_FLOAT_EQ(b->speed, v.climbSpeed);

    // Every string is a limited joint with a rope on its object, long enough to be drawn.
    int strings = 0;
    for (ConfigurableJoint* j : root->GetComponentsInChildren<ConfigurableJoint>()) {
        ++strings;
        EXPECT_EQ(j->LinearMotion(), JointMotion::Limited);
        EXPECT_GT(j->LinearLimit(), Vrope::kStartSegment) << j->Name();
        EXPECT_NE(j->ConnectedBody(), nullptr);
        const auto* rope = j->GetGameObject().GetComponent<Vrope>();
        ASSERT_NE(rope, nullptr) << j->Name();
        // The rope has to end at the very body its joint holds, or it would be drawn to the wrong
        // part.
        EXPECT_EQ(rope->bodyB.Get(), &j->ConnectedBody()->GetGameObject());
    }
    EXPECT_EQ(strings, k.strings);
    // Pigs are counted across the whole world because they are not children of the formation.
    EXPECT_EQ(static_cast<int>(GameObject::FindGameObjectsWithTag("pig").size()), k.pigs);
}

// Each kind appears three times in the range, so the number in front keeps the test names unique,
// as the framework requires.
INSTANTIATE_TEST_SUITE_P(Numbers, EveryFormation, ::testing::Range(0, 27), [](const ::testing::TestParamInfo<int>& i) {
    return std::to_string(i.param) + "_" + Kinds()[static_cast<std::size_t>(i.param % 9)].kind;
});

TEST_F(Formation, ToughBalloonsHoldMoreHitPointsAndSwiftOnesClimbFaster) {
    const auto& s = FormationSettings::Current().variants;
    // Adding 9 to a plain number gives the same kind in the tough variant, so each pair differs in
    // its variant alone.
    for (int kind = 0; kind < 9; ++kind) {
        GameObject* plain = Make(kind);
        GameObject* tough = Make(9 + kind);
        EXPECT_GT(tough->GetComponent<BaseComplex>()->GetComplexHP(),
                  plain->GetComponent<BaseComplex>()->GetComplexHP())
            << kFormationKinds[kind];
    }
    // "About a quarter faster": the climb is the setting less 80.
    EXPECT_NEAR((s[2].climbSpeed - 80) / (s[0].climbSpeed - 80), 1.25, 0.05);
}

TEST_F(Formation, TheSpawnerLearnsAFormationsHitPointsThroughItsService) {
    GameObject* root = Make(5);
    ISpawnedUnits& units = engine::Installed<ISpawnedUnits>::Get();
    // Number 5 carries four small balloons of one hit point each. An object that is no formation
    // answers 0 instead of failing.
    EXPECT_EQ(units.GetComplexHP(*root), 4);
    EXPECT_EQ(units.GetComplexHP(*GameObject::Create("NoFormation")), 0);
}

TEST_F(Formation, CornersAndPlatformsPassThroughEachOther) {
    GameObject* root = Make(4);
    auto* c = root->GetComponent<TwoPlatforms2>();
    auto collider = [](const Part& p) { return p->GetComponent<Collider>(); };
    // The pairs cover a corner with its own platform, a corner between platforms with a platform's
    // corner, and one with a platform.
    for (auto [a, b] :
         std::vector<std::pair<const Part*, const Part*>>{{&c->JPlatform1Left, &c->Platform1},
                                                          {&c->JPlatform2Right, &c->Platform2},
                                                          {&c->JPlatform1Platform2Left, &c->JPlatform1Left},
                                                          {&c->JPlatform1Platform2Right, &c->Platform1}}) {
        EXPECT_TRUE(Physics::GetIgnoreCollision(*collider(*a), *collider(*b))) << (*a)->Name() << "-" << (*b)->Name();
    }
    // The two platforms still collide with each other, which shows that only chosen pairs are
    // exempt and not the whole formation.
    EXPECT_FALSE(Physics::GetIgnoreCollision(*collider(c->Platform1), *collider(c->Platform2)));
}

// ---- Strings ----------------------------------------------------------------------------------------

TEST_F(Formation, JoinBodiesTiesAStringAsLongAsThePartsAreApart) {
    // A and B lie 30 apart in x and 40 in y, so the string between them must be sqrt(900 + 1600) =
    // 50 long.
    GameObject* host = GameObject::Create("Host");
    auto* complex = host->AddComponent<BaseComplex>();
    GameObject* a = GameObject::Create("A");
    a->GetTransform().SetPosition({100, 500, 0});
    // Kinematic, so A hangs fixed in the air and B's pull cannot move it.
    a->AddComponent<Rigidbody>()->SetIsKinematic(true);
    GameObject* b = GameObject::Create("B");
    b->GetTransform().SetPosition({130, 460, 0});
    b->AddComponent<SphereCollider>()->SetRadius(5);
    // Damped, so that the swing settles within the test.
    b->AddComponent<Rigidbody>()->SetDrag(5);

    complex->JoinBodies(&a->GetTransform(), &b->GetTransform());
    auto* joint = a->GetComponent<ConfigurableJoint>();
    ASSERT_NE(joint, nullptr);
    EXPECT_FLOAT_EQ(joint->LinearLimit(), 50);
    EXPECT_EQ(joint->LinearMotion(), JointMotion::Limited);
    EXPECT_EQ(joint->AngularMotion(), JointMotion::Free);
    EXPECT_FALSE(joint->EnableCollision());
    EXPECT_EQ(joint->ConnectedBody(), b->GetComponent<Rigidbody>());
    // Tying the string must not shift the parts; the length comes from where they already are.
    EXPECT_EQ(b->GetTransform().Position(), (Vector3{130, 460, 0}));

    // It holds B like a string: it swings down under A and no farther than its length.
    Steps(150);
    const Vector3 pa = a->GetTransform().Position(), pb = b->GetTransform().Position();
    // After three seconds B has swung from the side to straight below A: x close to 100, at the
    // full 50 of the string.
    EXPECT_NEAR(Vector3::Distance(pa, pb), 50, 2);
    EXPECT_NEAR(pb.x, 100, 5);

    // A missing part is logged and ties nothing.
    LogCapture log;
    complex->JoinBodies(&a->GetTransform(), nullptr);
    // Still the one joint from the first call, so the failed call left nothing half made on A.
    EXPECT_EQ(a->GetComponents<ConfigurableJoint>().size(), 1u);
    EXPECT_FALSE(log.Lines().empty());
}

// ---- Mass sharing and bursts ---------------------------------------------------------------------------

TEST_F(Formation, TheBalloonsThatRemainShareTheWholeBalloonMass) {
    GameObject* root = Make(5);  // four small balloons of 12.5
    auto* complex = root->GetComponent<BaseComplex>();
    // The total of 50 stays fixed as balloons burst and is divided among those left: 50 / 3 =
    // 16.67 after the first burst, 50 / 2 = 25 after the second.
    ASSERT_FLOAT_EQ(complex->combinedBalloonMass, 50);
    std::vector<Balloon*> balloons = DirectBalloons(root);
    ASSERT_EQ(balloons.size(), 4u);

    balloons[0]->DestroyBalloon();
    EXPECT_EQ(complex->BalloonCount(), 3);
    for (int i = 1; i < 4; ++i) {
        EXPECT_NEAR(Body(balloons[i])->Mass(), 16.67, 0.005);
        // The knot under a balloon gets a tenth of that balloon's share, so 16.67 gives 1.667.
        EXPECT_NEAR(balloons[i]->ballJoint->Mass(), 1.667, 0.0005);
    }
    // The knot let go weighs 1, hangs under the formation now, and the sharing leaves it alone.
    GameObject* knot = root->GetComponent<NormalFourBalloons>()->JBalloon1.Get();
    ASSERT_NE(knot, nullptr);
    EXPECT_FLOAT_EQ(knot->GetComponent<Rigidbody>()->Mass(), 1);
    EXPECT_EQ(knot->GetTransform().Parent(), &root->GetTransform());

    balloons[1]->DestroyBalloon();
    EXPECT_NEAR(Body(balloons[2])->Mass(), 25, 1e-4);
    // Checked again because the second burst shares the mass anew, and the loose knot must be left
    // out of that too.
    EXPECT_FLOAT_EQ(knot->GetComponent<Rigidbody>()->Mass(), 1);
}

TEST_F(Formation, ABalloonNotInTheSetOrReportedTwiceChangesNothing) {
    GameObject* root = Make(1);
    auto* complex = root->GetComponent<BaseComplex>();
    std::vector<Balloon*> balloons = DirectBalloons(root);
    // A real balloon that does not belong to this formation, so the set has to turn it down by
    // identity and not because it is null.
    GameObject* stray = Instantiate(Resources::Load("Enemies/Balloon"), {0, 0, 0}, {});
    auto* strayBalloon = stray->GetComponent<Balloon>();

    complex->DestroyABalloon(strayBalloon);
    complex->DestroyABalloon(nullptr);
    EXPECT_EQ(complex->BalloonCount(), 2);
    EXPECT_FLOAT_EQ(Body(balloons[0])->Mass(), 12.5f);

    // Reports the loss without bursting the balloon. The remaining one now carries both shares, 2
    // * 12.5 = 25.
    complex->DestroyABalloon(balloons[0]);
    EXPECT_FLOAT_EQ(Body(balloons[1])->Mass(), 25);
    // An odd mass as a marker: if the second report shared the mass again, it would overwrite the
    // 7 with 25.
    Body(balloons[1])->SetMass(7);
    complex->DestroyABalloon(balloons[0]);
    EXPECT_EQ(complex->BalloonCount(), 1);
    EXPECT_FLOAT_EQ(Body(balloons[1])->Mass(), 7);
}

TEST_F(Formation, TheLastBurstMovesTheFormationBackToZMinus40) {
    GameObject* root = Make(1);
    std::vector<Balloon*> balloons = DirectBalloons(root);
    balloons[0]->DestroyBalloon();
    // With one balloon left the formation keeps the depth it was made at; only the burst that
    // empties the set moves it.
    EXPECT_FLOAT_EQ(root->GetTransform().Position().z, -1);
    balloons[1]->DestroyBalloon();
    EXPECT_EQ(root->GetComponent<BaseComplex>()->BalloonCount(), 0);
    EXPECT_FLOAT_EQ(root->GetTransform().Position().z, BaseComplex::kSpentDepth);
}

TEST_F(Formation, ABossFormationLogsEachBurst) {
    GameObject* root = Make(1);
    auto* complex = root->GetComponent<BaseComplex>();
    std::vector<Balloon*> balloons = DirectBalloons(root);
    LogCapture log;
    balloons[0]->DestroyBalloon();
    // The same kind of burst on an ordinary formation must leave the log without this line. The
    // flag is set afterwards, so one formation shows both behaviours.
    EXPECT_FALSE(log.Contains(root->Name() + " balloon popped, balloons left: 1"));
    complex->isBossComplex = true;
    balloons[1]->DestroyBalloon();
    // The number logged is the count after the burst balloon has been taken out, so the last burst
    // reports 0.
    EXPECT_TRUE(log.Contains(root->Name() + " balloon popped, balloons left: 0"));
}

TEST_F(Formation, CalculateEssentialsCountsOnlyDirectBalloonsForHitPointsAndMass) {
    GameObject* root = Make(0);
    auto* complex = root->GetComponent<Basic>();
    // A balloon deeper down (a ship's, say) is in the set but not in the sums.
    GameObject* deep = Instantiate(Resources::Load("Enemies/Balloon"), &complex->JBigToPad->GetTransform());
    // A value that would stand out: with this balloon in the sum the total would be 11 and not 2.
    deep->GetComponent<Balloon>()->HP = 9;
    complex->CalculateEssentials();
    // The set takes in balloons at every depth, while the sums below it stop at the direct
    // children.
    EXPECT_EQ(complex->BalloonCount(), 2);
    EXPECT_EQ(complex->compexHP, 2);
    EXPECT_FLOAT_EQ(complex->combinedBalloonMass, 20);
    complex->AddPassengerPosition(3, 4);
    // The list was empty before, so adding a position is the only thing that fills it.
    ASSERT_EQ(complex->PassengerPositions.size(), 1u);
    EXPECT_EQ(complex->PassengerPositions[0], (Vector2{3, 4}));
}

// ---- Passengers -------------------------------------------------------------------------------------

TEST_F(Formation, PigsStandWeldedAbovetheirPlatformsAndBreakFreeOnlyUnderTheirBreakForce) {
    Spawner();
    // Number 8 is ThreePlatforms, one pig to each platform. The loop pairs pigs and platforms by
    // index, so it relies on the pigs being found in platform order.
    GameObject* root = Make(8);
    auto* c = root->GetComponent<ThreePlatforms>();
    std::vector<GameObject*> pigs = GameObject::FindGameObjectsWithTag("pig");
    ASSERT_EQ(pigs.size(), 3u);
    const Part* platforms[] = {&c->Platform1, &c->Platform2, &c->Platform3};
    for (int i = 0; i < 3; ++i) {
        const Vector3 p = (*platforms[i])->GetTransform().Position();
        GameObject* pig = pigs[static_cast<std::size_t>(i)];
        // The pig stands 74 above the middle of its platform and at depth 0, although the
        // formation itself is at -1.
        EXPECT_EQ(pig->GetTransform().Position(), (Vector3{p.x, p.y + 74, 0}));
        // With no parent, a pig outlives its formation. Tests that destroy a formation and go on
        // must destroy the pigs as well.
        EXPECT_EQ(pig->GetTransform().Parent(), nullptr);
        auto* weld = pig->GetComponent<FixedJoint>();
        ASSERT_NE(weld, nullptr);
        EXPECT_EQ(weld->ConnectedBody(), (*platforms[i])->GetComponent<Rigidbody>());
        EXPECT_FLOAT_EQ(weld->BreakForce(), c->breakForce);
    }
    // Climbing, with the jolt of the start, every pig stays on.
    Steps(120);
    for (GameObject* pig : pigs) EXPECT_NE(pig->GetComponent<FixedJoint>(), nullptr);
    // A weld weaker than the pig's own weight lets go: that pig alone is free (and now stands
    // on its platform as on any other body).
    pigs[2]->GetComponent<FixedJoint>()->SetBreakForce(500);
    Steps(30);
    // A joint that breaks is removed from its object, so a null here means that the weld has let
    // go.
    EXPECT_EQ(pigs[2]->GetComponent<FixedJoint>(), nullptr);
    EXPECT_NE(pigs[0]->GetComponent<FixedJoint>(), nullptr);
    EXPECT_NE(pigs[1]->GetComponent<FixedJoint>(), nullptr);
}

TEST_F(Formation, TheBasketsPigPassesThroughTheBasketCorners) {
    Spawner();
    GameObject* root = Make(2);
    auto* c = root->GetComponent<BigBallonWithBasket>();
    std::vector<GameObject*> pigs = GameObject::FindGameObjectsWithTag("pig");
    ASSERT_EQ(pigs.size(), 1u);
    const Vector3 basket = c->Basket->GetTransform().Position();
    // In the basket the pig sits 50 above the middle, lower than the 74 used on platforms.
    EXPECT_EQ(pigs[0]->GetTransform().Position(), (Vector3{basket.x, basket.y + 50, 0}));
    auto* pigCollider = pigs[0]->GetComponent<Collider>();
    // The pig must not collide with either corner, or they would push against it while it is
    // welded in place.
    EXPECT_TRUE(Physics::GetIgnoreCollision(*pigCollider, *c->JBasketLeft->GetComponent<Collider>()));
    EXPECT_TRUE(Physics::GetIgnoreCollision(*pigCollider, *c->JBasketRight->GetComponent<Collider>()));
}

class PracticeFormation : public Formation, public ::testing::WithParamInterface<PlayState> {};

// Number 6 would normally carry two pigs. Its three balloons and five strings must be as in play,
// so the practice state removes the passengers and nothing else.
TEST_P(PracticeFormation, CarriesNoPigsButItsStringsAndBalloons) {
    Spawner(GetParam());
    GameObject* root = Make(6);
    EXPECT_TRUE(GameObject::FindGameObjectsWithTag("pig").empty());
    EXPECT_EQ(root->GetComponent<BaseComplex>()->BalloonCount(), 3);
    EXPECT_EQ(root->GetComponentsInChildren<ConfigurableJoint>().size(), 5u);
}

INSTANTIATE_TEST_SUITE_P(States, PracticeFormation,
                         ::testing::Values(PlayState::PRACTICE_GUN, PlayState::PRACTICE_FLUFFY));

TEST_F(Formation, WithoutAPigTemplateAFormationIsBuiltEmptyHandedWithALogLine) {
    Spawner();
    // Replaces the registered pig with one that cannot be made, so loading it yields no template.
    Resources::Register("Enemies/Pig", [] { return static_cast<GameObject*>(nullptr); });
    LogCapture log;
    GameObject* root = Make(0);
    auto* complex = root->GetComponent<BaseComplex>();
    // Clears what the formation may already hold, so that the direct call below meets a missing
    // pig as well.
    complex->pig = nullptr;
    EXPECT_EQ(complex->CreatePassenger(0, 0), nullptr);
    EXPECT_FALSE(log.Lines().empty());
    EXPECT_EQ(complex->BalloonCount(), 1);
}

// ---- In flight ----------------------------------------------------------------------------------------

TEST_F(Formation, ARisingFormationHangsTogetherAndCrossesTheViewInSixToNineSeconds) {
    // A day script has to exist, since balloons climb only under one, and its multiplier enters
    // the speed measured below.
    Spawn* spawn = Spawner();
    // At the balloons' own pace: the first days' gentler pace is theirs, not the formations'.
    spawn->DayDefaults[0].speedMultiplier = 1;
    // The day's speed factor is divided out of the measured rate, so the limits hold for the
    // balloons' own pace whatever the spawner multiplies it by.
    const float factor = spawn->GetSpeedMultiplier() * spawn->masterSpeedMultiplier;
    // Three plain formations and two swift ones, from the lightest kind to the one with three
    // platforms.
    for (int number : {0, 5, 8, 18, 26}) {
        GameObject* root = Make(number, {1000, -150, -1});
        // The lowest platform (or basket) carries the load: it must climb with the balloons.
        GameObject* load = nullptr;
        // Picks the platform with the smallest y among the direct children, which hangs at the end
        // of the longest chain of strings and so is the last to follow the balloons.
        for (Transform* t : root->GetTransform().Children())
            if (t->GetGameObject().CompareTag("platform") &&
                (!load || t->Position().y < load->GetTransform().Position().y))
                load = &t->GetGameObject();
        ASSERT_NE(load, nullptr);
        // Past the jolt of the start, the whole load climbs at the balloons' pace.
        Steps(150);
        const float before = load->GetTransform().Position().y;
        Steps(100);
        // A hundred steps are two seconds, hence the division by 2. The limits of 6 and 9 seconds
        // over 1536 units allow rates between 256 and about 171 units a second; a rate of 200
        // gives 7.68 seconds.
        const float rate = (load->GetTransform().Position().y - before) / 2 / factor;
        const float seconds = 1536 / rate;
        EXPECT_GT(seconds, 6) << number;
        EXPECT_LT(seconds, 9) << number;
        // Nothing has torn: every string is within its length (and a little slop).
        for (ConfigurableJoint* j : root->GetComponentsInChildren<ConfigurableJoint>()) {
            const float d =
                Vector3::Distance(j->GetTransform().Position(), j->ConnectedBody()->GetTransform().Position());
            EXPECT_LT(d, j->LinearLimit() + 8) << number << " " << j->Name();
        }
        Destroy(root);
        // The pigs are not children of the root and would otherwise stay in the way of the next
        // formation, as would objects that are destroyed but not yet flushed.
        for (GameObject* pig : GameObject::FindGameObjectsWithTag("pig")) Destroy(pig);
        World::Get().FlushDestroyed();
    }
}

// Losing the balloon on one side leaves the platform hanging by the other, so it must swing round
// while the remaining string holds.
TEST_F(Formation, APlatformTipsWhenASideBalloonBursts) {
    Spawner();
    GameObject* root = Make(1);
    auto* c = root->GetComponent<OnePlatform>();
    Steps(30);
    // Euler angles may be reported just under 360; the remainder turns 359 into -1, so a slight
    // lean to either side counts as small.
    EXPECT_NEAR(std::remainder(c->Platform->GetTransform().EulerAngles().z, 360.0f), 0, 3);
    DirectBalloons(root)[0]->DestroyBalloon();
    Steps(50);
    // The direction of the tilt depends on which balloon is the first child, so only its size is
    // checked.
    EXPECT_GT(std::fabs(std::remainder(c->Platform->GetTransform().EulerAngles().z, 360.0f)), 30);
    // It still hangs from the other balloon.
    const float platformY = c->Platform->GetTransform().Position().y;
    // The burst balloon has left the child list by now, so index 0 is the survivor.
    const float balloonY = DirectBalloons(root)[0]->GetTransform().Position().y;
    // A platform whose string had torn would fall ever farther behind the climbing balloon, well
    // past this distance.
    EXPECT_LT(balloonY - platformY, 400);
}

// ---- Content ----------------------------------------------------------------------------------------

TEST_F(Formation, TheShippedContentReadsWithoutAFault) {
    LogCapture log;
    const FormationSettings s = FormationSettings::Load(GamePaths::Content("formations.json"));
    // Every logged line becomes a failure that shows its own text, so a fault in the content file
    // can be found from the test output.
    for (const LogLine& line : log.Lines()) ADD_FAILURE() << line.text;
    EXPECT_EQ(s.variants[0].small.templatePath, "Enemies/Balloon");
    EXPECT_EQ(s.variants[1].small.HP, 2);
    EXPECT_EQ(s.variants[1].big.HP, 3);
}

TEST_F(Formation, BadContentValuesAreLoggedAndKeepTheirDefaults) {
    const FormationSettings d = FormationSettings::Defaults();
    LogCapture log;
    const FormationSettings s = FormationSettings::Parse(R"({"variants": {
        "plain": {"climbSpeed": 50, "breakForce": "strong", "small": {"HP": 0, "mass": 3, "template": 7},
                  "stringLength": 200},
        "gold": {},
        "tough": 4}})",
                                                         "test");
    // A value that is out of range or of the wrong type falls back alone. The mass of 3 and the
    // string length of 200 stand beside bad values and are still taken.
    EXPECT_FLOAT_EQ(s.variants[0].climbSpeed, d.variants[0].climbSpeed);
    EXPECT_FLOAT_EQ(s.variants[0].breakForce, d.variants[0].breakForce);
    EXPECT_EQ(s.variants[0].small.HP, d.variants[0].small.HP);
    EXPECT_EQ(s.variants[0].small.templatePath, d.variants[0].small.templatePath);
    EXPECT_FLOAT_EQ(s.variants[0].small.mass, 3);
    EXPECT_FLOAT_EQ(s.variants[0].stringLength, 200);
    EXPECT_FLOAT_EQ(s.variants[1].climbSpeed, d.variants[1].climbSpeed);
    // One line for each fault: the climb speed, the break force, the hit points, the template, the
    // unknown variant "gold", and "tough" not being an object.
    EXPECT_EQ(log.Lines().size(), 6u);

    // Text that is not JSON at all gives the defaults for each variant and does not throw.
    LogCapture broken;
    const FormationSettings n = FormationSettings::Parse("not json", "test");
    EXPECT_FLOAT_EQ(n.variants[2].climbSpeed, d.variants[2].climbSpeed);
    ASSERT_EQ(broken.Lines().size(), 2u) << "where the syntax breaks, then the fallback";
    // rfind with position 0 tests whether the line starts with this text. The error is at column 2
    // because after the n the parser expects null and meets an o.
    EXPECT_EQ(broken.Lines()[0].text.rfind("test:1:2: JSON syntax error: ", 0), 0u) << broken.Lines()[0].text;
}

// ---- Shields ----------------------------------------------------------------------------------------

class ShieldTest : public hamfall::testing::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Audio::OpenSilent();
        World::BuildScope scope;
        auto* audio = GameObject::Create("GameAudioManager")->AddComponent<GameAudioManager>();
        // The ids are the shield's own sound id with _DESTROY added, the form in which a breaking
        // shield asks for its sound.
        for (const char* id : {"SHIELD_METAL_DESTROY", "SHIELD_WOOD_DESTROY"}) {
            auto clip = std::make_shared<const AudioClip>(id, 0.5, [] { return AudioClip::Samples{}; });
            audio->soundClips.push_back({id, std::move(clip), AudioGroup::SFX});
        }
        Resources::Register("Particles/TestSplinters", [] {
            GameObject* o = GameObject::Create("Splinters");
            return o;
        });
        RegisterFormationTemplates();
    }
    // The pool is emptied before the world is torn down, so it does not carry effects from one
    // test into the next.
    void TearDown() override {
        ParticlePool::Reset();
        Audio::OpenSilent();
        WorldTest::TearDown();
    }
    // A sound that is playing shows up as an object named after its clip, so counting the live
    // ones tells how many times it was started.
    static int Playing(const std::string& id) {
        int n = 0;
        for (const auto& o : World::Get().Objects())
            if (o->Name() == "CLIP: " + id && !o->IsDestroyed()) ++n;
        return n;
    }
};

TEST_F(ShieldTest, FiveHitPointsMakeAMetalShieldAnyOtherAWoodenOne) {
    struct Case {
        int hp;
        const char* sound;
    };
    for (const Case& c :
         {Case{5, "SHIELD_METAL"}, Case{1, "SHIELD_WOOD"}, Case{4, "SHIELD_WOOD"}, Case{6, "SHIELD_WOOD"}}) {
        auto* s = GameObject::Create("Shield")->AddComponent<Shield>();
        // Set before the first step, because the shield has chosen its sound by the end of that
        // step.
        s->HP = c.hp;
        Steps(1);
        EXPECT_EQ(s->soundId, c.sound) << c.hp;
    }
    GameObject* metal = Instantiate(Resources::Load("Enemies/ShieldMetal"));
    GameObject* wood = Instantiate(Resources::Load("Enemies/ShieldWood"));
    Steps(1);
    EXPECT_EQ(metal->Tag(), "shield");
    EXPECT_EQ(metal->GetComponent<Shield>()->soundId, "SHIELD_METAL");
    EXPECT_EQ(wood->GetComponent<Shield>()->soundId, "SHIELD_WOOD");
    EXPECT_TRUE(metal->GetComponent<Rigidbody>()->IsKinematic());
}

TEST_F(ShieldTest, ABrokenShieldSoundsFallsLooseLeavesItsEffectAndGoes) {
    GameObject* o = Instantiate(Resources::Load("Enemies/ShieldMetal"), {300, 400, 0}, {});
    auto* shield = o->GetComponent<Shield>();
    // The test effect replaces the shield's own, so that the pool can be asked for it by a known
    // path.
    shield->particle = Resources::Load("Particles/TestSplinters");
    Steps(1);
    Rigidbody* body = o->GetComponent<Rigidbody>();
    shield->DestroyShield();
    EXPECT_EQ(Playing("SHIELD_METAL_DESTROY"), 1);
    // The body lives on until the end of the frame.
    EXPECT_FALSE(body->IsKinematic());
    // The effect comes from the pool and is separate from the shield, so it is still there once
    // the shield has been removed.
    EXPECT_EQ(ParticlePool::InUse("Particles/TestSplinters"), 1);
    EXPECT_TRUE(o->IsDestroyed());
    World::Get().FlushDestroyed();
    GameObject* effect = GameObject::Find("TestSplinters(Clone)");
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->GetTransform().Position(), (Vector3{300, 400, 0}));
    EXPECT_TRUE(GameObject::FindGameObjectsWithTag("shield").empty());

    // A wooden one broken before its first frame still knows its sound.
    GameObject* wood = Instantiate(Resources::Load("Enemies/ShieldWood"));
    // No step has run for this one, so the sound cannot depend on the first update having chosen
    // it.
    wood->GetComponent<Shield>()->DestroyShield();
    EXPECT_EQ(Playing("SHIELD_WOOD_DESTROY"), 1);
}

// Puts the kinds with the widest reach at both ends of the range, where the side springs push
// hardest, and follows them through eight seconds of climbing.
TEST_F(Formation, AtTheEdgesOfTheEntryRangeTheSideSpringsDoNotTearAFormation) {
    Spawner();
    // The day script sends formations from x 300 to 1400; the widest reach past the springs.
    for (float x : {300.f, 1400.f}) {
        // The last three kinds in the plain variant and the same three in the swift one, since 24
        // % 9 = 6.
        for (int n : {6, 7, 8, 24, 25, 26}) {
            GameObject* root = Make(n, {x, -150, -1});
            float worst = 0;
            // Stepped one at a time with the worst stretch kept, because a short jerk would be
            // missed by looking only at the end.
            for (int i = 0; i < 400; ++i) {
                Steps(1);
                for (ConfigurableJoint* j : root->GetComponentsInChildren<ConfigurableJoint>()) {
                    const Vector3 b = j->ConnectedBody()->GetTransform().Position();
                    // Measures how far a joint is beyond its length. A slack string gives a
                    // negative number, which the starting value of 0 covers.
                    worst = std::max(worst, Vector3::Distance(j->GetTransform().Position(), b) - j->LinearLimit());
                }
            }
            // The same slop of 8 that the climb test allows, here as a peak over the whole run and
            // not at a single moment.
            EXPECT_LT(worst, 8) << "x " << x << " formation " << n;
            for (GameObject* pig : GameObject::FindGameObjectsWithTag("pig"))
                EXPECT_NE(pig->GetComponent<FixedJoint>(), nullptr) << "x " << x << " formation " << n;
            Destroy(root);
            // Cleared with the root, since a pig left over would be counted in the next
            // formation's weld check.
            for (GameObject* pig : GameObject::FindGameObjectsWithTag("pig")) Destroy(pig);
            World::Get().FlushDestroyed();
        }
    }
}
