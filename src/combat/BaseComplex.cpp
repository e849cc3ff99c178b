/*
 * Turns formations of balloons, knots and platforms into hanging physics assemblies and keeps
 * their combined balloon mass steady as balloons burst. On Awake a formation's SetUpParts ties
 * parts together with string joints, switches off collisions between chosen parts and, outside
 * practice, welds pigs onto the platforms. CalculateEssentials then records the balloons, their HP
 * and their total mass, and DestroyABalloon later spreads that mass over the balloons that remain.
 * The kinds at the end differ mainly in which parts they join.
 */
#include "combat/BaseComplex.h"

#include "combat/Balloon.h"
#include "combat/CombatTags.h"
#include "engine/Collider.h"
#include "engine/ConfigurableJoint.h"
#include "engine/Fields.h"
#include "engine/FixedJoint.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Resources.h"
#include "engine/Rigidbody.h"
#include "game/GameManager.h"
#include "game/Spawn.h"

#include <algorithm>
#include <cmath>

namespace hamfall {

namespace {

// The colliders that move with `o`'s body: on `o` and below it, but not those of children that
// are bodies of their own (a balloon's rope end, a pig's treasure once it falls).
void BodyColliders(engine::GameObject& o, const engine::Rigidbody* body, std::vector<engine::Collider*>& out) {
    for (engine::Collider* c : o.GetComponents<engine::Collider>()) out.push_back(c);
    // Skipping a child with another body leaves out its whole subtree as well. If no body was
    // found for the start object, body is null and any child that has one is skipped.
    for (engine::Transform* child : o.GetTransform().Children()) {
        engine::GameObject& g = child->GetGameObject();
        if (engine::Rigidbody* own = g.GetComponent<engine::Rigidbody>(); own && own != body) continue;
        BodyColliders(g, body, out);
    }
}

std::vector<engine::Collider*> BodyColliders(engine::GameObject& o) {
    std::vector<engine::Collider*> out;
    BodyColliders(o, engine::Rigidbody::Of(o), out);
    return out;
}

}  // namespace

// ---- Set-up -------------------------------------------------------------------------------------

void BaseComplex::Awake() {
    SetUpParts();
    CalculateEssentials();
}

// PAUSED serves as a value that is neither practice state: without a Spawn the answer is false,
// and pigs are added as outside practice.
bool BaseComplex::InPractice() {
    PlayState state = PlayState::PAUSED;
    if (Spawn* spawn = Spawn::GetInstance()) state = spawn->currentPlayState;
    return state == PlayState::PRACTICE_GUN || state == PlayState::PRACTICE_FLUFFY;
}

// Zero stands both for no formation and for an object without a BaseComplex. Otherwise the HP is
// summed at the call, not read from compexHP, which keeps the value of the last
// CalculateEssentials.
int BaseComplex::ComplexHPOf(engine::GameObject* formation) {
    if (!formation) return 0;
    const BaseComplex* complex = formation->GetComponent<BaseComplex>();
    return complex ? complex->GetComplexHP() : 0;
}

// The joint component goes onto A, and B's body is its connected end. Both failure checks come
// before B is moved, so an early return cannot leave B out of place.
void BaseComplex::JoinBodies(engine::Transform* bodyA, engine::Transform* bodyB) {
    if (!bodyA || !bodyB) {
        engine::Log::Warning("JoinBodies on " + Name() + ": a part is missing, no string made");
        return;
    }
    engine::Rigidbody* connected = engine::Rigidbody::Of(bodyB->GetGameObject());
    if (!connected) {
        engine::Log::Warning("JoinBodies on " + Name() + ": " + bodyB->GetGameObject().Name() +
                             " has no body, no string made");
        return;
    }
    const engine::Vector3 a = bodyA->Position();
    const engine::Vector3 b = bodyB->Position();
    // Connected while B lies on A, the connected anchor is B's own origin: the string runs from
    // A's origin to B's and is as long as they were apart.
    bodyB->SetPosition(a);
    auto* joint = bodyA->GetGameObject().AddComponent<engine::ConfigurableJoint>();
    joint->SetEnableCollision(false);
    joint->SetLinearMotion(engine::JointMotion::Limited);
    joint->SetAngularMotion(engine::JointMotion::Free);
    joint->SetConnectedBody(connected);
    // The simulation is planar: the length in the x–y plane is the string's real one.
    joint->SetLinearLimit(std::hypot(b.x - a.x, b.y - a.y));
    // A at (0, 0) and B at (30, -40) give a string of 50, whatever their depths. B must be back in
    // place before the next Join, since a hub such as JBigToPad is measured again from there.
    bodyB->SetPosition(b);
}

// Covers each pairing of the two bodies' colliders: two on one side and three on the other make
// six calls. The lists are taken now, so a collider added later is not covered. When one object
// lies below the other, the same collider can stand in both lists, hence the ca != cb check.
void BaseComplex::IgnorePair(engine::GameObject* a, engine::GameObject* b) {
    if (!a || !b) return;
    const std::vector<engine::Collider*> as = BodyColliders(*a);
    const std::vector<engine::Collider*> bs = BodyColliders(*b);
    for (engine::Collider* ca : as)
        for (engine::Collider* cb : bs)
            if (ca != cb) engine::Physics::IgnoreCollision(*ca, *cb);
}

engine::Transform* BaseComplex::CreatePassenger(float posX, float posY) {
    if (!pig) {
        engine::Log::Warning("Formation " + Name() + " has no pig template; no passenger");
        return nullptr;
    }
    engine::GameObject* passenger = engine::Instantiate(pig, {posX, posY, 0}, {0, 0, 0});
    return passenger ? &passenger->GetTransform() : nullptr;
}

// Places a pig `height` above the platform's origin and welds it to the platform's body; null
// means no pig was made. The body is checked before the pig is created, as otherwise an unattached
// pig would be left behind.
engine::Transform* BaseComplex::AddPassenger(engine::GameObject* platform, float height) {
    if (!platform || InPractice()) return nullptr;
    engine::Rigidbody* body = engine::Rigidbody::Of(*platform);
    if (!body) {
        engine::Log::Warning("Formation " + Name() + ": " + platform->Name() + " has no body to carry a pig");
        return nullptr;
    }
    const engine::Vector3 at = platform->GetTransform().Position();
    engine::Transform* passenger = CreatePassenger(at.x, at.y + height);
    if (!passenger) return nullptr;
    auto* weld = passenger->GetGameObject().AddComponent<engine::FixedJoint>();
    weld->SetConnectedBody(body);
    weld->SetBreakForce(breakForce);
    return passenger;
}

// Takes addresses so that the braces copy no handles. The pointers must not be null, but a handle
// may be empty: AddPassenger then returns without making a pig.
void BaseComplex::AddPassengers(std::initializer_list<const engine::Handle<engine::GameObject>*> platforms) {
    for (const auto* p : platforms) AddPassenger(p->Get());
}

// An empty handle becomes a null transform, which JoinBodies logs; Ignore passes over one
// silently. The order of arguments matters: the first part carries the joint, the second is the
// one moved and must have a body.
void BaseComplex::Join(const engine::Handle<engine::GameObject>& a, const engine::Handle<engine::GameObject>& b) {
    engine::GameObject* ga = a.Get();
    engine::GameObject* gb = b.Get();
    JoinBodies(ga ? &ga->GetTransform() : nullptr, gb ? &gb->GetTransform() : nullptr);
}

void BaseComplex::Ignore(const engine::Handle<engine::GameObject>& a, const engine::Handle<engine::GameObject>& b) {
    IgnorePair(a.Get(), b.Get());
}

// ---- The balloons -------------------------------------------------------------------------------

int BaseComplex::BalloonCount() const {
    return static_cast<int>(std::count_if(balloons.begin(), balloons.end(), [](const auto& h) { return h.Get(); }));
}

void BaseComplex::CalculateEssentials() {
    // Cleared first so that a repeated call rebuilds the list instead of adding each balloon
    // twice. The search covers the children's Balloon components, while the HP and mass sums look
    // only at direct children tagged as balloons.
    balloons.clear();
    for (Balloon* b : GetGameObject().GetComponentsInChildren<Balloon>(true)) balloons.emplace_back(b);
    compexHP = GetComplexHP();
    combinedBalloonMass = GetCombinedBalloonMass();
    engine::Log::Info("Essentials calculated for: " + GetGameObject().Name());
}

// A child needs both the balloon tag and a Balloon component to count, so knots and platforms add
// nothing.
int BaseComplex::GetComplexHP() const {
    int hp = 0;
    for (engine::Transform* child : GetTransform().Children()) {
        engine::GameObject& o = child->GetGameObject();
        if (!o.CompareTag(tags::kBalloon)) continue;
        if (const Balloon* b = o.GetComponent<Balloon>()) hp += b->HP;
    }
    return hp;
}

// Weighs the balloon bodies alone. Knots built by BuildBalloon are children of their balloon, one
// level deeper, so three balloons of 12.5 give 37.5 although each knot has a mass of its own.
float BaseComplex::GetCombinedBalloonMass() const {
    float mass = 0;
    for (engine::Transform* child : GetTransform().Children()) {
        engine::GameObject& o = child->GetGameObject();
        if (!o.CompareTag(tags::kBalloon)) continue;
        if (const engine::Rigidbody* rb = o.GetComponent<engine::Rigidbody>()) mass += rb->Mass();
    }
    return mass;
}

void BaseComplex::AddPassengerPosition(float x, float y) { PassengerPositions.push_back({x, y}); }

// A balloon that is null or no longer listed changes nothing, so a second report of the same one
// does not share out the mass again.
void BaseComplex::DestroyABalloon(Balloon* destroyedBalloon) {
    if (!destroyedBalloon) return;
    const engine::Handle<Balloon> gone(destroyedBalloon);
    auto it = std::find(balloons.begin(), balloons.end(), gone);
    if (it == balloons.end()) return;
    balloons.erase(it);
    // Balloons that went without a burst (cleared away) no longer count.
    std::erase_if(balloons, [](const auto& h) { return !h.Get(); });
    const int left = BalloonCount();
    if (left > 0) {
        // Each remaining balloon gets an equal part of the recorded total, whatever its own mass
        // was. Four balloons of 12.5 total 50; after one burst the other three weigh about 16.67
        // each, after a second the last two weigh 25. With none left the division is skipped.
        const float share = combinedBalloonMass / static_cast<float>(left);
        for (const auto& h : balloons) h->SetMass(share);
    }
    if (isBossComplex)
        engine::Log::Info(engine::Format("{0} balloon popped, balloons left: {1}", GetGameObject().Name(), left));
}

// ---- The dump -----------------------------------------------------------------------------------

void BaseComplex::ReportFields(engine::Fields& f) const {
    // The keys are literals, so renaming a member does not change the report. Without a pig
    // template the path is reported as empty.
    f("pig", pig ? pig->Path() : std::string())("IsActive", IsActive)("breakForce", breakForce)("compexHP", compexHP)(
        "isBossComplex", isBossComplex)("combinedBalloonMass", combinedBalloonMass)(
        "PassengerPositions", PassengerPositions)("balloons", balloons);
}

// ---- The kinds ----------------------------------------------------------------------------------

void Basic::SetUpParts() {
    // The balloon and both platform ends meet at JBigToPad, the second part in each call.
    // JoinBodies puts it back each time, so all three lengths are measured from one place.
    Join(JBalloon1, JBigToPad);
    Join(JPlatformLeft, JBigToPad);
    Join(JPlatformRight, JBigToPad);
    Ignore(JPlatformLeft, Platform);
    Ignore(JPlatformRight, Platform);
    AddPassengers({&Platform});
}

void Basic::ReportFields(engine::Fields& f) const {
    BaseComplex::ReportFields(f);
    f("Platform", Platform)("JBalloon1", JBalloon1)("JBigToPad", JBigToPad)("JPlatformLeft", JPlatformLeft)(
        "JPlatformRight", JPlatformRight);
}

void BigBallonWithBasket::SetUpParts() {
    Join(JBalloonLeft, JBasketLeft);
    Join(JBalloonRight, JBasketRight);
    // The pig stands in the basket, between its corners: those pairs go first.
    constexpr float kInBasket = 50;
    // In practice there is no passenger, and its collision pairs are skipped with it. Otherwise
    // the pig goes 50 above the basket's origin: a basket at height 300 gets it at 350.
    if (engine::Transform* passenger = AddPassenger(Basket.Get(), kInBasket)) {
        IgnorePair(&passenger->GetGameObject(), JBasketRight.Get());
        IgnorePair(&passenger->GetGameObject(), JBasketLeft.Get());
    }
    Ignore(JBasketLeft, Basket);
    Ignore(JBasketRight, Basket);
}

void BigBallonWithBasket::ReportFields(engine::Fields& f) const {
    BaseComplex::ReportFields(f);
    f("Balloon", Balloon)("Basket", Basket)("JBalloonLeft", JBalloonLeft)("JBalloonRight", JBalloonRight)(
        "JBasketLeft", JBasketLeft)("JBasketRight", JBasketRight);
}

void MultiballOne::SetUpParts() {
    // Three balloons share a hub on each side, and each hub holds one end of the platform. No
    // string links the two sides.
    Join(jBalloonLeft1, jMultiLeft);
    Join(jBalloonLeft2, jMultiLeft);
    Join(jBalloonLeft3, jMultiLeft);
    Join(jBalloonRight1, jMultiRight);
    Join(jBalloonRight2, jMultiRight);
    Join(jBalloonRight3, jMultiRight);
    Join(jMultiLeft, JPlatformLeft);
    Join(jMultiRight, JPlatformRight);
    Ignore(JPlatformLeft, Platform);
    Ignore(JPlatformRight, Platform);
    AddPassengers({&Platform});
}

void MultiballOne::ReportFields(engine::Fields& f) const {
    BaseComplex::ReportFields(f);
    f("Platform", Platform)("JPlatformLeft", JPlatformLeft)("JPlatformRight", JPlatformRight)(
        "jBalloonLeft1", jBalloonLeft1)("jBalloonLeft2", jBalloonLeft2)("jBalloonLeft3", jBalloonLeft3)(
        "jBalloonRight1", jBalloonRight1)("jBalloonRight2", jBalloonRight2)("jBalloonRight3", jBalloonRight3)(
        "jMultiLeft", jMultiLeft)("jMultiRight", jMultiRight);
}

void NormalFourBalloons::SetUpParts() {
    // Both platform ends hang from the shared hub, not from a balloon, so losing one balloon takes
    // away none of the strings at the platform.
    Join(JBalloon1, JBigToPad);
    Join(JBalloon2, JBigToPad);
    Join(JBalloon3, JBigToPad);
    Join(JBalloon4, JBigToPad);
    Join(JPlatformLeft, JBigToPad);
    Join(JPlatformRight, JBigToPad);
    Ignore(JPlatformLeft, Platform);
    Ignore(JPlatformRight, Platform);
    AddPassengers({&Platform});
}

void NormalFourBalloons::ReportFields(engine::Fields& f) const {
    BaseComplex::ReportFields(f);
    f("Platform", Platform)("JBalloon1", JBalloon1)("JBalloon2", JBalloon2)("JBalloon3", JBalloon3)(
        "JBalloon4", JBalloon4)("JBigToPad", JBigToPad)("JPlatformLeft", JPlatformLeft)("JPlatformRight",
                                                                                        JPlatformRight);
}

void NormalPlusBig::SetUpParts() {
    // The outer balloons hold the ends directly, and the middle one holds them through JBigToPad.
    // Each end thus has two strings, and the one to the hub does not depend on the balloon at its
    // side.
    Join(JBalloonLeft, JPlatformLeft);
    Join(JBalloonRight, JPlatformRight);
    Join(JBalloonMiddle, JBigToPad);
    Join(JPlatformLeft, JBigToPad);
    Join(JPlatformRight, JBigToPad);
    Ignore(JPlatformLeft, Platform);
    Ignore(JPlatformRight, Platform);
    AddPassengers({&Platform});
}

void NormalPlusBig::ReportFields(engine::Fields& f) const {
    BaseComplex::ReportFields(f);
    f("Platform", Platform)("JBalloonLeft", JBalloonLeft)("JBalloonRight", JBalloonRight)(
        "JBalloonMiddle", JBalloonMiddle)("JBigToPad", JBigToPad)("JPlatformLeft", JPlatformLeft)("JPlatformRight",
                                                                                                  JPlatformRight);
}

void OnePlatform::SetUpParts() {
    // One string per end and no hub between them, so neither balloon has a string to the other's
    // end.
    Join(JBalloonLeft, JPlatformLeft);
    Join(JBalloonRight, JPlatformRight);
    Ignore(JPlatformLeft, Platform);
    Ignore(JPlatformRight, Platform);
    AddPassengers({&Platform});
}

void OnePlatform::ReportFields(engine::Fields& f) const {
    BaseComplex::ReportFields(f);
    f("Platform", Platform)("JBalloonLeft", JBalloonLeft)("JBalloonRight", JBalloonRight)(
        "JPlatformLeft", JPlatformLeft)("JPlatformRight", JPlatformRight);
}

void TwoPlatforms::SetUpParts() {
    // The platforms are linked unevenly. JPlatform2Left takes two strings, from
    // JPlatform1Platform2 and from JPlatform1Left, while JPlatform2Right has only the string to
    // JBallRight.
    Join(JBallLeft, JPlatform1Left);
    Join(JBallMiddle, JPlatform1Right);
    Join(JPlatform1Platform2, JPlatform2Left);
    Join(JBallRight, JPlatform2Right);
    Join(JPlatform1Left, JPlatform2Left);
    Ignore(JPlatform1Left, Platform1);
    Ignore(JPlatform1Right, Platform1);
    Ignore(JPlatform2Left, Platform2);
    Ignore(JPlatform2Right, Platform2);
    Ignore(JPlatform1Right, JPlatform1Platform2);
    Ignore(JPlatform1Platform2, Platform1);
    AddPassengers({&Platform1, &Platform2});
}

void TwoPlatforms::ReportFields(engine::Fields& f) const {
    BaseComplex::ReportFields(f);
    f("Platform1", Platform1)("Platform2", Platform2)("JBallLeft", JBallLeft)("JBallMiddle", JBallMiddle)(
        "JBallRight", JBallRight)("JPlatform1Platform2", JPlatform1Platform2)("JPlatform1Left", JPlatform1Left)(
        "JPlatform1Right", JPlatform1Right)("JPlatform2Left", JPlatform2Left)("JPlatform2Right", JPlatform2Right)(
        "Platform1Pos", Platform1Pos)("Platform2Pos", Platform2Pos);
}

void TwoPlatforms2::SetUpParts() {
    // Both balloon strings end at Platform1's corners. Platform2's corners are tied only to the
    // two linking parts, which is why those parts need collision pairs of their own below.
    Join(JBallLeft, JPlatform1Left);
    Join(JBallRight, JPlatform1Right);
    Join(JPlatform1Platform2Left, JPlatform2Left);
    Join(JPlatform1Platform2Right, JPlatform2Right);
    Ignore(JPlatform1Left, Platform1);
    Ignore(JPlatform1Right, Platform1);
    Ignore(JPlatform2Left, Platform2);
    Ignore(JPlatform2Right, Platform2);
    Ignore(JPlatform1Platform2Left, JPlatform1Left);
    Ignore(JPlatform1Platform2Right, JPlatform1Right);
    Ignore(JPlatform1Platform2Left, Platform1);
    Ignore(JPlatform1Platform2Right, Platform1);
    AddPassengers({&Platform1, &Platform2});
}

void TwoPlatforms2::ReportFields(engine::Fields& f) const {
    BaseComplex::ReportFields(f);
    f("Platform1", Platform1)("Platform2", Platform2)("JBallLeft", JBallLeft)("JBallRight", JBallRight)(
        "JPlatform1Left", JPlatform1Left)("JPlatform1Right", JPlatform1Right)(
        "JPlatform1Platform2Left", JPlatform1Platform2Left)("JPlatform1Platform2Right", JPlatform1Platform2Right)(
        "JPlatform2Left", JPlatform2Left)("JPlatform2Right", JPlatform2Right)("Platform1Pos", Platform1Pos)(
        "Platform2Pos", Platform2Pos);
}

void ThreePlatforms::SetUpParts() {
    // Strings run in two columns, from platform 1 to 2 to 3 on the left and likewise on the right.
    // Platforms 1 and 2 have two balloon strings each and platform 3 has none, so its corners are
    // tied only to those of platform 2.
    Join(JBall1, JPlatform1Left);
    Join(JBall2, JPlatform1Right);
    Join(JBall3, JPlatform2Left);
    Join(JBall4, JPlatform2Right);
    Join(JPlatform1Left, JPlatform2Left);
    Join(JPlatform2Left, JPlatform3Left);
    Join(JPlatform1Right, JPlatform2Right);
    Join(JPlatform2Right, JPlatform3Right);
    Ignore(JPlatform1Left, Platform1);
    Ignore(JPlatform1Right, Platform1);
    Ignore(JPlatform2Left, Platform2);
    Ignore(JPlatform2Right, Platform2);
    Ignore(JPlatform3Left, Platform3);
    Ignore(JPlatform3Right, Platform3);
    AddPassengers({&Platform1, &Platform2, &Platform3});
}

void ThreePlatforms::ReportFields(engine::Fields& f) const {
    BaseComplex::ReportFields(f);
    f("Platform1", Platform1)("Platform2", Platform2)("Platform3", Platform3)("JBall1", JBall1)("JBall2", JBall2)(
        "JBall3", JBall3)("JBall4", JBall4)("JPlatform1Left", JPlatform1Left)("JPlatform1Right", JPlatform1Right)(
        "JPlatform2Left", JPlatform2Left)("JPlatform2Right", JPlatform2Right)("JPlatform3Left", JPlatform3Left)(
        "JPlatform3Right", JPlatform3Right);
}

}  // namespace hamfall
