/*
 * Runs the life of a ship boss: it strings the balloons and fills the deck with pigs on waking,
 * switches off collisions between overlapping parts at the start, and watches the height in each
 * fixed step until the ship escapes. The steps are fixed here, while the strings, part lists,
 * pyramid size and step order come from virtual methods, so a subclass changes its tables and
 * seldom the flow. The escape flag is the one state carried between steps.
 */
#include "combat/BigBoss2Ball.h"

#include "combat/CombatTags.h"
#include "engine/Fields.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "game/GameManager.h"

#include <cstdio>
#include <string>

namespace hamfall {

namespace {

constexpr float kPigSpacingX = 170;
constexpr float kPigSpacingY = 100;
// Half of kPigSpacingX, so a pig in an upper row stands midway between the two below it. Change
// the two together.
constexpr float kRowShift = 85;
constexpr float kPyramidLeft = 30;
constexpr float kPyramidBottom = 45;
constexpr int kWidestRow = 3;

// A position as the log has always shown it: one decimal per axis.
std::string PositionText(const engine::Vector3& p) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.1f, %.1f, %.1f)", p.x, p.y, p.z);
    return text;
}

}  // namespace

// With three rows at origin (0, 0) the bottom row lies at x -285, -115 and 55 with y -45, the next
// at x -200 and -30 with y 55, and the top pig at (-115, 155).
std::vector<engine::Vector2> BigBoss2Ball::PyramidPositions(int rows, float posX, float posY) {
    std::vector<engine::Vector2> out;
    if (rows < 2 || rows > kWidestRow) return out;
    // Each row stands on the gaps of the one below, half a pig further right.
    for (int i = 0; i < rows; ++i) {
        // The shift depends on the row count too: the bottom row moves left by 255 with three rows
        // but by 170 with two, so the same origin puts a two-row pyramid 85 further right.
        const float shift = kRowShift * static_cast<float>(rows) - kRowShift * static_cast<float>(i);
        for (int j = 0; j < kWidestRow - i; ++j) {
            out.push_back({posX - kPyramidLeft + kPigSpacingX * static_cast<float>(j) - shift,
                           posY - kPyramidBottom + kPigSpacingY * static_cast<float>(i)});
        }
    }
    return out;
}

void BigBoss2Ball::Awake() {
    if (EssentialsFirst()) {
        CalculateEssentials();
        SetUpParts();
    } else {
        SetUpParts();
        CalculateEssentials();
    }
}

// The strings are joined before the ship is looked up, so a missing ship costs only the pigs.
void BigBoss2Ball::SetUpParts() {
    JoinStrings();
    engine::GameObject* ship = Ship.Get();
    if (!ship) {
        engine::Log::Warning("Boss " + GetGameObject().Name() + " has no ship; no pigs aboard");
        return;
    }
    const engine::Vector3 at = ship->GetTransform().Position();
    const engine::Vector2 origin = PyramidOrigin();
    CreatePassenger(at.x + origin.x, at.y + origin.y);
}

void BigBoss2Ball::JoinStrings() {
    Join(jBigBalloon1, jPole1);
    Join(jBigBalloon2, jPole2);
}

engine::Transform* BigBoss2Ball::CreatePassenger(float posX, float posY) {
    engine::Transform* first = nullptr;
    for (const engine::Vector2& p : PyramidPositions(PyramidRows(), posX, posY)) {
        // The base class is named because a plain call would come back to this override and build
        // a pyramid for each pig.
        engine::Transform* pig = BaseComplex::CreatePassenger(p.x, p.y);
        if (!first) first = pig;
        // Without a template there is nothing to make and the base said so once.
        if (!pig) break;
    }
    return first;
}

std::vector<const Part*> BigBoss2Ball::BigBalloons() const { return {&BigBalloon1, &BigBalloon2}; }

std::vector<const Part*> BigBoss2Ball::BalloonJoints() const { return {&jBigBalloon1, &jBigBalloon2}; }

std::vector<const Part*> BigBoss2Ball::ShipPoints() const { return {&jPole1, &jPole2}; }

std::vector<const Part*> BigBoss2Ball::ShieldedBalloons() const { return {&BigBalloon2}; }

std::vector<const Part*> BigBoss2Ball::HullIgnores() const {
    return {&jPole1, &jPole2, &BigBalloon1, &BigBalloon2, &jBigBalloon1, &jBigBalloon2};
}

void BigBoss2Ball::Start() {
    const std::vector<const Part*> balloonsOfShip = BigBalloons();
    const std::vector<const Part*> joints = BalloonJoints();
    // Stops at the shorter list, so a balloon without a matching joint entry is left out.
    for (std::size_t i = 0; i < balloonsOfShip.size() && i < joints.size(); ++i) Ignore(*joints[i], *balloonsOfShip[i]);
    for (const Part* point : ShipPoints()) Ignore(*point, Ship);
    for (const Part* balloon : balloonsOfShip) Ignore(Ship, *balloon);

    // The shields shelter their balloons from arrows without pushing them about.
    const std::vector<const Part*> sheltered = ShieldedBalloons();
    // The search goes by tag and is not limited to this ship, so each shield found is paired with
    // this ship's sheltered balloons.
    for (engine::GameObject* shield : engine::GameObject::FindGameObjectsWithTag(tags::kShield))
        for (const Part* balloon : sheltered) IgnorePair(shield, balloon->Get());

    // Leaving here keeps the pairs made above; only the hull's own colliders go on touching the
    // parts.
    if (!HasHullStep()) return;
    engine::GameObject* ship = Ship.Get();
    engine::Transform* hull = ship ? ship->GetTransform().Find(kHullName) : nullptr;
    if (!hull) {
        engine::Log::Warning("Boss " + GetGameObject().Name() + " has no \"" + kHullName + "\" under its ship");
        return;
    }
    // The hull's colliders ride on the ship's body; each part brings its own body's colliders.
    for (const Part* part : HullIgnores()) IgnorePair(&hull->GetGameObject(), part->Get());
}

void BigBoss2Ball::FixedUpdate() {
    if (escaped) return;
    engine::GameObject* ship = Ship.Get();
    if (!ship) return;
    const engine::Vector3 local = ship->GetTransform().LocalPosition();
    // The limit itself does not count: at exactly 2000 the ship is still in play.
    if (local.y <= kEscapeHeight) return;
    // Several fixed steps may run before the unit is gone at the end of the frame.
    escaped = true;
    if (GameManager* gm = GameManager::GetInstance()) gm->StealAllTreasures();
    // Destroys the root of the unit, so balloons, rigging and pigs under it go with the ship, even
    // when there is no game manager to take the treasures.
    engine::Destroy(&GetTransform().Root()->GetGameObject());
    if (ReportsTheft())
        engine::Log::Info(engine::Format("Boss steals all treasure! Boss: {0}, LocalPosition: {1}",
                                         GetGameObject().Name(), PositionText(local)));
}

void BigBoss2Ball::ReportShipParts(engine::Fields& f) const {
    f("BigBalloon1", BigBalloon1)("BigBalloon2", BigBalloon2)("Ship", Ship)("jBigBalloon1", jBigBalloon1)(
        "jBigBalloon2", jBigBalloon2)("jPole1", jPole1)("jPole2", jPole2);
}

void BigBoss2Ball::ReportFields(engine::Fields& f) const {
    BaseComplex::ReportFields(f);
    ReportShipParts(f);
    f("escaped", escaped);
}

}  // namespace hamfall
