/*
 * Builds the dragon with its seat and meter, and the fly and fireball templates, from code plus
 * tuning values out of a JSON document. Parse starts from the defaults and overwrites a field only
 * with a value of the right kind and range, so one bad member costs nothing but itself. Content()
 * supplies the values, and BuildFly and CreateDragon copy them into the components they add.
 * CreateDragon registers the templates before it builds, since the dragon's component is given the
 * fireball template.
 */
#include "combat/DragonTemplates.h"

#include "combat/Arrow.h"
#include "combat/CombatTags.h"
#include "combat/Fluffy.h"
#include "combat/Fly.h"
#include "combat/GunTemplates.h"
#include "engine/AnimatedSprite.h"
#include "engine/BoxCollider.h"
#include "engine/ClippedSprite.h"
#include "engine/GameObject.h"
#include "engine/JsonText.h"
#include "engine/Resources.h"
#include "engine/Rigidbody.h"
#include "engine/SphereCollider.h"
#include "engine/TextLabel.h"
#include "engine/World.h"
#include "game/Spawn.h"
#include "util/ContentFile.h"
#include "util/SceneBuilding.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace hamfall {

namespace {

using engine::GameObject;
using engine::Vector3;
using nlohmann::json;

constexpr const char* kContentFile = "dragon.json";
// A content file is a few hundred bytes; anything far larger is not one.
constexpr std::uintmax_t kMaxFileBytes = 64 * 1024;

const DragonContent& Content() { return GameContent<DragonContent>::Get(kContentFile); }

// One member of a section into its field; a bad value is logged and the default kept.
void Number(const json& section, const char* name, const std::string& where, float min, float max, float& out) {
    const auto it = section.find(name);
    if (it == section.end()) return;
    // The type test comes first because reading a string as a double would throw. Finiteness has
    // its own test, as NaN would pass both range comparisons. The limits themselves are accepted.
    if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < min || it->get<double>() > max) {
        engine::Log::Warning("Dragon content " + where + "." + name + " must be a number from " + std::to_string(min) +
                             " to " + std::to_string(max) + "; the default is kept");
        return;
    }
    out = it->get<float>();
}
void Whole(const json& section, const char* name, const std::string& where, int min, int max, int& out) {
    const auto it = section.find(name);
    if (it == section.end()) return;
    // A value written 3.0 is refused, since the parser stores it as floating point. The range is
    // checked in 64 bits before narrowing, so 4294967297 is rejected instead of wrapping to 1.
    if (!it->is_number_integer() || it->get<std::int64_t>() < min || it->get<std::int64_t>() > max) {
        engine::Log::Warning("Dragon content " + where + "." + name + " must be a whole number from " +
                             std::to_string(min) + " to " + std::to_string(max) + "; the default is kept");
        return;
    }
    out = static_cast<int>(it->get<std::int64_t>());
}
// A section by name; an empty object (with a log line when it is there but not an object).
json Section(const json& doc, const char* name, const std::string& source) {
    const auto it = doc.find(name);
    // A missing section is not logged. The empty object makes each lookup in it miss, which leaves
    // the defaults in place.
    if (it == doc.end()) return json::object();
    if (!it->is_object()) {
        engine::Log::Warning("Dragon content " + source + ": " + name + " is not an object; its defaults are kept");
        return json::object();
    }
    return *it;
}

// The dragon's bob ends at this local position of its seat; the seat is placed so that the
// dragon's rest position is just below it.
const Vector3 kSeatLocal{670, 170, -160};
// The mouth, to the upper left of the dragon's centre (it faces the play area on its left).
const Vector3 kMouth{-74, -3, -1};
// Fireballs leave the mouth in the arrows' plane (z 1), where the balloons are hit.
constexpr float kShotPlaneZ = 1;
constexpr float kDragonTouchWidth = 250, kDragonTouchHeight = 250, kTouchDepth = 40;
constexpr float kFlyRadius = 38;
constexpr float kFireballSize = 56;
// The meter's bar runs in the tube of its frame; the badge with the fly sits on top.
const Vector3 kBarLocal{0, -36, -1};
// Bar, badge and label sit at z −1, −2 and −3, so no two of them share a depth.
const Vector3 kLabelLocal{0, -40, -3};
const Vector3 kBadgeLocal{0, 100, -2};

engine::AnimatedSprite* Animated(GameObject* o, const char* first, const char* clip) {
    auto* anim = o->AddComponent<engine::AnimatedSprite>();
    anim->SetSprite(kDragonCollection, first);
    anim->defaultClip = clip;
    return anim;
}

GameObject* BuildFly() {
    const DragonContent& c = Content();
    GameObject* root = GameObject::Create("Fly");
    root->SetTag(tags::kFly);
    Animated(root, "fly_1", "buzz");
    auto* body = root->AddComponent<engine::Rigidbody>();
    body->SetUseGravity(false);
    // Kinematic and without gravity, the fly is moved by code, not by forces. As a trigger on a
    // kinematic body it is also passed over by BottomTrigger::FellBeside.
    body->SetIsKinematic(true);
    auto* sphere = root->AddComponent<engine::SphereCollider>();
    sphere->SetRadius(kFlyRadius);
    sphere->SetTrigger(true);
    auto* fly = root->AddComponent<Fly>();
    fly->baseVerticalSpeed = c.flyBaseVerticalSpeed;
    fly->horizontalSpeedChangeRate = c.flyHorizontalSpeedChangeRate;
    fly->maxHorizontalSpeed = c.flyMaxHorizontalSpeed;
    return root;
}

GameObject* BuildFireball() {
    GameObject* root = GameObject::Create("Fireball");
    // The fireball carries the arrow tag and an Arrow component, so code that looks for arrows
    // finds it too; the type set below tells it apart.
    root->SetTag(tags::kArrow);
    auto* body = root->AddComponent<engine::Rigidbody>();
    body->SetUseGravity(false);
    body->SetMass(0.1f);
    body->SetCollisionDetection(engine::CollisionDetectionMode::Continuous);
    auto* box = root->AddComponent<engine::BoxCollider>();
    box->SetSize({kFireballSize, kFireballSize, 20});
    box->SetTrigger(true);
    Animated(root, "fireball_1", "fireball");
    auto* arrow = root->AddComponent<Arrow>();
    arrow->type = ArrowTypes::fireball;
    arrow->HP = 1;
    // Looked up when the fireball is built, and RegisterDragonTemplates does not register this
    // path, so the label template has to be registered by then.
    arrow->scoreLabel = engine::Resources::Load(kScoreLabelPath);
    return root;
}

}  // namespace

DragonContent DragonContent::Parse(const std::string& text, const std::string& source) {
    DragonContent c;
    const json doc = engine::ParseJsonText(text, source);
    if (doc.is_discarded() || !doc.is_object()) {
        engine::Log::Warning("The dragon content " + source + " is not a JSON object; the built-in values are used");
        return c;
    }
    const json dragon = Section(doc, "dragon", source);
    // The lower limit is a float slightly below 0.01 once widened to double, so a document value
    // of exactly 0.01 passes.
    Number(dragon, "fireRate", source + ": dragon", 0.01f, 10, c.fireRate);
    // The key must match this spelling exactly; a member under another name is ignored without a
    // log line.
    Whole(dragon, "nuberOfFireballs", source + ": dragon", 0, 100, c.nuberOfFireballs);
    // The one value here that may be negative, so the step can turn either way.
    Number(dragon, "rotationStep", source + ": dragon", -90, 90, c.rotationStep);
    const json fly = Section(doc, "fly", source);
    Number(fly, "baseVerticalSpeed", source + ": fly", 0, 2000, c.flyBaseVerticalSpeed);
    Number(fly, "horizontalSpeedChangeRate", source + ": fly", 0, 100, c.flyHorizontalSpeedChangeRate);
    Number(fly, "maxHorizontalSpeed", source + ": fly", 0, 2000, c.flyMaxHorizontalSpeed);
    return c;
}

DragonContent DragonContent::Load(const std::string& path) {
    return LoadContent<DragonContent>(path, kMaxFileBytes, "Dragon content", "the built-in values are used",
                                      [] { return DragonContent{}; });
}

void RegisterDragonTemplates() {
    // A template already found at the path is kept, so repeated calls change nothing.
    if (!engine::Resources::Load(Spawn::kFlyPath)) engine::Resources::Register(Spawn::kFlyPath, BuildFly);
    if (!engine::Resources::Load(kFireballPath)) engine::Resources::Register(kFireballPath, BuildFireball);
}

GameObject* CreateDragon(Vector3 at, Vector3 meterAt) {
    RegisterDragonTemplates();
    engine::World::BuildScope scope;

    GameObject* meter = GameObject::Create("FlyOMeter");
    meter->GetTransform().SetPosition(meterAt);
    AddSprite(meter, kDragonCollection, "fly_o_meter_frame");
    GameObject* barObject = MakeChild("FlyOMeterBar", kBarLocal, &meter->GetTransform());
    auto* bar = barObject->AddComponent<engine::ClippedSprite>();
    bar->SetSprite(kDragonCollection, "fly_o_meter_bar");
    GameObject* badge = MakeChild("FlyOMeterParticles", kBadgeLocal, &meter->GetTransform());
    engine::TextLabel* label = AddLabel(MakeChild("FlyOMeterLabel", kLabelLocal, &meter->GetTransform()), "0", 46);
    label->outlineColor = kInkColor;
    label->outlineWidth = 4;

    GameObject* seat = GameObject::Create("DragonSeat");
    // Subtracting the seat offset puts the dragon itself at the requested point: for (600, 100, 5)
    // the seat goes to (−70, −70, 165), and adding (670, 170, −160) gives (600, 100, 5) again.
    seat->GetTransform().SetPosition({at.x - kSeatLocal.x, at.y - kSeatLocal.y, at.z - kSeatLocal.z});
    GameObject* dragon = MakeChild("Cheerleader", kSeatLocal, &seat->GetTransform());
    engine::AnimatedSprite* anim = Animated(dragon, "fluffy_idle_1", "idle");
    auto* touch = dragon->AddComponent<engine::BoxCollider>();
    touch->SetSize({kDragonTouchWidth, kDragonTouchHeight, kTouchDepth});
    touch->SetTrigger(true);
    MakeChild("mouthPos", kMouth, &dragon->GetTransform());
    // The local z cancels the dragon's own depth: with at.z = −20 it is 21, and −20 + 21 puts the
    // start at world z 1. A change of the dragon's depth after building would carry the start
    // along with it.
    GameObject* start = MakeChild("FireBallStart", {kMouth.x, kMouth.y, kShotPlaneZ - at.z}, &dragon->GetTransform());

    auto* fluffy = dragon->AddComponent<Fluffy>();
    const DragonContent& c = Content();
    fluffy->fireRate = c.fireRate;
    fluffy->nuberOfFireballs = c.nuberOfFireballs;
    fluffy->rotationStep = c.rotationStep;
    fluffy->fluffyAnimated = anim;
    fluffy->firBallStartPos = start;
    // Depends on the registration at the top of this function; without it the path might have no
    // template yet.
    fluffy->fireball = engine::Resources::Load(kFireballPath);
    fluffy->flyOMeterBar = bar;
    fluffy->flyOMeterLabel = label;
    fluffy->particleAnchor = badge;
    // Just the dragon is returned. The seat is its parent, and the meter is a separate root that
    // the Fluffy component reaches through the bar, label and anchor set above.
    return dragon;
}

}  // namespace hamfall
