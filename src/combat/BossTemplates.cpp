/*
 * Builds the boss ships as templates from three sources joined by the kind's name: fixed geometry
 * in the plans, tunable values in the settings, and the component class that runs the fight. A
 * ship is put together from the hull outwards, with hull, rigging points, cluster knots, balloons
 * and shields entered in a map of parts by name. The component is added last and receives its
 * parts from that map. Tuning values are copied while a ship is built, so settings have to be in
 * place before its builder runs.
 */
#include "combat/BossTemplates.h"

#include "combat/Balloon.h"
#include "combat/BalloonTemplates.h"
#include "combat/BigBoss.h"
#include "combat/BigBoss2Ball.h"
#include "combat/BigBoss4Ball.h"
#include "combat/BigBoss6Ball.h"
#include "combat/BigBoss8Ball.h"
#include "combat/BigBossMaster.h"
#include "combat/Boss.h"
#include "combat/CenterOfMass.h"
#include "combat/CombatTags.h"
#include "combat/FinalBossTemplates.h"
#include "combat/Pig.h"
#include "combat/Stabilizer.h"
#include "combat/TwoBalloons.h"
#include "combat/Vrope.h"
#include "engine/BoxCollider.h"
#include "engine/FixedJoint.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/GamePaths.h"
#include "engine/JsonText.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Rigidbody.h"
#include "engine/SphereCollider.h"
#include "engine/Sprite.h"
#include "util/ContentFile.h"
#include "util/ContentReader.h"
#include "util/SceneBuilding.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <functional>
#include <optional>
#include <set>

namespace hamfall {

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using nlohmann::json;

constexpr const char* kFileName = "bosses.json";
constexpr const char* kCombatArt = "combat";
constexpr const char* kRopeSegmentPath = "Enemies/RopeSegment";
constexpr const char* kWoodShieldPath = "Enemies/ShieldWood";
constexpr const char* kMetalShieldPath = "Enemies/ShieldMetal";
// The size limit handed to LoadContent, 262144 bytes.
constexpr std::uintmax_t kMaxFileBytes = 256 * 1024;

// ---- The art and the layouts --------------------------------------------------------------------

// A hull drawing: its size and where, in the drawing's own frame (y down), the hull's sides,
// its rail and its keel are.
struct HullArt {
    const char* sprite;
    float width, height;
    float left, right;  // the hull's sides
    float rail, keel;   // its top and bottom edges
};

constexpr HullArt kSmallHull{"ship_small", 520, 220, 6, 458, 22, 214};
constexpr HullArt kBigHull{"ship_big", 760, 280, 6, 698, 22, 274};
constexpr HullArt kMasterHull{"ship_master", 900, 320, 6, 838, 44, 314};

// A pig's body reaches this far below its centre; the floor lies there under the bottom row.
constexpr float kPigFoot = 62;
// The bottom row of pigs shows its head over the rail.
constexpr float kRailOverFloor = 25;
// The walls stand outside the hull's sides by this thickness, so they take nothing from the
// floor's width.
constexpr float kHullWall = 20;
constexpr float kFloorThickness = 40;
// Deep enough that the pigs (z 0) stand on it wherever the unit is moved in depth (−40 once spent).
constexpr float kHullDepth = 200;
constexpr float kPointMass = 0.5f;
constexpr float kPointRadius = 10;
constexpr float kShieldDepth = -5;
// The gun stands low on the right: seen from the balloons it lies some 35 degrees below the
// horizon.
constexpr float kShieldTilt = -35;
// Roughly the cosine and sine of kShieldTilt, so it has a length of about 1 and can be multiplied
// by the balloon's radius. A changed tilt needs a new pair here.
constexpr Vector2 kShieldOut{0.82f, -0.57f};
constexpr float kShieldMass = 0.5f;

struct Point {
    const char* name;
    Vector2 at;       // relative to the unit's root (the ship sits at its origin)
    // Points are welded to the hull and need no tie. Clusters name the pole they hang on, which
    // must come from the plan's points because those are built first.
    const char* tie;  // the part its string goes to (clusters), or nullptr
};

struct BalloonSpot {
    // Counts from 1. It completes the names of the balloon and its knot, picks the colour, and is
    // the key by which shields are given.
    int number;
    Vector2 at;
    bool boss;  // the big boss drawing, else an ordinary big balloon in a colour
    // The point or cluster the drawn rope runs to; a balloon must have one. It decides the drawing
    // alone: the joint that bears the load is made by the component's JoinStrings, so a changed
    // tie needs the same change there.
    const char* tie;
};

// The fixed layout of one kind of ship. What a content file may tune is kept apart in BossTuning,
// so a file can change how a ship flies but not where its parts are.
struct ShipPlan {
    // This one string finds the plan, the settings entry and the component class, and also names
    // the root object, so it must be spelt the same in Plans, Defaults, AddKind and BossNames.
    const char* kind;
    const char* balloonName;  // "BigBalloon" or "Balloon"
    const char* jointName;    // "jBigBalloon" or "jBalloon"
    HullArt art;
    // The floor must suit where the component puts its pigs. Boss sets its single pig 100 above
    // the ship and a pig reaches 62 below its centre, which gives the floor of 38 in its plan.
    float deckX, floor;  // the deck's centre and the floor's top, relative to the ship
    std::vector<Point> points;
    std::vector<Point> clusters;
    std::vector<BalloonSpot> balloons;
    // The balloon numbers that may carry a shield. They match the sheltered balloons the component
    // classes list, whose shields are made to pass through them, so change both together.
    std::set<int> shieldable;
};

// The table is built on the first call and lives until the program ends, so the references and
// pointers taken from it stay valid. Part names are joined from the plan's prefix and the number,
// and must come out exactly as Assign spells them: "jBigBalloon" and 3 make "jBigBalloon3".
const std::vector<ShipPlan>& Plans() {
    static const std::vector<ShipPlan> plans = {
        {"TwoBalloons",
         "BigBalloon",
         "jBigBalloon",
         kSmallHull,
         -60,
         -52,
         {{"jPole1", {-210, 70}, nullptr}, {"jPole2", {90, 70}, nullptr}},
         {},
         {{1, {-250, 560}, true, "jPole1"}, {2, {130, 560}, true, "jPole2"}},
         {2}},
        {"BigBoss2Ball",
         "BigBalloon",
         "jBigBalloon",
         kBigHull,
         -30,
         -2,
         {{"jPole1", {-250, 120}, nullptr}, {"jPole2", {190, 120}, nullptr}},
         {},
         {{1, {-300, 620}, true, "jPole1"}, {2, {240, 620}, true, "jPole2"}},
         {2}},
        {"Boss",
         "Balloon",
         "jBalloon",
         kSmallHull,
         0,
         38,
         {{"jShip1", {-190, 120}, nullptr},
          {"jShip2", {-160, 120}, nullptr},
          {"jShip3", {160, 120}, nullptr},
          {"jShip4", {190, 120}, nullptr}},
         {},
         {{1, {-320, 560}, false, "jShip1"},
          {2, {-110, 620}, false, "jShip2"},
          {3, {110, 620}, false, "jShip3"},
          {4, {320, 560}, false, "jShip4"}},
         {}},
        {"BigBoss",
         "BigBalloon",
         "jBigBalloon",
         kBigHull,
         -60,
         -52,
         {{"jPole1", {-260, 70}, nullptr},
          {"jPole2", {140, 70}, nullptr},
          {"jShip1", {-390, 30}, nullptr},
          {"jShip2", {270, 30}, nullptr}},
         {},
         {{1, {-170, 660}, true, "jPole1"},
          {2, {90, 660}, true, "jPole2"},
          {3, {-390, 480}, true, "jShip1"},
          {4, {320, 480}, true, "jShip2"}},
         {2, 4}},
        {"BigBoss4Ball",
         "BigBalloon",
         "jBigBalloon",
         kBigHull,
         55,
         -2,
         {{"jPole1", {-145, 120}, nullptr},
          {"jPole2", {255, 120}, nullptr},
          {"jShip1", {-275, 80}, nullptr},
          {"jShip2", {385, 80}, nullptr}},
         {},
         {{1, {-90, 720}, true, "jPole1"},
          {2, {200, 720}, true, "jPole2"},
          {3, {-300, 540}, true, "jShip1"},
          {4, {440, 540}, true, "jShip2"}},
         {2, 4}},
        {"BigBoss6Ball",
         "BigBalloon",
         "jBigBalloon",
         kBigHull,
         -30,
         -2,
         {{"jPole1", {-230, 120}, nullptr},
          {"jPole2", {170, 120}, nullptr},
          {"jShip1", {-360, 80}, nullptr},
          {"jShip2", {300, 80}, nullptr}},
         {},
         {{1, {-330, 640}, false, "jPole1"},
          {2, {-150, 700}, false, "jPole1"},
          {3, {90, 700}, false, "jPole2"},
          {4, {270, 640}, false, "jPole2"},
          {5, {-420, 470}, true, "jShip1"},
          {6, {420, 470}, true, "jShip2"}},
         {3, 4, 6}},
        {"BigBoss8Ball",
         "BigBalloon",
         "jBigBalloon",
         kMasterHull,
         55,
         -2,
         {{"jPole1", {-165, 120}, nullptr},
          {"jPole2", {275, 120}, nullptr},
          {"jShip1", {-330, 80}, nullptr},
          {"jShip2", {440, 80}, nullptr}},
         {{"jClusterLeft", {-165, 360}, "jPole1"}, {"jClusterRight", {275, 360}, "jPole2"}},
         {{1, {-320, 700}, false, "jClusterLeft"},
          {2, {-165, 760}, false, "jClusterLeft"},
          {3, {-10, 700}, false, "jClusterLeft"},
          {4, {120, 700}, false, "jClusterRight"},
          {5, {275, 760}, false, "jClusterRight"},
          {6, {430, 700}, false, "jClusterRight"},
          {7, {-430, 480}, true, "jShip1"},
          {8, {540, 480}, true, "jShip2"}},
         {4, 5, 6, 8}},
        {"BigBossMaster",
         "BigBalloon",
         "jBigBalloon",
         kMasterHull,
         -30,
         -2,
         {{"jPole1", {-250, 120}, nullptr},
          {"jPole2", {190, 120}, nullptr},
          {"jShip1", {-420, 80}, nullptr},
          {"jShip2", {360, 80}, nullptr}},
         {{"jClusterLeft", {-250, 360}, "jPole1"}, {"jClusterRight", {190, 360}, "jPole2"}},
         {{1, {-405, 700}, false, "jClusterLeft"},
          {2, {-250, 760}, false, "jClusterLeft"},
          {3, {-95, 700}, false, "jClusterLeft"},
          {4, {35, 700}, false, "jClusterRight"},
          {5, {190, 760}, false, "jClusterRight"},
          {6, {345, 700}, false, "jClusterRight"},
          {7, {-440, 480}, true, "jShip1"},
          {8, {500, 480}, true, "jShip2"}},
         {4, 5, 6, 8}},
    };
    return plans;
}

// The match is exact and sensitive to case; an unknown kind gives nullptr, which both callers test
// before going on.
const ShipPlan* PlanOf(std::string_view kind) {
    for (const ShipPlan& p : Plans())
        if (kind == p.kind) return &p;
    return nullptr;
}

// ---- The values ---------------------------------------------------------------------------------

BossSettings Defaults() {
    // Every kind in Plans has an entry here, and each shield sits on a balloon that its plan lists
    // as shieldable. Content is read over these values, so they are also what a ship keeps when
    // the file does not mention it.
    BossSettings s;
    s.ships["TwoBalloons"] = {3, 170, 40, 40, 0.2f, {{2, "wood"}}};
    s.ships["BigBoss2Ball"] = {4, 165, 40, 60, 0.2f, {{2, "wood"}}};
    s.ships["Boss"] = {3, 155, 20, 40, 0.2f, {}};
    s.ships["BigBoss"] = {4, 145, 40, 60, 0.2f, {{2, "wood"}, {4, "wood"}}};
    s.ships["BigBoss4Ball"] = {5, 140, 40, 60, 0.2f, {{2, "wood"}, {4, "metal"}}};
    s.ships["BigBoss6Ball"] = {5, 135, 30, 70, 0.2f, {{3, "wood"}, {4, "metal"}, {6, "wood"}}};
    s.ships["BigBoss8Ball"] = {5, 128, 25, 80, 0.2f, {{4, "wood"}, {5, "metal"}, {6, "wood"}, {8, "metal"}}};
    s.ships["BigBossMaster"] = {6, 125, 25, 90, 0.2f, {{4, "metal"}, {5, "metal"}, {6, "metal"}, {8, "metal"}}};
    return s;
}

// Reads a content document over settings that already hold the defaults. A section that is absent
// or has the wrong shape is left as it was, and a bad list entry is reported and passed over
// without stopping the rest.
class Reader : public ContentReader {
public:
    explicit Reader(std::string source) : ContentReader("Boss content", std::move(source)) {}

    void ReadHull(const json& doc, BossSettings& s) const {
        if (!doc.contains("hull")) return;
        const json& hull = doc["hull"];
        if (!hull.is_object()) {
            Fault("hull", "is not an object");
            return;
        }
        Float(hull, "angularDrag", "hull", 0, 1000, s.hullAngularDrag);
        Float(hull, "horizontalDampening", "hull", 0, 50, s.hullDampening);
    }

    // A valid list replaces the ship's shields as a whole and is not merged with them.
    // BigBoss4Ball starts with shields on 2 and 4; a list naming just balloon 2 leaves 4 bare, and
    // an empty list removes both. Without a list the defaults stay.
    void ReadShields(const json& e, const std::string& where, const ShipPlan& plan, BossTuning& t) const {
        if (!e.contains("shields")) return;
        const json& list = e["shields"];
        if (!list.is_array()) {
            Fault(where + ".shields", "is not a list");
            return;
        }
        std::map<int, std::string> shields;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const json& s = list[i];
            const std::string at = engine::Format("{0}.shields[{1}]", where, i);
            int number = 0;
            // A number past an int would wrap round to another balloon (4294967297 to 1).
            if (!s.is_object() || !s.contains("balloon") || !s["balloon"].is_number_integer() ||
                s["balloon"].get<double>() < 0 || s["balloon"].get<double>() > 1000) {
                Fault(at, "needs a \"balloon\" number");
                continue;
            }
            // The range test above, made on the value as a double, ensures that it fits an int
            // here. Zero passes that test but is in no plan's shieldable set, so it is refused
            // below.
            number = s["balloon"].get<int>();
            const std::string kind = s.contains("kind") && s["kind"].is_string() ? s["kind"].get<std::string>() : "";
            if (kind != "wood" && kind != "metal") {
                Fault(at, "needs a \"kind\" of \"wood\" or \"metal\"");
                continue;
            }
            if (!plan.shieldable.contains(number)) {
                Fault(at, engine::Format("balloon {0} of {1} cannot carry a shield", number, plan.kind));
                continue;
            }
            // When a balloon is listed twice, the later valid entry wins.
            shields[number] = kind;
        }
        // Stored after the loop, so the old shields go even if each entry of the list was faulty.
        t.shields = std::move(shields);
    }

    // Each entry changes one ship of the settings; ships that are not listed keep their values.
    // Two entries with the same name are applied one after the other to the same ship.
    void ReadShips(const json& doc, BossSettings& s) const {
        if (!doc.contains("ships")) return;
        const json& list = doc["ships"];
        if (!list.is_array()) {
            Fault("ships", "is not a list");
            return;
        }
        for (std::size_t i = 0; i < list.size(); ++i) {
            const json& e = list[i];
            std::string where = engine::Format("ships[{0}]", i);
            const std::string name = e.is_object() && e.contains("name") && e["name"].is_string()
                                         ? e["name"].get<std::string>()
                                         : std::string();
            // The name is checked before it is used as a key, so an unknown kind cannot add a ship
            // to the settings. A name can come only from an object, so past this test the entry is
            // known to be one.
            const ShipPlan* plan = PlanOf(name);
            if (!plan) {
                Fault(where, "needs the \"name\" of a ship kind");
                continue;
            }
            where += " (" + name + ")";
            BossTuning& t = s.ships[name];
            Int(e, "balloonHP", where, 1, 1000, t.balloonHP);
            Float(e, "balloonSpeed", where, 0, 2000, t.balloonSpeed);
            Float(e, "balloonMass", where, 0.001f, 10000, t.balloonMass);
            Float(e, "shipMass", where, 0.001f, 100000, t.shipMass);
            Float(e, "shipDrag", where, 0, 100, t.shipDrag);
            ReadShields(e, where, *plan, t);
        }
    }
};

// ---- Building -----------------------------------------------------------------------------------

// A point of the rigging: a small body of its own (the strings need one at each end), a trigger
// so that it pushes nothing about.
GameObject* MakePoint(const char* name, Vector2 at, engine::Transform* root) {
    // The point is a child of the root and not of the ship, because it is a body of its own.
    // FastenToShip ties the hull's points to the ship; cluster knots are left free to hang between
    // their strings.
    GameObject* o = MakeChild(name, {at.x, at.y, 0}, root);
    o->SetTag(tags::kJoin);
    auto* rb = o->AddComponent<engine::Rigidbody>();
    rb->SetMass(kPointMass);
    auto* shape = o->AddComponent<engine::SphereCollider>();
    shape->SetRadius(kPointRadius);
    shape->SetTrigger(true);
    return o;
}

// The hull: a dynamic body with the drawing, the floor and walls the pigs stand between, and a
// keel that arrows stick in; hanging level with a low centre of mass.
GameObject* MakeShip(const ShipPlan& plan, const BossTuning& tuning, const BossSettings& s, engine::Transform* root) {
    GameObject* ship = MakeChild("Ship", {0, 0, 0}, root);
    auto* rb = ship->AddComponent<engine::Rigidbody>();
    rb->SetMass(tuning.shipMass);
    rb->SetDrag(tuning.shipDrag);
    rb->SetAngularDrag(s.hullAngularDrag);
    auto* calm = ship->AddComponent<Stabilizer>();
    calm->body = rb;
    calm->horizontalDampening = s.hullDampening;
    // The same drag goes to the body and to its stabilizer, so one setting governs both.
    calm->forcedAngularDrag = s.hullAngularDrag;

    const HullArt& art = plan.art;
    const float rail = plan.floor + kRailOverFloor;
    const float hullWidth = art.right - art.left;
    // The drawing is placed so that its hull's middle lies under the deck's centre and its rail
    // at the rail's height.
    const float artX = plan.deckX - ((art.left + art.right) / 2 - art.width / 2);
    // The drawing measures downwards from its top edge while the world's y goes up, hence the
    // subtraction. For BigBoss2Ball the rail is at -2 + 25 = 23 and lies 140 - 22 = 118 above the
    // drawing's middle, so artY is -95. Sideways the hull's middle is at 352 of 760, 28 left of
    // the drawing's middle, so artX is -30 + 28 = -2.
    const float artY = rail - (art.height / 2 - art.rail);
    GameObject* drawing = MakeChild("ShipArt", {artX, artY, 0}, &ship->GetTransform());
    AddSprite(drawing, kCombatArt, art.sprite);
    // The lower edge of the drawn hull in the ship's frame: for BigBoss2Ball -95 - (274 - 140) =
    // -229.
    const float keelBottom = artY - (art.keel - art.height / 2);

    // The boss component looks for the hull's colliders under this name. The object sits at the
    // ship's origin, so the box centres below are in the ship's own coordinates.
    GameObject* hull = MakeChild(BigBoss2Ball::kHullName, {0, 0, 0}, &ship->GetTransform());
    auto box = [hull](Vector2 centre, Vector2 size) {
        auto* c = hull->AddComponent<engine::BoxCollider>();
        c->SetCenter({centre.x, centre.y, 0});
        c->SetSize({size.x, size.y, kHullDepth});
    };
    const float floorY = plan.floor - kFloorThickness / 2;
    box({plan.deckX, floorY}, {hullWidth, kFloorThickness});
    // The walls start at the underside of the floor, which closes the corners. For BigBoss2Ball
    // they run from -42 up to the rail at 23, a height of 65.
    const float wallBottom = plan.floor - kFloorThickness;
    const float wallHeight = rail - wallBottom;
    // The inner face lies exactly on the hull's side: with a deck centre of -30 and a hull 692
    // wide, the left wall spans -396 to -376.
    box({plan.deckX - hullWidth / 2 - kHullWall / 2, wallBottom + wallHeight / 2}, {kHullWall, wallHeight});
    box({plan.deckX + hullWidth / 2 + kHullWall / 2, wallBottom + wallHeight / 2}, {kHullWall, wallHeight});
    const float keelHeight = wallBottom - keelBottom;
    // The height comes to keel - rail - 65 in the drawing's measures: 127 for the small hull, 187
    // for the big and 205 for the master. A drawing too shallow to reach below the floor would
    // give a height near or under zero, and gets no keel box.
    if (keelHeight > 1) box({plan.deckX, wallBottom - keelHeight / 2}, {hullWidth * 0.7f, keelHeight});

    // Placed at the middle of the keel, well below the floor, so that the weight hangs under the
    // pigs and turns the ship back to level.
    GameObject* centre = MakeChild("CenterOfMass", {plan.deckX, wallBottom - keelHeight / 2, 0}, &ship->GetTransform());
    centre->AddComponent<CenterOfMass>();
    return ship;
}

// Fastens a rigging point to the hull where it stands.
void FastenToShip(GameObject* point, GameObject* ship) {
    // The ship's body must exist already, which is why BuildBossShip makes the ship before its
    // points.
    auto* weld = point->AddComponent<engine::FixedJoint>();
    weld->SetConnectedBody(ship->GetComponent<engine::Rigidbody>());
}

// The drawn string from `a` to `b`; the formation's joint on `a` carries the load.
void AddRope(GameObject* a, GameObject* b) {
    // A missing end means no rope is drawn; the rest of the ship is still built.
    if (!a || !b) return;
    auto* rope = a->AddComponent<Vrope>();
    rope->bodyA = a;
    rope->bodyB = b;
    rope->ropeSprite = engine::Resources::Load(kRopeSegmentPath);
}

// A body under a balloon is not carried along by it: the knot (and the shield) become bodies of
// their own welded to the balloon, so the strings hang from where the balloon is and the ship's
// weight pulls on it. When the balloon bursts the weld holds nothing more.
void WeldToBalloon(GameObject* part, GameObject* balloon) {
    // Does nothing unless both have a body, so a part without one stays a plain child of the
    // balloon.
    auto* pb = part->GetComponent<engine::Rigidbody>();
    auto* bb = balloon->GetComponent<engine::Rigidbody>();
    if (!pb || !bb) return;
    // A kinematic body does not yield to joint forces, so the weld could not move the part while
    // this was set.
    pb->SetIsKinematic(false);
    part->AddComponent<engine::FixedJoint>()->SetConnectedBody(bb);
}

const char* kBigColours[] = {"balloon_big_red", "balloon_big_blue", "balloon_big_green"};

GameObject* MakeBalloon(const ShipPlan& plan, const BalloonSpot& spot, const BossTuning& tuning,
                        engine::Transform* root) {
    // The colours go round by number: 1 is red, 2 blue, 3 green and 4 red again. Numbers therefore
    // have to start at 1, as 0 would index before the array.
    const std::string sprite = spot.boss ? "balloon_boss" : kBigColours[(spot.number - 1) % 3];
    GameObject* o = BuildBalloon(spot.boss ? "boss" : "big", sprite);
    o->SetName(engine::Format("{0}{1}", plan.balloonName, spot.number));
    o->GetTransform().SetParent(root, false);
    // Set after the parenting, because the plan gives positions relative to the root.
    o->GetTransform().SetLocalPosition({spot.at.x, spot.at.y, 0});
    Balloon* b = o->GetComponent<Balloon>();
    b->isBoss = true;
    b->HP = tuning.balloonHP;
    b->speed = tuning.balloonSpeed;
    if (auto* rb = o->GetComponent<engine::Rigidbody>()) rb->SetMass(tuning.balloonMass);
    engine::Transform& t = o->GetTransform();
    // The balloon's first child is taken as the knot its string hangs from. Without a child the
    // balloon gets no knot, and BuildBossShip then draws no rope for it.
    if (t.ChildCount() > 0) {
        GameObject& knot = t.GetChild(0)->GetGameObject();
        knot.SetName(engine::Format("{0}{1}", plan.jointName, spot.number));
        if (auto* kb = knot.GetComponent<engine::Rigidbody>()) {
            // The knot weighs a tenth of its balloon: 4 for a balloon of 40.
            kb->SetMass(tuning.balloonMass / 10);
            WeldToBalloon(&knot, o);
        }
        // A touch of its own, so that what overlaps the knot can be told to pass through it.
        auto* shape = knot.AddComponent<engine::SphereCollider>();
        shape->SetRadius(kPointRadius);
        shape->SetTrigger(true);
    }
    return o;
}

void AddShield(GameObject* balloon, const std::string& kind) {
    // Whatever is not "metal" becomes wood. The reader lets through just the two kinds, but
    // settings given to SetCurrent have not passed it.
    const char* path = kind == "metal" ? kMetalShieldPath : kWoodShieldPath;
    const engine::Template* shield = engine::Resources::Load(path);
    GameObject* o = shield ? shield->GetBuilder()() : nullptr;
    if (!o) {
        engine::Log::Warning(
            engine::Format("Boss balloon {0}: no shield template \"{1}\"; it flies unshielded", balloon->Name(), path));
        return;
    }
    // Used when the balloon has no sphere collider to measure. At a radius of 100 the shield
    // stands at (82, -57) from the balloon's centre, on its rim towards the lower right.
    float radius = 100;
    if (const auto* shape = balloon->GetComponent<engine::SphereCollider>()) radius = shape->Radius();
    // Between the balloon and the gun (low on the right), square to the arrows' path.
    o->GetTransform().SetParent(&balloon->GetTransform(), false);
    o->GetTransform().SetLocalPosition({radius * kShieldOut.x, radius * kShieldOut.y, kShieldDepth});
    o->GetTransform().SetLocalEulerAngles({0, 0, kShieldTilt});
    if (auto* rb = o->GetComponent<engine::Rigidbody>()) {
        // Held up by its balloon, it adds nothing to the ship's load.
        rb->SetUseGravity(false);
        rb->SetMass(kShieldMass);
    }
    // Welded once it is in place, so that the weld holds it at this offset and angle.
    WeldToBalloon(o, balloon);
}

// Hands the parts to the kind's component, field by field.
void Assign(BaseComplex* c, const std::map<std::string, GameObject*, std::less<>>& parts) {
    // A name the ship lacks gives an empty handle, which the formation's Join and Ignore skip
    // over.
    auto part = [&parts](const char* name) -> Part {
        auto it = parts.find(name);
        return it == parts.end() ? Part{} : Part(it->second);
    };
    // Boss derives straight from BaseComplex and has fields of its own, so it is served here and
    // shares none of the steps below.
    if (auto* b = dynamic_cast<Boss*>(c)) {
        b->Balloon1 = part("Balloon1");
        b->Balloon2 = part("Balloon2");
        b->Balloon3 = part("Balloon3");
        b->Balloon4 = part("Balloon4");
        b->Ship = part("Ship");
        b->jBalloon1 = part("jBalloon1");
        b->jBalloon2 = part("jBalloon2");
        b->jBalloon3 = part("jBalloon3");
        b->jBalloon4 = part("jBalloon4");
        b->jShip1 = part("jShip1");
        b->jShip2 = part("jShip2");
        b->jShip3 = part("jShip3");
        b->jShip4 = part("jShip4");
        return;
    }
    auto* s = dynamic_cast<BigBoss2Ball*>(c);
    if (!s) return;
    s->BigBalloon1 = part("BigBalloon1");
    s->BigBalloon2 = part("BigBalloon2");
    s->Ship = part("Ship");
    s->jBigBalloon1 = part("jBigBalloon1");
    s->jBigBalloon2 = part("jBigBalloon2");
    s->jPole1 = part("jPole1");
    s->jPole2 = part("jPole2");
    // The casts follow the line of inheritance, so each bigger ship passes all the earlier ones as
    // well. BigBossMaster takes 7 + 6 + 4 + 6 = 23 parts, which is its plan in full: the ship, 4
    // points, 2 knots, 8 balloons and 8 balloon joints.
    if (auto* b4 = dynamic_cast<BigBoss*>(c)) {
        b4->BigBalloon3 = part("BigBalloon3");
        b4->BigBalloon4 = part("BigBalloon4");
        b4->jBigBalloon3 = part("jBigBalloon3");
        b4->jBigBalloon4 = part("jBigBalloon4");
        b4->jShip1 = part("jShip1");
        b4->jShip2 = part("jShip2");
    }
    if (auto* b6 = dynamic_cast<BigBoss6Ball*>(c)) {
        b6->BigBalloon5 = part("BigBalloon5");
        b6->BigBalloon6 = part("BigBalloon6");
        b6->jBigBalloon5 = part("jBigBalloon5");
        b6->jBigBalloon6 = part("jBigBalloon6");
    }
    if (auto* b8 = dynamic_cast<BigBoss8Ball*>(c)) {
        b8->BigBalloon7 = part("BigBalloon7");
        b8->BigBalloon8 = part("BigBalloon8");
        b8->jBigBalloon7 = part("jBigBalloon7");
        b8->jBigBalloon8 = part("jBigBalloon8");
        b8->jClusterLeft = part("jClusterLeft");
        b8->jClusterRight = part("jClusterRight");
    }
}

// A new plan needs its line here too, since BuildBossShip uses the component it gets back straight
// away.
BaseComplex* AddKind(GameObject* root, std::string_view kind) {
    if (kind == "TwoBalloons") return root->AddComponent<TwoBalloons>();
    if (kind == "BigBoss2Ball") return root->AddComponent<BigBoss2Ball>();
    if (kind == "Boss") return root->AddComponent<Boss>();
    if (kind == "BigBoss") return root->AddComponent<BigBoss>();
    if (kind == "BigBoss4Ball") return root->AddComponent<BigBoss4Ball>();
    if (kind == "BigBoss6Ball") return root->AddComponent<BigBoss6Ball>();
    if (kind == "BigBoss8Ball") return root->AddComponent<BigBoss8Ball>();
    if (kind == "BigBossMaster") return root->AddComponent<BigBossMaster>();
    return nullptr;
}

GameObject* BuildBossPig() {
    GameObject* o = BuildPig();
    Pig* pig = o->GetComponent<Pig>();
    if (!pig) return o;
    pig->isBoss = true;
    // Boss pigs carry no treasure: the whole hoard is at stake when the ship escapes.
    if (GameObject* treasure = pig->TreasureSprite.Get()) {
        // Switching it off and detaching it takes it out of the pig at once, whenever the
        // destruction itself takes effect.
        treasure->SetActive(false);
        treasure->GetTransform().SetParent(nullptr);
        engine::Destroy(treasure);
    }
    // The handle is cleared so that the pig no longer refers to the object just destroyed.
    pig->TreasureSprite = {};
    o->SetName("BossPig");
    return o;
}

}  // namespace

// ---- Settings -----------------------------------------------------------------------------------

BossSettings BossSettings::Parse(std::string_view text, const std::string& source) {
    // Starting from the defaults means the result is complete whatever the text holds; a text that
    // is not a JSON object gives the defaults unchanged, with an error in the log.
    BossSettings s = Defaults();
    const json doc = engine::ParseJsonText(text, source);
    if (doc.is_discarded() || !doc.is_object()) {
        engine::Log::Error("Boss content: " + source + " is not a JSON object; the default ships are used");
        return s;
    }
    const Reader reader(source);
    reader.ReadHull(doc, s);
    reader.ReadShips(doc, s);
    return s;
}

BossSettings BossSettings::Load(const std::string& path) {
    return LoadContent<BossSettings>(path, kMaxFileBytes, "Boss content", "the default ships are used", Defaults);
}

const BossSettings& BossSettings::Current() { return GameContent<BossSettings>::Get(kFileName); }

// Affects the ships built from now on; those already built hold their own copies of the values.
void BossSettings::SetCurrent(BossSettings settings) { GameContent<BossSettings>::Set(std::move(settings)); }

const BossTuning& BossSettings::Ship(std::string_view name) const {
    if (auto it = ships.find(name); it != ships.end()) return it->second;
    // A name without an entry gets BossTuning's own initial values. The object is static because a
    // reference to it is returned.
    static const BossTuning fallback;
    return fallback;
}

// ---- The ships ----------------------------------------------------------------------------------

const std::vector<std::string>& BossNames() {
    // The names that RegisterBossTemplates registers. Each must have a plan, or its builder logs
    // an error and returns nullptr.
    static const std::vector<std::string> names = {"TwoBalloons",  "BigBoss2Ball", "Boss",         "BigBoss",
                                                   "BigBoss4Ball", "BigBoss6Ball", "BigBoss8Ball", "BigBossMaster"};
    return names;
}

std::string BossPath(std::string_view name) { return "Bosses/" + std::string(name); }

// Each step looks up by name what earlier steps entered in the map, so the order matters: the ship
// before its points, the points before the clusters tied to them, and both before the balloons. An
// unknown name is logged and gives nullptr before any object is made.
GameObject* BuildBossShip(std::string_view name) {
    const ShipPlan* plan = PlanOf(name);
    if (!plan) {
        engine::Log::Error(engine::Format("No boss ship \"{0}\"", name));
        return nullptr;
    }
    const BossSettings& s = BossSettings::Current();
    const BossTuning& tuning = s.Ship(name);

    GameObject* root = MakeChild(plan->kind, {0, 0, 0}, nullptr);
    root->SetTag(tags::kComplexRoot);
    engine::Transform* r = &root->GetTransform();
    std::map<std::string, GameObject*, std::less<>> parts;

    GameObject* ship = MakeShip(*plan, tuning, s, r);
    parts["Ship"] = ship;
    for (const Point& p : plan->points) {
        GameObject* o = MakePoint(p.name, p.at, r);
        FastenToShip(o, ship);
        parts[p.name] = o;
    }
    for (const Point& p : plan->clusters) parts[p.name] = MakePoint(p.name, p.at, r);
    // The contains test comes first because indexing the map with an unknown name would add an
    // empty part under it.
    for (const Point& p : plan->clusters) AddRope(parts[p.name], parts.contains(p.tie) ? parts[p.tie] : nullptr);

    for (const BalloonSpot& spot : plan->balloons) {
        GameObject* balloon = MakeBalloon(*plan, spot, tuning, r);
        parts[balloon->Name()] = balloon;
        engine::Transform& t = balloon->GetTransform();
        if (t.ChildCount() > 0) {
            // The knot is fetched before the shield is added, since the shield also becomes a
            // child of the balloon and would be mistaken for the knot if there were none.
            GameObject* knot = &t.GetChild(0)->GetGameObject();
            parts[knot->Name()] = knot;
            AddRope(knot, parts.contains(spot.tie) ? parts[spot.tie] : nullptr);
        }
        if (auto it = tuning.shields.find(spot.number); it != tuning.shields.end()) {
            // Tested again because settings handed to SetCurrent have not gone through the
            // reader's check.
            if (plan->shieldable.contains(spot.number)) AddShield(balloon, it->second);
        }
    }

    // Added when all the parts exist, so that its fields can be filled in one go; its set-up joins
    // the strings and places the pigs by means of them.
    BaseComplex* complex = AddKind(root, plan->kind);
    complex->isBossComplex = true;
    // Loaded when the ship is built, so the pig's template must be registered before the first
    // ship is made.
    complex->pig = engine::Resources::Load(kBossPigPath);
    Assign(complex, parts);
    return root;
}

void RegisterBossTemplates() {
    // What is registered is a builder and not a finished object: each run makes a new pig, or a
    // new ship from the settings current at that moment.
    engine::Resources::Register(kBossPigPath, [] { return BuildBossPig(); });
    for (const std::string& name : BossNames())
        engine::Resources::Register(BossPath(name), [name] { return BuildBossShip(name); });
    RegisterFinalBossTemplates();
}

}  // namespace hamfall
