/*
 * Builds the balloon formations, the shields and the rope segment in code, with the formations'
 * numbers taken from a JSON file or from defaults. RegisterFormationTemplates hands Resources one
 * builder for each path; a formation's builder splits its number into a kind and a variant, makes
 * the root and passes a Build to the function for that kind. That function works downwards:
 * balloons first, then the height of their lowest knot, then the hubs and platforms below it, with
 * ropes between the knots. On the way it stores the parts in the kind's component on the root.
 */
#include "combat/FormationTemplates.h"

#include "combat/Balloon.h"
#include "combat/BaseComplex.h"
#include "combat/CombatTags.h"
#include "combat/Shield.h"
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
#include "game/DayContent.h"
#include "game/ParticleFX.h"
#include "util/ContentFile.h"
#include "util/ContentReader.h"
#include "util/SceneBuilding.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <functional>
#include <optional>

namespace hamfall {

namespace {

using engine::GameObject;
using engine::Vector3;
using nlohmann::json;

constexpr const char* kFileName = "formations.json";
constexpr const char* kCombatArt = "combat";
constexpr const char* kPigPath = "Enemies/Pig";
// The file is a page of numbers; anything far larger is not it.
constexpr std::uintmax_t kMaxFileBytes = 256 * 1024;

// Sizes of the art, in world units.
constexpr float kPlatformWidth = 260, kLongPlatformWidth = 420, kPlatformHeight = 44;
constexpr float kBasketWidth = 170, kBasketHeight = 120;
constexpr float kShieldWidth = 60, kShieldHeight = 200;
// Colliders reach this far in depth, so parts a little apart in z still meet.
constexpr float kDepth = 80;
// Corners sit this far in from a platform's ends, on its top face.
constexpr float kCornerInset = 10;
constexpr float kKnotRadius = 8;
// Balloons are drawn in front of their strings, baskets in front of their pigs.
constexpr float kBalloonZ = -2, kPlatformZ = -1, kBasketZ = -3;
// The underside of a small and of a big balloon, measured from its centre. Negated, it is the half
// height that turns a balloon's top into its centre.
constexpr float kSmallTop = -70, kBigTop = -108;

constexpr int kWoodShieldHP = 3;

// Reads one variant over the values already in it and reports a bad entry with its place in the
// document, such as variants.swift.small.template.
class Reader : public ContentReader {
public:
    explicit Reader(std::string source) : ContentReader("Formation content", std::move(source)) {}

    void Balloon(const json& obj, const char* key, const std::string& where, FormationBalloon& out) const {
        if (!obj.contains(key)) return;
        const json& e = obj[key];
        const std::string at = where + "." + key;
        if (!e.is_object()) {
            Fault(at, "is not an object");
            return;
        }
        // A bad path is reported and the one already in `out` stays, while HP and mass are still
        // read.
        if (e.contains("template")) {
            if (e["template"].is_string() && !e["template"].get<std::string>().empty()) {
                out.templatePath = e["template"].get<std::string>();
            } else {
                Fault(at + ".template", "is not a template path");
            }
        }
        Int(e, "HP", at, 1, 1000, out.HP);
        Float(e, "mass", at, 0.01f, 10000, out.mass);
    }

    void Variant(const json& e, const std::string& where, FormationVariant& v) const {
        Balloon(e, "small", where, v.small);
        Balloon(e, "big", where, v.big);
        // Below 80 a balloon would sink instead of climbing.
        Float(e, "climbSpeed", where, 81, 2000, v.climbSpeed);
        Float(e, "platformMass", where, 0.01f, 10000, v.platformMass);
        Float(e, "platformDrag", where, 0, 100, v.platformDrag);
        Float(e, "platformAngularDrag", where, 0, 100, v.platformAngularDrag);
        Float(e, "knotMass", where, 0.001f, 1000, v.knotMass);
        Float(e, "knotDrag", where, 0, 100, v.knotDrag);
        Float(e, "breakForce", where, 1, 1e9f, v.breakForce);
        // A string shorter than a rope segment draws nothing.
        Float(e, "stringLength", where, 30, 1000, v.stringLength);
        Float(e, "padDrop", where, 30, 1000, v.padDrop);
        Float(e, "platformGap", where, 60, 1000, v.platformGap);
    }
};

// ---- Building -----------------------------------------------------------------------------------

// Builds one formation: parts are made under the root in local coordinates, y down from the top
// of the highest balloon at 0.
class Build {
public:
    // The variant is held by reference, so it must outlive the Build; BuildFormation keeps its
    // Build for a single call.
    Build(GameObject* root, const FormationVariant& v) : root(root), v(v) {}

    // A balloon of the variant's small or big place, its top at `top`; its knot (the first
    // child, made by the balloon template) is named `knotName`. nullptr without a template.
    GameObject* Balloon(const std::string& name, bool big, float x, float top, const std::string& knotName) {
        const FormationBalloon& kind = big ? v.big : v.small;
        // A path without a template costs the formation only this balloon. The nullptr passes on
        // through the free Knot, Lowest and Rope, which all accept it, so the rest is still built.
        const engine::Template* t = engine::Resources::Load(kind.templatePath);
        if (!t) {
            engine::Log::Error("Formation " + root->Name() + ": no balloon template " + kind.templatePath);
            return nullptr;
        }
        GameObject* b = engine::Instantiate(t, &root->GetTransform());
        b->SetName(name);
        // The position set below is the balloon's centre: a small one with its top at -20 goes to
        // y -90, a big one with its top at 0 to y -108.
        const float halfHeight = big ? -kBigTop : -kSmallTop;
        b->GetTransform().SetLocalPosition({x, top - halfHeight, kBalloonZ});
        if (auto* balloon = b->GetComponent<hamfall::Balloon>()) {
            balloon->HP = kind.HP;
            // One climb for the whole formation: its balloons are driven, not pulled, and would
            // otherwise climb apart and tear the strings.
            balloon->speed = v.climbSpeed;
        }
        if (auto* rb = b->GetComponent<engine::Rigidbody>()) rb->SetMass(kind.mass);
        GameObject* knot = KnotOf(b);
        if (knot) {
            knot->SetName(knotName);
            // A tenth of the balloon's mass, so the knot keeps in proportion when the settings
            // change: 22 gives 2.2.
            if (auto* kb = knot->GetComponent<engine::Rigidbody>()) kb->SetMass(kind.mass / 10);
            Weld(knot, b);
        }
        return b;
    }

    // A kinematic child body stays where it is while its balloon climbs: the knot becomes a
    // body of its own welded to the balloon, so the strings hang from where the balloon is and
    // the balloon feels its load swing. When the balloon bursts the weld holds nothing more
    // and the knot falls with its string.
    static void Weld(GameObject* knot, GameObject* balloon) {
        auto* kb = knot->GetComponent<engine::Rigidbody>();
        auto* bb = balloon->GetComponent<engine::Rigidbody>();
        // With either body missing there is nothing to weld, and the knot's body stays as it was,
        // kinematic or not.
        if (!kb || !bb) return;
        kb->SetIsKinematic(false);
        knot->AddComponent<engine::FixedJoint>()->SetConnectedBody(bb);
    }

    // The knot of a balloon: its first child, made by the balloon template; one is added when
    // the template has none.
    GameObject* KnotOf(GameObject* balloon) {
        engine::Transform& t = balloon->GetTransform();
        // The first child counts as the knot only when it carries the join tag. Otherwise one is
        // added 70 below the centre, whatever the balloon's size.
        if (t.ChildCount() > 0 && t.GetChild(0)->GetGameObject().CompareTag(tags::kJoin))
            return &t.GetChild(0)->GetGameObject();
        engine::Log::Warning("Formation " + root->Name() + ": balloon " + balloon->Name() +
                             " has no knot; one is made");
        return ExtraKnot(balloon, "JBalloon", {0, kSmallTop, 0});
    }

    // A second knot carried by a balloon (kinematic, as the template's own).
    GameObject* ExtraKnot(GameObject* balloon, const std::string& name, Vector3 local) {
        GameObject* k = MakeChild(name, local, &balloon->GetTransform());
        k->SetTag(tags::kJoin);
        auto* rb = k->AddComponent<engine::Rigidbody>();
        const auto* b = balloon->GetComponent<engine::Rigidbody>();
        // A balloon without a body has no mass to take a tenth of, so its knot gets the mass of a
        // free one, and Weld then leaves it unjoined.
        rb->SetMass(b ? b->Mass() / 10 : v.knotMass);
        Weld(k, balloon);
        return k;
    }

    // A free knot where strings meet (a hub).
    GameObject* Knot(const std::string& name, float x, float y) {
        // Unlike a balloon's knot this one is a child of the root, so its local position is
        // already in the formation's coordinates. Corner counts on that.
        GameObject* k = MakeChild(name, {x, y, 0}, &root->GetTransform());
        k->SetTag(tags::kJoin);
        auto* rb = k->AddComponent<engine::Rigidbody>();
        rb->SetMass(v.knotMass);
        rb->SetDrag(v.knotDrag);
        k->AddComponent<engine::SphereCollider>()->SetRadius(kKnotRadius);
        return k;
    }

    // Platforms are direct children of the root, because Corner reads their local position as the
    // formation's. `isLong` changes the picture and the collider together, but the caller still
    // has to give Corners the matching width.
    GameObject* Platform(const std::string& name, float x, float y, bool isLong = false) {
        GameObject* p = MakeChild(name, {x, y, kPlatformZ}, &root->GetTransform());
        p->SetTag(tags::kPlatform);
        AddSprite(p, kCombatArt, isLong ? "platform_long" : "platform");
        auto* rb = p->AddComponent<engine::Rigidbody>();
        rb->SetMass(v.platformMass);
        rb->SetDrag(v.platformDrag);
        rb->SetAngularDrag(v.platformAngularDrag);
        p->AddComponent<engine::BoxCollider>()->SetSize(
            {isLong ? kLongPlatformWidth : kPlatformWidth, kPlatformHeight, kDepth});
        return p;
    }

    // Uses the platform's mass and drags, so changing those in a variant changes its baskets too.
    GameObject* Basket(const std::string& name, float x, float y) {
        GameObject* p = MakeChild(name, {x, y, kBasketZ}, &root->GetTransform());
        p->SetTag(tags::kPlatform);
        AddSprite(p, kCombatArt, "basket");
        auto* rb = p->AddComponent<engine::Rigidbody>();
        rb->SetMass(v.platformMass);
        rb->SetDrag(v.platformDrag);
        rb->SetAngularDrag(v.platformAngularDrag);
        p->AddComponent<engine::BoxCollider>()->SetSize({kBasketWidth, kBasketHeight, kDepth});
        return p;
    }

    // A knot welded to a platform (or basket) at `dx`, `dy` from its centre.
    GameObject* Corner(const std::string& name, GameObject* platform, float dx, float dy) {
        // The offset is added without turning it, so the platform must still be unrotated. The
        // knot does not become the platform's child: it is a body beside it under the root, held
        // by the joint alone.
        const Vector3 p = platform->GetTransform().LocalPosition();
        GameObject* k = Knot(name, p.x + dx, p.y + dy);
        k->AddComponent<engine::FixedJoint>()->SetConnectedBody(platform->GetComponent<engine::Rigidbody>());
        return k;
    }
    // The two top corners of a platform of `width`.
    std::pair<GameObject*, GameObject*> Corners(const std::string& left, const std::string& right, GameObject* platform,
                                                float width = kPlatformWidth) {
        // A platform 260 wide gets its corners 120 to each side and 12 above its centre; the long
        // one, 420 wide, gets them 200 to each side.
        const float dx = width / 2 - kCornerInset, dy = kPlatformHeight / 2 - kCornerInset;
        return {Corner(left, platform, -dx, dy), Corner(right, platform, dx, dy)};
    }

    // The drawn string of a join: a rope on A's object between A and B.
    void Rope(GameObject* a, GameObject* b) {
        // A balloon that could not be made has no knot, and its string is simply left out.
        if (!a || !b) return;
        auto* rope = a->AddComponent<Vrope>();
        rope->bodyA = a;
        rope->bodyB = b;
        rope->ropeSprite = engine::Resources::Load(kRopeSegmentPath);
    }

    // Gives the height in the formation's coordinates for both sorts of knot. A balloon knot's own
    // y counts from the balloon's centre, so the balloon's y is added: 70 below a small balloon
    // centred at -70 is -140. A hub or a corner sits under the root and needs nothing added.
    static float KnotY(GameObject* knotOrBalloonKnot) {
        engine::Transform& t = knotOrBalloonKnot->GetTransform();
        const engine::Transform* parent = t.Parent();
        float y = t.LocalPosition().y;
        // A balloon's knot is placed under its balloon.
        if (parent && parent->GetGameObject().CompareTag(tags::kBalloon)) y += parent->LocalPosition().y;
        return y;
    }
    static float KnotX(GameObject* knot) {
        engine::Transform& t = knot->GetTransform();
        const engine::Transform* parent = t.Parent();
        float x = t.LocalPosition().x;
        if (parent && parent->GetGameObject().CompareTag(tags::kBalloon)) x += parent->LocalPosition().x;
        return x;
    }

    GameObject* root;
    const FormationVariant& v;
};

// Gives nullptr for a missing balloon or one without children; Lowest skips such a knot and Rope
// draws nothing to it.
GameObject* Knot(GameObject* balloon) {
    if (!balloon) return nullptr;
    engine::Transform& t = balloon->GetTransform();
    return t.ChildCount() > 0 ? &t.GetChild(0)->GetGameObject() : nullptr;
}

// The lowest knot of the balloons given (y grows upwards).
float Lowest(std::initializer_list<GameObject*> knots) {
    // Starts from 0, the top of the formation, since the knots lie below it. With no knot at all
    // the result stays 0, and what hangs from it is placed as if a knot were there.
    float y = 0;
    for (GameObject* k : knots)
        if (k) y = std::min(y, Build::KnotY(k));
    return y;
}

template <class T>
T* Root(GameObject* root, const FormationVariant& v) {
    // Puts the kind's component on the root and fills in what all nine kinds share. The caller
    // adds the parts as it makes them.
    auto* c = root->AddComponent<T>();
    c->pig = engine::Resources::Load(kPigPath);
    c->breakForce = v.breakForce;
    c->isBossComplex = false;
    return c;
}

// The pad hanging by its two corners from one hub knot at `hubY`; the balloons' strings to the
// hub are the caller's. Returns the hub.
template <class Kind>
GameObject* HangPadFromHub(Build& b, Kind* c, float hubY) {
    // With a pad drop of 160 the pad's centre is 160 below the hub and its corners 148, since they
    // sit 12 above the centre. `Kind` must have the members JBigToPad, Platform, JPlatformLeft and
    // JPlatformRight, which are all filled in when this returns.
    GameObject* hub = b.Knot("JBigToPad", 0, hubY);
    c->JBigToPad = hub;
    GameObject* platform = b.Platform("Platform", 0, hubY - b.v.padDrop);
    c->Platform = platform;
    auto [l, r] = b.Corners("JPlatformLeft", "JPlatformRight", platform);
    c->JPlatformLeft = l;
    c->JPlatformRight = r;
    b.Rope(l, hub);
    b.Rope(r, hub);
    return hub;
}

GameObject* BuildBasic(Build& b) {
    auto* c = Root<Basic>(b.root, b.v);
    GameObject* balloon = b.Balloon("Balloon", true, 0, 0, "JBalloon1");
    c->JBalloon1 = Knot(balloon);
    // The hub hangs one string length straight below the balloon's knot, and the pad's own two
    // strings spread out from there.
    GameObject* hub = HangPadFromHub(b, c, Lowest({Knot(balloon)}) - b.v.stringLength);
    b.Rope(Knot(balloon), hub);
    return b.root;
}

GameObject* BuildOnePlatform(Build& b) {
    auto* c = Root<OnePlatform>(b.root, b.v);
    // Each balloon stands straight above its corner, 120 to the side, so both strings hang
    // upright. The platform's centre is placed one string length below the knots and its corners
    // are 12 higher, so a length of 100 leaves a string of 88.
    const float dx = kPlatformWidth / 2 - kCornerInset;
    GameObject* left = b.Balloon("BalloonLeft", false, -dx, 0, "JBalloonLeft");
    GameObject* right = b.Balloon("BalloonRight", false, dx, 0, "JBalloonRight");
    c->JBalloonLeft = Knot(left);
    c->JBalloonRight = Knot(right);
    GameObject* platform = b.Platform("Platform", 0, Lowest({Knot(left), Knot(right)}) - b.v.stringLength);
    c->Platform = platform;
    auto [l, r] = b.Corners("JPlatformLeft", "JPlatformRight", platform);
    c->JPlatformLeft = l;
    c->JPlatformRight = r;
    b.Rope(Knot(left), l);
    b.Rope(Knot(right), r);
    return b.root;
}

GameObject* BuildBigBallonWithBasket(Build& b) {
    auto* c = Root<BigBallonWithBasket>(b.root, b.v);
    GameObject* balloon = b.Balloon("Balloon", true, 0, 0, "JBalloonLeft");
    c->Balloon = balloon;
    GameObject* left = Knot(balloon);
    constexpr float kKnotSpread = 40;
    // One balloon carries two strings here. Its own knot moves 40 to the left and 8 up, and a
    // second is added 40 to the right at the same height, which is why the second is made after
    // the move.
    if (left) {
        Vector3 p = left->GetTransform().LocalPosition();
        left->GetTransform().SetLocalPosition({-kKnotSpread, p.y + 8, p.z});
    }
    GameObject* right = balloon ? b.ExtraKnot(balloon, "JBalloonRight",
                                              {kKnotSpread, left ? left->GetTransform().LocalPosition().y : kBigTop, 0})
                                : nullptr;
    c->JBalloonLeft = left;
    c->JBalloonRight = right;
    // The position is the basket's centre, so half its height comes off as well; its top edge then
    // lies one string length below the lower knot.
    const float basketY = Lowest({left, right}) - b.v.stringLength - kBasketHeight / 2;
    GameObject* basket = b.Basket("Basket", 0, basketY);
    c->Basket = basket;
    // The corners are 75 to each side and 50 above the centre, so the strings spread from 40 at
    // the balloon to 75 at the basket.
    const float dx = kBasketWidth / 2 - kCornerInset, dy = kBasketHeight / 2 - kCornerInset;
    GameObject* bl = b.Corner("JBasketLeft", basket, -dx, dy);
    GameObject* br = b.Corner("JBasketRight", basket, dx, dy);
    c->JBasketLeft = bl;
    c->JBasketRight = br;
    b.Rope(left, bl);
    b.Rope(right, br);
    return b.root;
}

GameObject* BuildNormalPlusBig(Build& b) {
    auto* c = Root<NormalPlusBig>(b.root, b.v);
    GameObject* left = b.Balloon("BalloonLeft", false, -150, -20, "JBalloonLeft");
    GameObject* middle = b.Balloon("BalloonMiddle", true, 0, 0, "JBalloonMiddle");
    GameObject* right = b.Balloon("BalloonRight", false, 150, -20, "JBalloonRight");
    c->JBalloonLeft = Knot(left);
    c->JBalloonMiddle = Knot(middle);
    c->JBalloonRight = Knot(right);
    // Only the big balloon sets the hub's height, because the side balloons do not hang anything
    // from the hub: their strings go straight to the pad's corners, 150 out at the top and 120 out
    // at the pad.
    GameObject* hub = HangPadFromHub(b, c, Lowest({Knot(middle)}) - b.v.stringLength);
    // HangPadFromHub has stored the corners by now. Moved above that call, these two lines would
    // find empty members and Rope would draw nothing.
    b.Rope(Knot(left), c->JPlatformLeft.Get());
    b.Rope(Knot(right), c->JPlatformRight.Get());
    b.Rope(Knot(middle), hub);
    return b.root;
}

GameObject* BuildTwoPlatforms2(Build& b) {
    auto* c = Root<TwoPlatforms2>(b.root, b.v);
    const float dx = kPlatformWidth / 2 - kCornerInset;
    GameObject* left = b.Balloon("BalloonLeft", false, -dx, 0, "JBallLeft");
    GameObject* right = b.Balloon("BalloonRight", false, dx, 0, "JBallRight");
    c->JBallLeft = Knot(left);
    c->JBallRight = Knot(right);
    // The upper platform hangs like the single one of OnePlatform; the lower one follows
    // `platformGap` below it, measured from centre to centre.
    const float y1 = Lowest({Knot(left), Knot(right)}) - b.v.stringLength;
    GameObject* p1 = b.Platform("Platform1", 0, y1);
    GameObject* p2 = b.Platform("Platform2", 0, y1 - b.v.platformGap);
    c->Platform1 = p1;
    c->Platform2 = p2;
    auto [l1, r1] = b.Corners("JPlatform1Left", "JPlatform1Right", p1);
    auto [l2, r2] = b.Corners("JPlatform2Left", "JPlatform2Right", p2);
    // The links down to the lower platform hang from under the upper one.
    const float linkDx = dx - 20, linkDy = -(kPlatformHeight / 2 - kCornerInset);
    // These knots sit 100 to each side and 12 below the upper centre, and their strings end 120 to
    // each side and 12 above the lower centre. With a gap of 200 each string spans 176 in height.
    GameObject* ll = b.Corner("JPlatform1Platform2Left", p1, -linkDx, linkDy);
    GameObject* lr = b.Corner("JPlatform1Platform2Right", p1, linkDx, linkDy);
    c->JPlatform1Left = l1;
    c->JPlatform1Right = r1;
    c->JPlatform2Left = l2;
    c->JPlatform2Right = r2;
    c->JPlatform1Platform2Left = ll;
    c->JPlatform1Platform2Right = lr;
    // Taken while both platforms still stand where they were built, local to the root.
    c->Platform1Pos = p1->GetTransform().LocalPosition();
    c->Platform2Pos = p2->GetTransform().LocalPosition();
    b.Rope(Knot(left), l1);
    b.Rope(Knot(right), r1);
    b.Rope(ll, l2);
    b.Rope(lr, r2);
    return b.root;
}

GameObject* BuildNormalFourBalloons(Build& b) {
    auto* c = Root<NormalFourBalloons>(b.root, b.v);
    GameObject* b1 = b.Balloon("Balloon1", false, -165, -30, "JBalloon1");
    GameObject* b2 = b.Balloon("Balloon2", false, -55, 0, "JBalloon2");
    GameObject* b3 = b.Balloon("Balloon3", false, 55, 0, "JBalloon3");
    GameObject* b4 = b.Balloon("Balloon4", false, 165, -30, "JBalloon4");
    c->JBalloon1 = Knot(b1);
    c->JBalloon2 = Knot(b2);
    c->JBalloon3 = Knot(b3);
    c->JBalloon4 = Knot(b4);
    // The four small balloons stand 110 apart with the outer two 30 lower. The lowest knots
    // decide, so the hub is one string length below the outer pair and 30 more below the inner
    // pair.
    GameObject* hub = HangPadFromHub(b, c, Lowest({Knot(b1), Knot(b2), Knot(b3), Knot(b4)}) - b.v.stringLength);
    for (GameObject* bal : {b1, b2, b3, b4}) b.Rope(Knot(bal), hub);
    return b.root;
}

GameObject* BuildTwoPlatforms(Build& b) {
    auto* c = Root<TwoPlatforms>(b.root, b.v);
    // The upper platform on the left, the lower one to the right, hanging from the upper's
    // right end and its left corner.
    constexpr float kShift = 110;
    // The upper platform reaches from -240 to 20 and the lower from -20 to 240, so they overlap by
    // 40. The balloons stand at -230 and 10, over the upper one's corners, and at 230, over the
    // lower one's right corner.
    const float dx = kPlatformWidth / 2 - kCornerInset;
    GameObject* left = b.Balloon("BalloonLeft", false, -kShift - dx, 0, "JBallLeft");
    GameObject* middle = b.Balloon("BalloonMiddle", false, -kShift + dx, 0, "JBallMiddle");
    GameObject* right = b.Balloon("BalloonRight", false, kShift + dx, 0, "JBallRight");
    c->JBallLeft = Knot(left);
    c->JBallMiddle = Knot(middle);
    c->JBallRight = Knot(right);
    const float y1 = Lowest({Knot(left), Knot(middle), Knot(right)}) - b.v.stringLength;
    // A fixed step, so the variant's `platformGap` has no effect on this kind. The right balloon's
    // string is longer than the other two by this much.
    constexpr float kDrop = 150;
    GameObject* p1 = b.Platform("Platform1", -kShift, y1);
    GameObject* p2 = b.Platform("Platform2", kShift, y1 - kDrop);
    c->Platform1 = p1;
    c->Platform2 = p2;
    auto [l1, r1] = b.Corners("JPlatform1Left", "JPlatform1Right", p1);
    auto [l2, r2] = b.Corners("JPlatform2Left", "JPlatform2Right", p2);
    // The link is 90 to the right of the upper centre, at x -20, and its string runs down to the
    // lower platform's left corner at x -10, so it hangs nearly upright.
    GameObject* link = b.Corner("JPlatform1Platform2", p1, dx - 30, -(kPlatformHeight / 2 - kCornerInset));
    c->JPlatform1Left = l1;
    c->JPlatform1Right = r1;
    c->JPlatform2Left = l2;
    c->JPlatform2Right = r2;
    c->JPlatform1Platform2 = link;
    c->Platform1Pos = p1->GetTransform().LocalPosition();
    c->Platform2Pos = p2->GetTransform().LocalPosition();
    b.Rope(Knot(left), l1);
    b.Rope(Knot(middle), r1);
    b.Rope(link, l2);
    b.Rope(Knot(right), r2);
    b.Rope(l1, l2);
    return b.root;
}

GameObject* BuildMultiballOne(Build& b) {
    auto* c = Root<MultiballOne>(b.root, b.v);
    const float dx = kLongPlatformWidth / 2 - kCornerInset;
    // Makes the three balloons of one side; `side` is -1 or 1 and mirrors them. With the long
    // platform's corners 200 out, they stand at 240, 200 and 140, with their tops at -40, 0 and
    // -50. The knots are written into the component members passed by reference, and the height of
    // the lowest comes back.
    auto bunch = [&](float side, const char* prefix, const char* knot, Part& j1, Part& j2, Part& j3) {
        const std::string p = prefix;
        GameObject* a = b.Balloon("Balloon" + p + "1", false, side * (dx + 40), -40, std::string(knot) + "1");
        GameObject* m = b.Balloon("Balloon" + p + "2", false, side * dx, 0, std::string(knot) + "2");
        GameObject* i = b.Balloon("Balloon" + p + "3", false, side * (dx - 60), -50, std::string(knot) + "3");
        j1 = Knot(a);
        j2 = Knot(m);
        j3 = Knot(i);
        return Lowest({Knot(a), Knot(m), Knot(i)});
    };
    const float lowL = bunch(-1, "Left", "jBalloonLeft", c->jBalloonLeft1, c->jBalloonLeft2, c->jBalloonLeft3);
    const float lowR = bunch(1, "Right", "jBalloonRight", c->jBalloonRight1, c->jBalloonRight2, c->jBalloonRight3);
    // Both hubs share one height, taken from the lower bunch, and each is straight above its
    // platform corner, so the platform starts level with upright strings.
    const float hubY = std::min(lowL, lowR) - b.v.stringLength;
    GameObject* ml = b.Knot("jMultiLeft", -dx, hubY);
    GameObject* mr = b.Knot("jMultiRight", dx, hubY);
    c->jMultiLeft = ml;
    c->jMultiRight = mr;
    GameObject* platform = b.Platform("Platform", 0, hubY - b.v.padDrop, true);
    c->Platform = platform;
    auto [l, r] = b.Corners("JPlatformLeft", "JPlatformRight", platform, kLongPlatformWidth);
    c->JPlatformLeft = l;
    c->JPlatformRight = r;
    // The knots are read back from the members, so both calls of `bunch` must come before this.
    for (const Part* j : {&c->jBalloonLeft1, &c->jBalloonLeft2, &c->jBalloonLeft3}) b.Rope(j->Get(), ml);
    for (const Part* j : {&c->jBalloonRight1, &c->jBalloonRight2, &c->jBalloonRight3}) b.Rope(j->Get(), mr);
    b.Rope(ml, l);
    b.Rope(mr, r);
    return b.root;
}

GameObject* BuildThreePlatforms(Build& b) {
    auto* c = Root<ThreePlatforms>(b.root, b.v);
    const float dx = kPlatformWidth / 2 - kCornerInset;
    // The outer pair holds the middle platform, its strings passing outside the top one.
    GameObject* b1 = b.Balloon("Balloon1", false, -dx + 20, 0, "JBall1");
    GameObject* b2 = b.Balloon("Balloon2", false, dx - 20, 0, "JBall2");
    GameObject* b3 = b.Balloon("Balloon3", false, -dx - 110, -30, "JBall3");
    GameObject* b4 = b.Balloon("Balloon4", false, dx + 110, -30, "JBall4");
    c->JBall1 = Knot(b1);
    c->JBall2 = Knot(b2);
    c->JBall3 = Knot(b3);
    c->JBall4 = Knot(b4);
    // The outer pair's tops are 30 below the inner pair's, so its knots set the height of the top
    // platform. The others follow in equal steps: with a gap of 200 the three centres are at y1,
    // y1 - 200 and y1 - 400.
    const float y1 = Lowest({Knot(b1), Knot(b2), Knot(b3), Knot(b4)}) - b.v.stringLength;
    GameObject* p1 = b.Platform("Platform1", 0, y1);
    GameObject* p2 = b.Platform("Platform2", 0, y1 - b.v.platformGap);
    GameObject* p3 = b.Platform("Platform3", 0, y1 - 2 * b.v.platformGap);
    c->Platform1 = p1;
    c->Platform2 = p2;
    c->Platform3 = p3;
    auto [l1, r1] = b.Corners("JPlatform1Left", "JPlatform1Right", p1);
    auto [l2, r2] = b.Corners("JPlatform2Left", "JPlatform2Right", p2);
    auto [l3, r3] = b.Corners("JPlatform3Left", "JPlatform3Right", p3);
    c->JPlatform1Left = l1;
    c->JPlatform1Right = r1;
    c->JPlatform2Left = l2;
    c->JPlatform2Right = r2;
    c->JPlatform3Left = l3;
    c->JPlatform3Right = r3;
    b.Rope(Knot(b1), l1);
    b.Rope(Knot(b2), r1);
    b.Rope(Knot(b3), l2);
    b.Rope(Knot(b4), r2);
    // On each side the corners form a chain from the top platform to the bottom one. The middle
    // platform thus has strings from the top one and from the outer balloons, while the bottom one
    // has strings from the middle one alone.
    b.Rope(l1, l2);
    b.Rope(l2, l3);
    b.Rope(r1, r2);
    b.Rope(r2, r3);
    return b.root;
}

using KindBuilder = GameObject* (*)(Build&);
// Read with the same index as kFormationKinds, which names the root, so both lists must keep the
// same order. Moving an entry also changes which formation every number stands for.
constexpr std::array<KindBuilder, 9> kBuilders{BuildBasic,         BuildOnePlatform,   BuildBigBallonWithBasket,
                                               BuildNormalPlusBig, BuildTwoPlatforms2, BuildNormalFourBalloons,
                                               BuildTwoPlatforms,  BuildMultiballOne,  BuildThreePlatforms};

// Takes 0 to 26. The remainder by nine is the kind and the quotient the variant: 13 gives kind 4,
// built by BuildTwoPlatforms2, in variant 1, the tough one. A larger or negative number would
// index outside the tables.
GameObject* BuildFormation(int number) {
    const int kind = number % 9, variant = number / 9;
    const FormationVariant& v = FormationSettings::Current().variants[static_cast<std::size_t>(variant)];
    GameObject* root = GameObject::Create(kFormationKinds[static_cast<std::size_t>(kind)]);
    root->SetTag(tags::kComplexRoot);
    Build b(root, v);
    return kBuilders[static_cast<std::size_t>(kind)](b);
}

GameObject* BuildShield(bool metal) {
    GameObject* o = GameObject::Create(metal ? "ShieldMetal" : "ShieldWood");
    o->SetTag(tags::kShield);
    AddSprite(o, kCombatArt, metal ? "shield_metal" : "shield_wood");
    // Carried by its ship: moved by its parent, not by forces, until it breaks.
    auto* rb = o->AddComponent<engine::Rigidbody>();
    rb->SetIsKinematic(true);
    // Gravity moves nothing while the body is kinematic; setting it here lets the shield fall as
    // soon as the body is freed.
    rb->SetUseGravity(true);
    o->AddComponent<engine::BoxCollider>()->SetSize({kShieldWidth, kShieldHeight, kDepth});
    auto* s = o->AddComponent<Shield>();
    s->HP = metal ? Shield::kMetalHP : kWoodShieldHP;
    // Splinters for wood, heavy shards for metal.
    s->particle =
        engine::Resources::Load(ParticleFX::TemplatePath(metal ? "BALLEXPL_HEAVYMETAL" : "BALLEXPL_SHURIKEN"));
    return o;
}

GameObject* BuildRopeSegment() {
    // Just a picture, with no body or collider: Rope hands it to each Vrope to draw its string
    // with.
    GameObject* o = GameObject::Create("RopeSegment");
    AddSprite(o, kCombatArt, "rope_segment");
    return o;
}

}  // namespace

// ---- Settings -----------------------------------------------------------------------------------

FormationSettings FormationSettings::Defaults() {
    // The plain variant, at index 0, keeps the initial values of FormationVariant, and so does
    // each field not set below. For tough these are the two linear drags, the string length, the
    // pad drop and the platform gap; for swift it is the break force.
    FormationSettings s;
    FormationVariant& tough = s.variants[1];
    tough.small = {"Enemies/StrongBalloon", 2, 14};
    tough.big = {"Enemies/BigBalloon", 3, 22};
    tough.climbSpeed = 280;
    tough.platformMass = 2.5f;
    tough.platformAngularDrag = 2.5f;
    tough.knotMass = 0.25f;
    tough.breakForce = 42000;
    FormationVariant& swift = s.variants[2];
    swift.small = {"Enemies/StrongBalloon", 2, 10};
    swift.big = {"Enemies/BigBalloon", 3, 16};
    swift.climbSpeed = 336;
    swift.platformMass = 1.5f;
    swift.platformDrag = 0.3f;
    swift.platformAngularDrag = 1.5f;
    swift.knotMass = 0.15f;
    swift.knotDrag = 0.8f;
    swift.stringLength = 100;
    swift.padDrop = 160;
    swift.platformGap = 200;
    return s;
}

FormationSettings FormationSettings::Parse(std::string_view text, const std::string& source) {
    // Starting from the full defaults means each way out returns a complete set. An unreadable
    // document or one without "variants" gives the defaults, and a bad variant entry is skipped
    // without losing the others.
    FormationSettings s = Defaults();
    const json doc = engine::ParseJsonText(text, source);
    if (doc.is_discarded() || !doc.is_object()) {
        engine::Log::Error("Formation content: " + source + " is not a JSON object; the default formations are used");
        return s;
    }
    const Reader reader(source);
    if (!doc.contains("variants")) return s;
    const json& variants = doc["variants"];
    if (!variants.is_object()) {
        reader.Fault("variants", "is not an object");
        return s;
    }
    for (const auto& [name, e] : variants.items()) {
        const std::string where = "variants." + name;
        // The size of the name list stands for "not found". A name's position is also its index in
        // `variants`, so the names must stay in the order that Defaults and the formation numbers
        // use.
        std::size_t index = kVariantNames.size();
        for (std::size_t i = 0; i < kVariantNames.size(); ++i)
            if (name == kVariantNames[i]) index = i;
        if (index == kVariantNames.size()) {
            reader.Fault(where, "is not a variant (plain, tough, swift)");
            continue;
        }
        if (!e.is_object()) {
            reader.Fault(where, "is not an object");
            continue;
        }
        reader.Variant(e, where, s.variants[index]);
    }
    return s;
}

FormationSettings FormationSettings::Load(const std::string& path) {
    // Defaults is passed as a function, to supply the settings when the file cannot be used.
    return LoadContent<FormationSettings>(path, kMaxFileBytes, "Formation content", "the default formations are used",
                                          Defaults);
}

// BuildFormation asks for these at the moment it builds, not at registration. Formations built
// earlier keep the numbers already copied into their bodies and components.
const FormationSettings& FormationSettings::Current() { return GameContent<FormationSettings>::Get(kFileName); }

void FormationSettings::SetCurrent(FormationSettings settings) {
    GameContent<FormationSettings>::Set(std::move(settings));
}

// ---- Registration -------------------------------------------------------------------------------

void RegisterFormationTemplates() {
    // Nine kinds in three variants. `n` is captured by value, because a builder can run long after
    // the loop variable is gone.
    for (int n = 0; n < 27; ++n)
        engine::Resources::Register(DayContent::FormationPath(n), [n] { return BuildFormation(n); });
    engine::Resources::Register("Enemies/ShieldWood", [] { return BuildShield(false); });
    engine::Resources::Register("Enemies/ShieldMetal", [] { return BuildShield(true); });
    // Rope loads this same path while a formation is being built, so it has to be registered
    // before the first formation is made.
    engine::Resources::Register(kRopeSegmentPath, [] { return BuildRopeSegment(); });
}

}  // namespace hamfall
