// The ship bosses: their pig pyramids, their templates and parts, the collisions they ignore,
// the escape over the top and the ends of the boss fight at the triggers.
#include "combat/Balloon.h"
#include "combat/BalloonTemplates.h"
#include "combat/BigBoss.h"
#include "combat/BigBoss2Ball.h"
#include "combat/BigBoss4Ball.h"
#include "combat/BigBoss6Ball.h"
#include "combat/BigBoss8Ball.h"
#include "combat/BigBossMaster.h"
#include "combat/Boss.h"
#include "combat/BossTemplates.h"
#include "combat/BottomTrigger.h"
#include "combat/CombatTags.h"
#include "combat/FormationTemplates.h"
#include "combat/Pig.h"
#include "combat/Shield.h"
#include "combat/TopTrigger.h"
#include "combat/TwoBalloons.h"
#include "util/View.h"

#include "engine/BoxCollider.h"
#include "engine/Collider.h"
#include "engine/ConfigurableJoint.h"
#include "engine/GameObject.h"
#include "engine/GamePaths.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Resources.h"
#include "engine/Rigidbody.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "game/GameManager.h"
#include "game/Spawn.h"

#include "support/TempStore.h"
#include "support/WorldTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace hamfall {
namespace {

using engine::GameObject;
using engine::LogCapture;
using engine::LogLevel;
using engine::Vector2;
using engine::Vector3;
using engine::World;

// Make hands this to each ship it builds. Later checks read the Ship part's real position instead
// of repeating these numbers, so the entry point can move without touching the pyramid
// expectations.
const Vector3 kBossEntry{700, -150, -1};

// With the default dt a frame holds one physics step. A larger dt packs several steps into one
// frame: 0.1 gives five, so a step is 0.02 s and 120 default frames are 2.4 s of play.
void Frames(int n, double dt = engine::Time::kFixedStep) {
    for (int i = 0; i < n; ++i) World::Get().Step(dt);
}

// The name must match exactly, so objects made from a template need their "(Clone)" suffix.
// Results keep the order of the world's object list, which the pyramid check relies on. The
// pointers are raw: take a Handle for anything a later frame may destroy.
std::vector<GameObject*> Live(const std::string& name) {
    std::vector<GameObject*> out;
    // Destroyed objects can still be in the list, hence the second condition.
    for (const auto& o : World::Get().Objects())
        if (o->Name() == name && !o->IsDestroyed()) out.push_back(o.get());
    return out;
}

// Gives null when the root has no such part, so callers can assert on the result or pass it to the
// collision helpers, which treat null as a failure.
GameObject* Part(const GameObject& root, const std::string& name) {
    engine::Transform* t = root.GetTransform().Find(name);
    return t ? &t->GetGameObject() : nullptr;
}

// The colliders that move with `o`'s body: on it and below it, but not on children that are
// bodies of their own (a balloon's knot, its shield).
void BodyColliders(const GameObject& o, const engine::Rigidbody* body, std::vector<engine::Collider*>& out) {
    for (auto* c : o.GetComponents<engine::Collider>()) out.push_back(c);
    for (engine::Transform* child : o.GetTransform().Children()) {
        const GameObject& g = child->GetGameObject();
        // A child with a different body is skipped together with everything below it. A child
        // without a body belongs to `body`, so the walk goes on into it.
        if (auto* own = g.GetComponent<engine::Rigidbody>(); own && own != body) continue;
        BodyColliders(g, body, out);
    }
}

// The walk starts at `o` and only goes down. For a part that sits below its body's object, such as
// the hull, colliders higher up or beside it are not collected.
std::vector<engine::Collider*> BodyColliders(const GameObject& o) {
    std::vector<engine::Collider*> out;
    BodyColliders(o, engine::Rigidbody::Of(o), out);
    return out;
}

// Every collider of `a`'s body passes through every collider of `b`'s.
bool AllIgnored(GameObject* a, GameObject* b) {
    if (!a || !b) return false;
    const auto as = BodyColliders(*a);
    const auto bs = BodyColliders(*b);
    // Without this, a part that lost its colliders would pass, because the loops below would have
    // nothing to disprove.
    if (as.empty() || bs.empty()) return false;
    for (auto* ca : as)
        for (auto* cb : bs)
            if (!engine::Physics::GetIgnoreCollision(*ca, *cb)) return false;
    return true;
}

// No collider of `a`'s body passes through any of `b`'s.
bool NoneIgnored(GameObject* a, GameObject* b) {
    // A missing part counts as a failure here too, so a misspelt name in a `touches` list cannot
    // pass as "not ignored".
    if (!a || !b) return false;
    for (auto* ca : BodyColliders(*a))
        for (auto* cb : BodyColliders(*b))
            if (engine::Physics::GetIgnoreCollision(*ca, *cb)) return false;
    return true;
}

class BossTest : public testing::WorldTest {
protected:
    // Loads the game's own bosses.json, not test data, and makes it current before the templates
    // are registered. Tests that compare with BossSettings::Current() therefore follow the shipped
    // content.
    void SetUp() override {
        WorldTest::SetUp();
        BossSettings::SetCurrent(BossSettings::Load(engine::GamePaths::Content("bosses.json")));
        RegisterBalloonTemplates();
        RegisterFormationTemplates();
        RegisterBossTemplates();
    }
    void TearDown() override { WorldTest::TearDown(); }
    // Goes through the resource path, the same kind of path that BossFight puts in
    // DayPrefs::dailyBoss, so the tests get their ships the way the day script names them.
    static GameObject* Make(const std::string& name) {
        return engine::Instantiate(engine::Resources::Load(BossPath(name)), kBossEntry, {});
    }
};

// ---- The pyramids ---------------------------------------------------------------------------------

struct PyramidCase {
    // The cases expect positions for 2 and 3 rows; 0, 1 and 4 give an empty list.
    int rows;
    std::vector<Vector2> offsets;  // from the pyramid's origin, row by row
};

class BossPyramid : public BossTest, public ::testing::WithParamInterface<PyramidCase> {};

TEST_P(BossPyramid, RowsStandOnTheGapsOfTheRowBelow) {
    const PyramidCase& c = GetParam();
    // The origin is not zero, and its x and y differ, so a result that forgets the origin or swaps
    // its axes fails.
    const std::vector<Vector2> got = BigBoss2Ball::PyramidPositions(c.rows, 1000, 500);
    // Has to be an ASSERT: the loop indexes c.offsets by the size of `got`.
    ASSERT_EQ(got.size(), c.offsets.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_FLOAT_EQ(got[i].x, 1000 + c.offsets[i].x) << "pig " << i;
        EXPECT_FLOAT_EQ(got[i].y, 500 + c.offsets[i].y) << "pig " << i;
    }
}

// Pigs in a row are 170 apart, and a row sits 100 above the one below, shifted by half a gap: -285
// + 85 = -200, then -200 + 85 = -115. Three rows hold 3 + 2 + 1 = 6 pigs. Two rows also start with
// three pigs, giving 3 + 2 = 5, with the base 85 further right.
INSTANTIATE_TEST_SUITE_P(
    Rows, BossPyramid,
    ::testing::Values(PyramidCase{3, {{-285, -45}, {-115, -45}, {55, -45}, {-200, 55}, {-30, 55}, {-115, 155}}},
                      PyramidCase{2, {{-200, -45}, {-30, -45}, {140, -45}, {-115, 55}, {55, 55}}}, PyramidCase{1, {}},
                      PyramidCase{4, {}}, PyramidCase{0, {}}));

// ---- The templates --------------------------------------------------------------------------------

struct ShipCase {
    // Serves as template name, key into the boss settings and suffix of the generated test name,
    // so it may hold nothing but letters, digits and underscores.
    std::string name;
    // A type_info lives until the program ends, so keeping its address in a test parameter is
    // fine.
    const std::type_info* kind;
    int balloons;
    // Also picks the pyramid: 6 means three rows, 5 means two, and the 1 of Boss means no pyramid.
    int pigs;
    Vector2 origin;  // of the pyramid, from the ship (the single pig's place for Boss)
    std::vector<std::pair<std::string, std::string>> strings;  // A → B
    // Balloon numbers, counted from 1 as in the part names.
    std::vector<int> shielded;
};

// On the eight-balloon ships, balloons 1 to 6 hang on two cluster points, which have strings of
// their own to the poles, so they list ten strings: eight for balloons and two for clusters. The
// other ships tie their balloons straight to a pole or ship point, and the six-balloon one ties
// two to each pole.
std::vector<ShipCase> ShipCases() {
    return {
        {"TwoBalloons",
         &typeid(TwoBalloons),
         2,
         6,
         {55, 55},
         {{"jBigBalloon1", "jPole1"}, {"jBigBalloon2", "jPole2"}},
         {2}},
        {"BigBoss2Ball",
         &typeid(BigBoss2Ball),
         2,
         6,
         {85, 105},
         {{"jBigBalloon1", "jPole1"}, {"jBigBalloon2", "jPole2"}},
         {2}},
        {"Boss",
         &typeid(Boss),
         4,
         1,
         {0, 100},
         {{"jBalloon1", "jShip1"}, {"jBalloon2", "jShip2"}, {"jBalloon3", "jShip3"}, {"jBalloon4", "jShip4"}},
         {}},
        {"BigBoss",
         &typeid(BigBoss),
         4,
         6,
         {55, 55},
         {{"jBigBalloon1", "jPole1"},
          {"jBigBalloon2", "jPole2"},
          {"jBigBalloon3", "jShip1"},
          {"jBigBalloon4", "jShip2"}},
         {2, 4}},
        {"BigBoss4Ball",
         &typeid(BigBoss4Ball),
         4,
         5,
         {85, 105},
         {{"jBigBalloon1", "jPole1"},
          {"jBigBalloon2", "jPole2"},
          {"jBigBalloon3", "jShip1"},
          {"jBigBalloon4", "jShip2"}},
         {2, 4}},
        {"BigBoss6Ball",
         &typeid(BigBoss6Ball),
         6,
         6,
         {85, 105},
         {{"jBigBalloon1", "jPole1"},
          {"jBigBalloon2", "jPole1"},
          {"jBigBalloon3", "jPole2"},
          {"jBigBalloon4", "jPole2"},
          {"jBigBalloon5", "jShip1"},
          {"jBigBalloon6", "jShip2"}},
         {3, 4, 6}},
        {"BigBoss8Ball",
         &typeid(BigBoss8Ball),
         8,
         5,
         {85, 105},
         {{"jBigBalloon1", "jClusterLeft"},
          {"jBigBalloon2", "jClusterLeft"},
          {"jBigBalloon3", "jClusterLeft"},
          {"jBigBalloon4", "jClusterRight"},
          {"jBigBalloon5", "jClusterRight"},
          {"jBigBalloon6", "jClusterRight"},
          {"jClusterLeft", "jPole1"},
          {"jClusterRight", "jPole2"},
          {"jBigBalloon7", "jShip1"},
          {"jBigBalloon8", "jShip2"}},
         {4, 5, 6, 8}},
        {"BigBossMaster",
         &typeid(BigBossMaster),
         8,
         6,
         {85, 105},
         {{"jBigBalloon1", "jClusterLeft"},
          {"jBigBalloon2", "jClusterLeft"},
          {"jBigBalloon3", "jClusterLeft"},
          {"jBigBalloon4", "jClusterRight"},
          {"jBigBalloon5", "jClusterRight"},
          {"jBigBalloon6", "jClusterRight"},
          {"jClusterLeft", "jPole1"},
          {"jClusterRight", "jPole2"},
          {"jBigBalloon7", "jShip1"},
          {"jBigBalloon8", "jShip2"}},
         {4, 5, 6, 8}},
    };
}

class BossShip : public BossTest, public ::testing::WithParamInterface<ShipCase> {};

// The object a part name stands for: balloons and rigging points under the root, knots under
// their balloons.
GameObject* FindPart(const GameObject& root, const std::string& name) {
    // A direct child wins over a part of the same name one level down. The search stops at that
    // second level, so knots need names that are unique within the ship.
    if (GameObject* p = Part(root, name)) return p;
    for (engine::Transform* child : root.GetTransform().Children())
        if (engine::Transform* t = child->Find(name)) return &t->GetGameObject();
    return nullptr;
}

// No frame is stepped in this test, so everything it checks must be in place as soon as
// Instantiate returns. That also keeps positions still while string lengths and pig places are
// compared.
TEST_P(BossShip, BuildsWithItsPartsStringsPyramidAndShields) {
    const ShipCase& c = GetParam();
    // Boss is the odd one out: its balloons and knots have other names, and it carries a single
    // pig instead of a pyramid.
    const bool big = c.name != "Boss";
    const std::string balloonName = big ? "BigBalloon" : "Balloon";
    const std::string jointName = big ? "jBigBalloon" : "jBalloon";
    // Read from the loaded settings, so changing balloonHP in bosses.json needs no edit here.
    const BossTuning& tuning = BossSettings::Current().Ship(c.name);

    GameObject* root = Make(c.name);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Name(), c.name + "(Clone)");
    EXPECT_TRUE(root->CompareTag(tags::kComplexRoot));
    BaseComplex* complex = root->GetComponent<BaseComplex>();
    ASSERT_NE(complex, nullptr);
    // GetComponent finds the complex through its base class, while typeid on the dereferenced
    // pointer gives the real class. A ship built with a related kind would therefore fail here.
    EXPECT_EQ(typeid(*complex), *c.kind);
    EXPECT_TRUE(complex->isBossComplex);
    EXPECT_EQ(complex->BalloonCount(), c.balloons);
    // The unit's HP is the sum over its balloons: with a balloonHP of 3, a six-balloon ship must
    // start at 18.
    EXPECT_EQ(complex->compexHP, c.balloons * tuning.balloonHP);

    GameObject* ship = Part(*root, "Ship");
    ASSERT_NE(ship, nullptr);
    ASSERT_NE(ship->GetTransform().Find(BigBoss2Ball::kHullName), nullptr);
    EXPECT_FALSE(
        ship->GetTransform().Find(BigBoss2Ball::kHullName)->GetGameObject().GetComponents<engine::Collider>().empty());

    for (int n = 1; n <= c.balloons; ++n) {
        GameObject* b = Part(*root, balloonName + std::to_string(n));
        ASSERT_NE(b, nullptr) << balloonName << n;
        const Balloon* balloon = b->GetComponent<Balloon>();
        ASSERT_NE(balloon, nullptr);
        EXPECT_TRUE(balloon->isBoss);
        EXPECT_EQ(balloon->HP, tuning.balloonHP);
        // The boss limit must already have taken the place of the ordinary right limit when the
        // ship is built.
        EXPECT_FLOAT_EQ(balloon->rightLimit, balloon->bossRightLimit);
        // The knot is looked up by index, so anything else hung on a balloon, a shield for
        // example, has to be added after it.
        GameObject* knot = &b->GetTransform().GetChild(0)->GetGameObject();
        EXPECT_EQ(knot->Name(), jointName + std::to_string(n)) << "the knot is the balloon's first child";
        EXPECT_EQ(balloon->ballJoint.Get(), knot->GetComponent<engine::Rigidbody>());
        // Unlisted balloons are checked as well: they must have no shield, and a listed one must
        // have exactly one.
        const bool shielded = std::find(c.shielded.begin(), c.shielded.end(), n) != c.shielded.end();
        int shields = 0;
        for (engine::Transform* child : b->GetTransform().Children())
            if (child->GetGameObject().CompareTag(tags::kShield)) ++shields;
        EXPECT_EQ(shields, shielded ? 1 : 0) << balloonName << n;
    }

    // Each string is a joint on A holding B's body, as long as they were apart.
    for (const auto& [a, b] : c.strings) {
        GameObject* ga = FindPart(*root, a);
        GameObject* gb = FindPart(*root, b);
        ASSERT_TRUE(ga && gb) << a << " → " << b;
        const auto* joint = ga->GetComponent<engine::ConfigurableJoint>();
        ASSERT_NE(joint, nullptr) << a;
        EXPECT_EQ(joint->ConnectedBody(), gb->GetComponent<engine::Rigidbody>()) << a << " → " << b;
        const Vector3 pa = ga->GetTransform().Position(), pb = gb->GetTransform().Position();
        // The limit equals the distance at build time, so a string starts taut, with no slack to
        // take up. Only x and y count: ends 30 apart across and 40 apart in height need a limit of
        // 50, whatever their z.
        EXPECT_NEAR(joint->LinearLimit(), std::hypot(pa.x - pb.x, pa.y - pb.y), 0.01f) << a;
    }

    // The pigs stand in the ship where the pyramid says, as boss pigs without treasures.
    const Vector3 at = ship->GetTransform().Position();
    // The place of the lone pig on Boss; for the other ships the pyramid replaces it.
    std::vector<Vector2> expected = {{at.x + c.origin.x, at.y + c.origin.y}};
    if (big) {
        const int rows = c.pigs == 6 ? 3 : 2;
        // On BigBossMaster the first pig stands at x 85 - 285 = -200 and y 105 - 45 = 60 from the
        // ship.
        expected = BigBoss2Ball::PyramidPositions(rows, at.x + c.origin.x, at.y + c.origin.y);
    }
    // Pigs have no parent, so they are gathered from the whole world rather than from under the
    // root. They are matched by index, which means the ship must create them in the order
    // PyramidPositions returns.
    const std::vector<GameObject*> pigs = Live("BossPig(Clone)");
    ASSERT_EQ(pigs.size(), static_cast<std::size_t>(c.pigs));
    for (std::size_t i = 0; i < pigs.size(); ++i) {
        const Vector3 p = pigs[i]->GetTransform().Position();
        EXPECT_FLOAT_EQ(p.x, expected[i].x) << "pig " << i;
        EXPECT_FLOAT_EQ(p.y, expected[i].y) << "pig " << i;
        // Pigs stand at z 0 although the unit enters at z -1.
        EXPECT_FLOAT_EQ(p.z, 0);
        EXPECT_EQ(pigs[i]->GetTransform().Parent(), nullptr) << "pigs are not parented to the ship";
        const Pig* pig = pigs[i]->GetComponent<Pig>();
        ASSERT_NE(pig, nullptr);
        EXPECT_TRUE(pig->isBoss);
        EXPECT_FALSE(pig->TreasureSprite.Get());
    }
}

INSTANTIATE_TEST_SUITE_P(Ships, BossShip, ::testing::ValuesIn(ShipCases()),
                         [](const auto& info) { return info.param.name; });

// A ship added to BossNames is covered here at once, but the part-by-part checks need a case of
// its own in ShipCases. A name that is not a ship kind must give null.
TEST_F(BossTest, EveryDaysBossIsAShipTemplate) {
    for (const std::string& name : BossNames()) EXPECT_NE(engine::Resources::Load(BossPath(name)), nullptr) << name;
    EXPECT_EQ(BuildBossShip("FinalBoss"), nullptr);
}

TEST_F(BossTest, TheFourBallShipTakesItsEssentialsBeforeItSaysItCame) {
    // Opened before Make, because both messages are logged while the ship is being instantiated.
    LogCapture log;
    Make("BigBoss4Ball");
    std::vector<std::string> lines;
    for (const auto& l : log.Lines()) lines.push_back(l.text);
    const auto essentials = std::find(lines.begin(), lines.end(), "Essentials calculated for: BigBoss4Ball(Clone)");
    const auto spawned = std::find(lines.begin(), lines.end(), "Boss spawned: BigBoss4Ball(Clone)");
    ASSERT_NE(essentials, lines.end());
    // Without this check a missing spawn message would leave `spawned` at the end of the list, and
    // the order check below would pass.
    ASSERT_NE(spawned, lines.end());
    EXPECT_LT(essentials - lines.begin(), spawned - lines.begin());
}

// ---- Ignored collisions ---------------------------------------------------------------------------

struct HullCase {
    std::string ship;
    // Looked up with FindPart, so knots can be listed as well as balloons and rigging points.
    std::vector<std::string> passes;   // parts the hull's colliders pass through
    std::vector<std::string> touches;  // parts they still touch
    std::string shielded;              // a balloon sheltered by a shield
};

// The kinds differ on purpose in what is expected of them: the TwoBalloons hull still touches
// jBigBalloon1, while the BigBoss2Ball hull passes through it. Sharing one ignore list between the
// ships would break these cases.
class BossHull : public BossTest, public ::testing::WithParamInterface<HullCase> {};

TEST_P(BossHull, WhenItStartsTheShipIgnoresWhatItsKindIgnores) {
    const HullCase& c = GetParam();
    GameObject* root = Make(c.ship);
    ASSERT_NE(root, nullptr);
    // The ignored pairs are expected once the ship has started, so it gets one frame before they
    // are read. Boss, tested separately below, must have its pairs without a frame.
    Frames(1);
    GameObject* ship = Part(*root, "Ship");
    GameObject* hull = &ship->GetTransform().Find(BigBoss2Ball::kHullName)->GetGameObject();
    for (const std::string& name : c.passes) EXPECT_TRUE(AllIgnored(hull, FindPart(*root, name))) << name;
    for (const std::string& name : c.touches) EXPECT_TRUE(NoneIgnored(hull, FindPart(*root, name))) << name;

    GameObject* sheltered = Part(*root, c.shielded);
    ASSERT_NE(sheltered, nullptr);
    // Shields of other balloons count too: on BigBoss6Ball the shields of balloons 3, 4 and 6 must
    // all let BigBalloon4 through.
    for (GameObject* shield : GameObject::FindGameObjectsWithTag(tags::kShield))
        EXPECT_TRUE(AllIgnored(shield, sheltered)) << shield->Name();
    // This pair and the next two must hold for each kind listed below, whatever its own lists say.
    // The knot is a body of its own, so BodyColliders leaves it out of the balloon's colliders and
    // no collider is compared with itself.
    EXPECT_TRUE(AllIgnored(FindPart(*root, "jBigBalloon1"), Part(*root, "BigBalloon1")));
    EXPECT_TRUE(AllIgnored(ship, Part(*root, "BigBalloon1")));
    EXPECT_TRUE(AllIgnored(Part(*root, "jPole1"), ship));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, BossHull,
    ::testing::Values(HullCase{"TwoBalloons", {"jPole1", "jPole2", "BigBalloon1"}, {"jBigBalloon1"}, "BigBalloon2"},
                      HullCase{"BigBoss2Ball", {"jPole2", "BigBalloon2", "jBigBalloon1"}, {}, "BigBalloon2"},
                      HullCase{"BigBoss6Ball", {"jShip1", "BigBalloon6", "jBigBalloon6"}, {}, "BigBalloon4"},
                      HullCase{"BigBoss8Ball",
                               {"jShip2", "BigBalloon8", "jBigBalloon6"},
                               {"jBigBalloon7", "jBigBalloon8"},
                               "BigBalloon8"},
                      HullCase{"BigBossMaster", {}, {"jBigBalloon1", "jBigBalloon7"}, "BigBalloon5"}),
    [](const auto& info) { return info.param.ship; });

// No frame runs between Make and the checks, so the pairs must be set during creation and not at
// the first update.
TEST_F(BossTest, TheSingleBallBossIgnoresItsPairsOnCreation) {
    GameObject* root = Make("Boss");
    ASSERT_NE(root, nullptr);
    GameObject* ship = Part(*root, "Ship");
    for (int n = 1; n <= 4; ++n) {
        const std::string s = std::to_string(n);
        EXPECT_TRUE(AllIgnored(FindPart(*root, "jBalloon" + s), Part(*root, "Balloon" + s))) << n;
        EXPECT_TRUE(AllIgnored(Part(*root, "jShip" + s), ship)) << n;
    }
    // Rigging points must ignore their neighbour within the pairs 1 and 2, and 3 and 4; nothing is
    // expected here across the two pairs.
    EXPECT_TRUE(AllIgnored(Part(*root, "jShip1"), Part(*root, "jShip2")));
    EXPECT_TRUE(AllIgnored(Part(*root, "jShip3"), Part(*root, "jShip4")));
}

// ---- The escape -------------------------------------------------------------------------------------

class BossEscape : public BossTest {
protected:
    // The temporary store is opened before the GameManager is created, so the manager starts with
    // the test's store in place.
    void SetUp() override {
        BossTest::SetUp();
        store = std::make_unique<testing::TempStore>("hamfall-boss");
        ASSERT_TRUE(store->Opened());
        gm = GameManager::Create();
    }
    // Runs in the reverse order of SetUp: the world is torn down first, while the store still
    // exists.
    void TearDown() override {
        BossTest::TearDown();
        store.reset();
    }
    std::unique_ptr<testing::TempStore> store;
    // Not owned by the fixture; TearDown does not delete it.
    GameManager* gm = nullptr;
};

TEST_F(BossEscape, AShipAboveTwoThousandStealsEverythingOnceAndGoesWithItsUnit) {
    GameObject* root = Make("BigBoss4Ball");
    ASSERT_NE(root, nullptr);
    GameObject* ship = Part(*root, "Ship");
    // Handles read as null once their object is destroyed. The raw `root` and `ship` pointers must
    // not be used after the frame that removes the unit.
    const engine::Handle<GameObject> unit = root;
    const engine::Handle<GameObject> balloon = Part(*root, "BigBalloon1");

    // Just under the line nothing happens.
    ship->GetTransform().SetLocalPosition({0, 1999, 0});
    Frames(1);
    EXPECT_EQ(gm->GetStolenTreasures(), 0);
    ASSERT_TRUE(unit.Get());

    LogCapture log;
    // This position is local to the root, which Make puts at y -150, so it is not the ship's
    // height in the world.
    ship->GetTransform().SetLocalPosition({0, 2100, 0});
    Frames(1, 0.1);  // five fixed steps in one frame, before the unit is gone
    EXPECT_EQ(gm->GetStolenTreasures(), 8);
    // Counting the message shows that the theft ran once, even though the ship was above the line
    // during a frame of five steps.
    EXPECT_EQ(std::count_if(log.Lines().begin(), log.Lines().end(),
                            [](const auto& l) { return l.text == "ALL TREASURES STOLEN"; }),
              1);
    EXPECT_FALSE(unit.Get());
    EXPECT_FALSE(balloon.Get()) << "the whole unit goes";
    // The four-ball ship leaves out the message that the two-ball ship logs in the next test. Keep
    // both texts in step: if the wording changes, an outdated text here would still pass.
    EXPECT_FALSE(log.Contains(LogLevel::Info,
                              "Boss steals all treasure! Boss: BigBoss4Ball(Clone), LocalPosition: "
                              "(0.0, 2100.0, 0.0)"));
}

TEST_F(BossEscape, TheTwoBallShipSaysWhereItEscaped) {
    GameObject* root = Make("BigBoss2Ball");
    ASSERT_NE(root, nullptr);
    LogCapture log;
    Part(*root, "Ship")->GetTransform().SetLocalPosition({0, 2100, 0});
    Frames(1);
    EXPECT_EQ(gm->GetStolenTreasures(), 8);
    EXPECT_TRUE(log.Contains(LogLevel::Info,
                             "Boss steals all treasure! Boss: BigBoss2Ball(Clone), LocalPosition: (0.0, 2100.0, 0.0)"));
}

// ---- The boss fight, at the triggers ----------------------------------------------------------------

class BossFight : public BossEscape {
protected:
    // Builds on the store and manager from BossEscape, then adds a spawner already in its boss
    // phase and a trigger beyond each end of the screen. The tests place no ship themselves; the
    // spawner sends one in the first frame.
    void SetUp() override {
        BossEscape::SetUp();
        DayPrefs day;
        day.dailyBoss = BossPath("TwoBalloons");
        {
            World::BuildScope scope;
            spawner = GameObject::Create("Spawner")->AddComponent<Spawn>();
            // Forty identical days, so the day selected below brings TwoBalloons however the day
            // count is turned into an index.
            spawner->DayDefaults = std::vector<DayPrefs>(40, day);
        }
        gm->EditProgress().SetDayCount(4);
        // Comes after the day count is set, so the reset works with day 4, and before the play
        // state is set, so the reset cannot have the last word on it.
        spawner->ResetDay();
        spawner->currentPlayState = PlayState::BOSS;
        gm->SetState(GameState::PLAYING);
        // The frame counts in these tests stand for real stretches of play only at normal speed.
        engine::Time::SetTimeScale(1);
        // The box is 200 high around this height, so it begins 200 above the top edge and a ship
        // has left the view before it touches the trigger.
        top = Trigger("TopTrigger", View::TopEdge() + 300.0f);
        top->AddComponent<TopTrigger>();
        bottom = Trigger("BottomTrigger", -700);
        bottom->AddComponent<BottomTrigger>();
    }
    static GameObject* Trigger(const char* name, float y) {
        GameObject* o = GameObject::Create(name);
        o->GetTransform().SetPosition({1024, y, 0});
        auto* box = o->AddComponent<engine::BoxCollider>();
        // Much wider than the 1024 it is centred on, so a drifting ship cannot pass beside it, and
        // deep enough to catch objects at different z.
        box->SetSize({6000, 200, 2000});
        box->SetTrigger(true);
        return o;
    }
    // Frames until `done` or the guard runs out.
    static void RunUntil(const std::function<bool()>& done, int guard = 6000) {
        for (int i = 0; i < guard && !done(); ++i) Frames(1);
    }
    Spawn* spawner = nullptr;
    GameObject* top = nullptr;
    GameObject* bottom = nullptr;
};

TEST_F(BossFight, TheDaysBossClimbsUnderItsBalloonsAndEscapingStealsEverything) {
    Frames(1);
    const std::vector<GameObject*> bosses = Live("TwoBalloons(Clone)");
    ASSERT_EQ(bosses.size(), 1u) << "the day script sends the day's boss";
    // The handle tells when the trigger has removed the unit; `ship` goes with it and is not read
    // after RunUntil.
    const engine::Handle<GameObject> boss = bosses[0];
    GameObject* ship = Part(*bosses[0], "Ship");
    const float startY = ship->GetTransform().Position().y;
    Frames(120);
    ASSERT_TRUE(boss.Get());
    EXPECT_GT(ship->GetTransform().Position().y, startY + 50) << "the balloons carry the ship up";

    RunUntil([&] { return !boss.Get(); });
    EXPECT_FALSE(boss.Get()) << "the top trigger removes the whole unit";
    EXPECT_EQ(gm->GetStolenTreasures(), 8);
    EXPECT_TRUE(gm->GetGameOverType());
    // An escape ends the fight without winning the day.
    EXPECT_NE(spawner->currentPlayState, PlayState::NEXTDAY);
}

TEST_F(BossFight, OneBalloonLeftStillCarriesTheShipAndTheBurstOnesStringFalls) {
    Frames(1);
    const std::vector<GameObject*> bosses = Live("TwoBalloons(Clone)");
    ASSERT_EQ(bosses.size(), 1u);
    GameObject* root = bosses[0];
    GameObject* ship = Part(*root, "Ship");
    GameObject* knot = FindPart(*root, "jBigBalloon1");
    ASSERT_NE(knot, nullptr);
    Part(*root, "BigBalloon1")->GetComponent<Balloon>()->DestroyBalloon();
    // Checked before any frame passes: the handover must happen inside DestroyBalloon, so the knot
    // does not go with its balloon and can still be followed below.
    EXPECT_EQ(knot->GetTransform().Parent(), &root->GetTransform()) << "the knot is handed to the unit";
    // Both heights are taken after the burst, so the later comparisons show movement with one
    // balloon left.
    const float knotY = knot->GetTransform().Position().y;
    const float y = ship->GetTransform().Position().y;
    Frames(120);
    EXPECT_EQ(root->GetComponent<BaseComplex>()->BalloonCount(), 1);
    EXPECT_GT(ship->GetTransform().Position().y, y + 50) << "the last balloon takes the whole lift";
    EXPECT_LT(knot->GetTransform().Position().y, knotY) << "the loose string end drops";
}

TEST_F(BossFight, AShipWithEveryBalloonBurstFallsThroughTheBottomAndWinsTheDay) {
    Frames(1);
    const std::vector<GameObject*> bosses = Live("TwoBalloons(Clone)");
    ASSERT_EQ(bosses.size(), 1u);
    const engine::Handle<GameObject> boss = bosses[0];
    Frames(30);
    LogCapture log;
    // Read before the balloons burst, so points given for bursting them would show up in `gained`.
    const int before = gm->GetDailyScore();
    for (Balloon* b : bosses[0]->GetComponentsInChildren<Balloon>()) b->DestroyBalloon();
    // With no lift left, the ship has to fall into the bottom trigger, which removes the unit.
    RunUntil([&] { return !boss.Get(); });
    EXPECT_FALSE(boss.Get());
    EXPECT_TRUE(log.Contains("BottomTrigger: the boss fell; the day is won"));
    EXPECT_EQ(gm->GetStolenTreasures(), 0);
    // 4 × 500 + 500 for the ship; pigs that fall out before it add 300 each.
    const int gained = gm->GetDailyScore() - before;
    EXPECT_GE(gained, 2500);
    // If two pigs fall out first, the gain is 2500 + 600 = 3100, and the 600 left over divides
    // evenly by 300. Points from another source would normally leave a remainder.
    EXPECT_EQ((gained - 2500) % BottomTrigger::kPigPoints, 0);
    EXPECT_EQ(static_cast<int>(spawner->currentPlayState), static_cast<int>(PlayState::NEXTDAY));
}

// ---- The content ------------------------------------------------------------------------------------

TEST_F(BossTest, TheGamesBossContentReadsCleanly) {
    LogCapture log;
    // SetUp has already loaded this file, but before the capture was open, so it is read again to
    // collect its messages.
    const BossSettings s = BossSettings::Load(engine::GamePaths::Content("bosses.json"));
    for (const auto& l : log.Lines()) EXPECT_NE(l.level, LogLevel::Warning) << l.text;
    for (const std::string& name : BossNames()) EXPECT_TRUE(s.ships.contains(name)) << name;
}

TEST_F(BossTest, BadBossValuesAreLoggedAndTheDefaultsKept) {
    // Parsed before the capture opens, so the log checks see only what the faulty content
    // produces.
    const BossSettings defaults = BossSettings::Parse("{}", "test");
    LogCapture log;
    // One faulty value must not cost the ship its good ones: balloonSpeed sits between two
    // rejected fields and is still taken over. The number 4294967298 is 2^32 + 2, which would
    // become 2 if cut to 32 bits; coming last, it could then replace the metal shield with wood.
    const BossSettings s = BossSettings::Parse(R"({"hull": {"angularDrag": "stiff"},
        "ships": [
          {"name": "BigBoss", "balloonHP": 0, "balloonSpeed": 150.5, "shipMass": -3,
           "shields": [{"balloon": 3, "kind": "wood"}, {"balloon": 4, "kind": "glass"}, {"balloon": 2, "kind": "metal"},
                       {"balloon": 4294967298, "kind": "wood"}]},
          {"name": "Zeppelin", "balloonHP": 9},
          "nonsense"
        ]})",
                                               "test");
    EXPECT_FLOAT_EQ(s.hullAngularDrag, defaults.hullAngularDrag);
    const BossTuning& big = s.Ship("BigBoss");
    EXPECT_EQ(big.balloonHP, defaults.Ship("BigBoss").balloonHP);
    EXPECT_FLOAT_EQ(big.balloonSpeed, 150.5f);
    EXPECT_FLOAT_EQ(big.shipMass, defaults.Ship("BigBoss").shipMass);
    // The whole map is compared, so a rejected entry may not leave anything behind.
    EXPECT_EQ(big.shields, (std::map<int, std::string>{{2, "metal"}}))
        << "balloon 3 cannot carry one, glass is no board, 4294967298 is not balloon 2";
    EXPECT_FALSE(s.ships.contains("Zeppelin"));
    // A message names the source, the index in the array, the ship and the field, so this text
    // changes if the entries above are reordered.
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "Boss content test: ships[0] (BigBoss).balloonHP: is not a whole "
                             "number from 1 to 1000; the default is kept"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "Boss content test: ships[0] (BigBoss).shields[0]: balloon 3 of "
                             "BigBoss cannot carry a shield; the default is kept"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "Boss content test: ships[1]: needs the \"name\" of a ship kind; the default is kept"));

    LogCapture broken;
    // Text that is not JSON is logged as an error rather than a warning, and the full set of
    // default ships is still returned.
    const BossSettings none = BossSettings::Parse("not json", "test");
    EXPECT_EQ(none.ships.size(), defaults.ships.size());
    EXPECT_TRUE(
        broken.Contains(LogLevel::Error, "Boss content: test is not a JSON object; the default ships are used"));
}

}  // namespace
}  // namespace hamfall
