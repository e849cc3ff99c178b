/*
 * Builds the gun, its ten arrows, the two secondary projectiles, the score label and the laser
 * line as templates whose numbers and picture names come from a content file. RegisterGunTemplates
 * reads that file over built-in defaults into one shared GunValues, held by Current(), and
 * registers a builder for each path not yet known. The builders read Current() when they run, not
 * when they are registered. The builders also look each other's templates up by path, so the parts
 * are registered before the things that use them. CreateGun places an instance of the gun in the
 * world and triggers the registration when the gun's path is unknown.
 */
#include "combat/GunTemplates.h"

#include "combat/Arrow.h"
#include "combat/ArrowHeavyUpgraded.h"
#include "combat/ArrowMetalUpgraded.h"
#include "combat/ArrowWithBomb.h"
#include "combat/CombatTags.h"
#include "combat/GunHandler.h"
#include "engine/BoxCollider.h"
#include "engine/GameObject.h"
#include "engine/GamePaths.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Rigidbody.h"
#include "engine/Sprite.h"
#include "engine/TextLabel.h"
#include "engine/World.h"
#include "util/ContentFile.h"
#include "util/SceneBuilding.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <string>

namespace hamfall {

namespace {

using nlohmann::json;

constexpr const char* kCollection = "combat";

// One arrow template's designer values.
struct ArrowValues {
    // The field order matters: Defaults() fills the shuriken and the heavy drop by position, from
    // type to sprite, and leaves the fuse at its initial value.
    ArrowTypes type = ArrowTypes::normal;
    int HP = 1;
    int HpPerSec = 1;
    float ArrowSpeed = 2600;
    std::string clipId;
    float mass = 0.1f;
    std::string sprite;
    // The bomb arrow's fuse in seconds.
    float fuse = 3;
};

// One full set of values. The index in arrows is the same as in kArrowPaths, kMembers and the
// handler's own arrows, so an arrow that moves in one of them has to move in all.
struct GunValues {
    std::array<ArrowValues, 10> arrows;
    // The upgraded metal arrow's shurikens and the upgraded heavy arrow's dropped load.
    ArrowValues shuriken, heavyDrop;
    float reloadRate = 0.5f;
    float reTurnDelay = 2;
    float fanStartPlain = GunHandler::kFanStartPlain;
    float fanStartUpgraded = GunHandler::kFanStartUpgraded;
    float fanStep = GunHandler::kFanStep;
};

// The content's member name of each template, in the order of kArrowPaths.
constexpr std::array<const char*, 10> kMembers{"normal",        "multi",          "fire",          "metal",
                                               "heavy",         "normalUpgraded", "multiUpgraded", "fireUpgraded",
                                               "metalUpgraded", "heavyUpgraded"};
// Indexed by kind, 0 to 4, and used to compose the default picture names; the upgraded arrows
// reuse the same five entries.
constexpr std::array<const char*, 5> kKindNames{"normal", "multi", "fire", "metal", "heavy"};
constexpr std::array<const char*, 5> kSounds{"ARROW_NORMAL", "ARROW_MULTI", "ARROW_FIRE", "ARROW_METAL", "ARROW_HEAVY"};
// The physics layer moves nothing farther than 200 units a step (10000 units a second).
constexpr float kFastestArrow = 10000;

// The built-in values (those the content file ships with), for a file that cannot be read.
constexpr std::array<int, 10> kDefaultHP{1, 1, 1, 2, 3, 2, 1, 2, 3, 4};
// Goes into HpPerSec. Only the two fire arrows, at 2 and 7, have a value above zero.
constexpr std::array<int, 10> kDefaultBurn{0, 0, 1, 0, 0, 0, 0, 2, 0, 0};
constexpr std::array<float, 10> kDefaultSpeed{2600, 2600, 2400, 2900, 2200, 2800, 2600, 2500, 3000, 2300};
constexpr std::array<float, 10> kDefaultMass{0.1f, 0.1f, 0.1f, 0.2f, 0.4f, 0.1f, 0.1f, 0.1f, 0.2f, 0.4f};

// Derives the ten arrows from the tables. Index 7, for example, gives kind 7 % 5 = 2, so it gets
// the fire type, the ARROW_FIRE sound and the picture arrow_fire_upgraded, with HP 2, burn 2 and
// speed 2500 from its own column.
GunValues Defaults() {
    GunValues v;
    for (int i = 0; i < 10; ++i) {
        const auto at = static_cast<std::size_t>(i);
        ArrowValues& a = v.arrows[at];
        const int kind = i % 5;
        a.HP = kDefaultHP[at];
        a.HpPerSec = kDefaultBurn[at];
        a.ArrowSpeed = kDefaultSpeed[at];
        a.mass = kDefaultMass[at];
        // The cast needs ArrowTypes to number the five kinds from 0 in the order of kKindNames.
        a.type = static_cast<ArrowTypes>(kind);
        a.clipId = kSounds[static_cast<std::size_t>(kind)];
        a.sprite = std::string("arrow_") + kKindNames[static_cast<std::size_t>(kind)] + (i >= 5 ? "_upgraded" : "");
    }
    v.shuriken = {ArrowTypes::shuriken, 1, 0, 1800, "", 0.05f, "shuriken"};
    // Speed 0, as the drop is moved by the gravity BuildHeavyDrop turns on. The file's lower limit
    // of 1 is not applied to this built-in value.
    v.heavyDrop = {ArrowTypes::heavy, 3, 0, 0, "", 1, "heavy_drop"};
    return v;
}

// Reads single members into a value that already holds its default. A missing member leaves it
// alone silently, and an unfit one is logged with its place and leaves it alone too, so one bad
// entry never spoils its neighbours.
class Reader {
public:
    void Fault(const std::string& where, const std::string& problem) const {
        engine::Log::Warning("Arrow content " + std::string(kArrowsContentFile) + ": " + where + ": " + problem +
                             "; the default is kept");
    }
    void Number(const json& o, const char* member, const std::string& where, float lo, float hi, float& out) const {
        const auto it = o.find(member);
        if (it == o.end()) return;
        // The type test comes first because get would throw on a text or an object; the later
        // tests run only on a number.
        if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < lo || it->get<double>() > hi) {
            Fault(where + "." + member, "not a number from " + std::to_string(lo) + " to " + std::to_string(hi));
            return;
        }
        out = it->get<float>();
    }
    void Int(const json& o, const char* member, const std::string& where, int lo, int hi, int& out) const {
        const auto it = o.find(member);
        if (it == o.end()) return;
        // A number written with a fraction, even 2.0, is refused, as the parser stores it as
        // floating point. The range is tested in 64 bits before the value is narrowed to int, so a
        // large number cannot wrap into the range.
        if (!it->is_number_integer() || it->get<std::int64_t>() < lo || it->get<std::int64_t>() > hi) {
            Fault(where + "." + member, "not a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
            return;
        }
        out = static_cast<int>(it->get<std::int64_t>());
    }
    void Text(const json& o, const char* member, const std::string& where, std::string& out) const {
        const auto it = o.find(member);
        if (it == o.end()) return;
        if (!it->is_string()) {
            Fault(where + "." + member, "not a text");
            return;
        }
        out = it->get<std::string>();
    }
};

// Starts from the defaults on each call, so a member removed from the file goes back to its
// built-in value instead of keeping the one read before.
GunValues LoadValues() {
    GunValues v = Defaults();
    const std::string path = engine::GamePaths::Content(kArrowsContentFile);
    const json doc = ReadContentJson(path);
    if (doc.is_discarded() || !doc.is_object()) {
        engine::Log::Warning("Cannot read the arrow content " + path + "; the built-in arrows are used");
        return v;
    }
    const Reader r;
    if (const auto gun = doc.find("gun"); gun != doc.end() && gun->is_object()) {
        r.Number(*gun, "reloadRate", "gun", 0, 60, v.reloadRate);
        r.Number(*gun, "reTurnDelay", "gun", 0, 60, v.reTurnDelay);
        r.Number(*gun, "fanStartPlain", "gun", -45, 45, v.fanStartPlain);
        r.Number(*gun, "fanStartUpgraded", "gun", -45, 45, v.fanStartUpgraded);
        r.Number(*gun, "fanStep", "gun", 0, 45, v.fanStep);
    }
    // Without the arrows object the built-in arrows stay, but the gun values read just above are
    // still returned.
    const auto arrows = doc.find("arrows");
    if (arrows == doc.end() || !arrows->is_object()) {
        r.Fault("arrows", "missing or not an object");
        return v;
    }
    // One reader for all twelve entries. It accepts a fuse for each of them, though only the arrow
    // built with ArrowWithBomb uses it.
    const auto read = [&](const char* member, ArrowValues& a) {
        const auto it = arrows->find(member);
        if (it == arrows->end()) return;
        if (!it->is_object()) {
            r.Fault(std::string("arrows.") + member, "not an object");
            return;
        }
        const std::string where = std::string("arrows.") + member;
        r.Int(*it, "HP", where, 1, 100, a.HP);
        r.Int(*it, "HpPerSec", where, 0, 100, a.HpPerSec);
        r.Number(*it, "ArrowSpeed", where, 1, kFastestArrow, a.ArrowSpeed);
        r.Number(*it, "mass", where, 0.001f, 100, a.mass);
        r.Number(*it, "fuse", where, 0.1f, 60, a.fuse);
        r.Text(*it, "clipId", where, a.clipId);
        r.Text(*it, "sprite", where, a.sprite);
    };
    for (std::size_t i = 0; i < kMembers.size(); ++i) read(kMembers[i], v.arrows[i]);
    read("shuriken", v.shuriken);
    read("heavyDrop", v.heavyDrop);
    return v;
}

// Common builder of the arrows, the shuriken and the heavy drop. The path decides the component
// and the values decide the rest; the shuriken and drop builders then change the collider and the
// picture's direction on the result.
engine::GameObject* BuildArrow(const std::string& path, const ArrowValues& values) {
    // The object is named after the last part of the path: "Arrows/normal" gives "normal". A path
    // without a slash is used whole, since npos + 1 wraps to 0.
    engine::GameObject* root = engine::GameObject::Create(path.substr(path.rfind('/') + 1));
    root->SetTag(tags::kArrow);
    auto* body = root->AddComponent<engine::Rigidbody>();
    // Flies straight until it sticks; then it hangs under gravity from its joint.
    body->SetUseGravity(false);
    body->SetMass(values.mass);
    body->SetCollisionDetection(engine::CollisionDetectionMode::Continuous);
    auto* box = root->AddComponent<engine::BoxCollider>();
    box->SetSize({150, 14, 20});
    box->SetTrigger(true);
    // The art points right; an arrow flies along its own -x.
    engine::Sprite* sprite = AddSprite(root, kCollection, values.sprite);
    sprite->flipX = true;
    // Each branch below sets this pointer to the one arrow component it adds, so the shared fields
    // can be filled once through the base class.
    Arrow* arrow = nullptr;
    // The three upgrades that act on a second tap.
    if (path == kArrowPaths[7]) {
        auto* bomb = root->AddComponent<ArrowWithBomb>();
        bomb->timer = values.fuse;
        arrow = bomb;
    } else if (path == kArrowPaths[8]) {
        auto* metal = root->AddComponent<ArrowMetalUpgraded>();
        // The child is looked up while the arrow is being built, so its path has to be registered
        // by then. The heavy upgrade does the same with its drop.
        metal->childTemplate = engine::Resources::Load(ArrowMetalUpgraded::kShurikenPath);
        arrow = metal;
    } else if (path == kArrowPaths[9]) {
        auto* heavy = root->AddComponent<ArrowHeavyUpgraded>();
        heavy->childTemplate = engine::Resources::Load(ArrowHeavyUpgraded::kDropPath);
        arrow = heavy;
    } else {
        arrow = root->AddComponent<Arrow>();
    }
    arrow->type = values.type;
    arrow->HP = values.HP;
    arrow->HpPerSec = values.HpPerSec;
    arrow->ArrowSpeed = values.ArrowSpeed;
    arrow->clipId = values.clipId;
    arrow->scoreLabel = engine::Resources::Load(kScoreLabelPath);
    return root;
}

engine::GameObject* BuildScoreLabel() {
    engine::GameObject* root = engine::GameObject::Create("FloatingScore");
    engine::TextLabel* label = AddLabel(root, "", 44, "display", {Arrow::kLabelR, Arrow::kLabelG, Arrow::kLabelB, 1});
    label->outlineColor = kInkColor;
    label->outlineWidth = 4;
    return root;
}

// A thin line from the muzzle across the whole view, invisible until the pickup shows it.
constexpr float kLaserLength = 1800;
// In the gun's local space, where the arrows' side is negative x.
constexpr float kMuzzleX = -130;

// The quarter turn lays the stretched local y along the gun's x axis; the y scale is 1800 / 64 =
// 28.125. Alpha starts at 0, and GunHandler's ShowLaserGuide is what makes the line visible.
engine::GameObject* BuildLaserGuide() {
    engine::GameObject* root = engine::GameObject::Create("LaserGuide");
    AddSprite(root, kCollection, "laser_line")->SetColor({1, 1, 1, 0});
    root->GetTransform().SetLocalEulerAngles({0, 0, 90});
    root->GetTransform().SetLocalScale({1, kLaserLength / 64, 1});
    return root;
}

// The shared values, created on first use. The second static exists only for its initialiser,
// which registers the reset callback a single time; after a reset the defaults apply until
// RegisterGunTemplates reads the file again.
GunValues& Current() {
    static GunValues values = Defaults();
    static const bool forgettable = (OnForgetContent([] { Current() = Defaults(); }), true);
    (void)forgettable;
    return values;
}

// A shuriken of the metal burst: round, so its trigger is square and it shows unflipped.
engine::GameObject* BuildShuriken() {
    engine::GameObject* root = BuildArrow(ArrowMetalUpgraded::kShurikenPath, Current().shuriken);
    root->GetComponent<engine::BoxCollider>()->SetSize({44, 44, 20});
    root->GetComponent<engine::Sprite>()->flipX = false;
    return root;
}

// The heavy arrow's load: it falls under gravity, and its trigger is deep enough to reach the
// balloons and pigs behind the depth it drops at.
engine::GameObject* BuildHeavyDrop() {
    engine::GameObject* root = BuildArrow(ArrowHeavyUpgraded::kDropPath, Current().heavyDrop);
    root->GetComponent<engine::Rigidbody>()->SetUseGravity(true);
    root->GetComponent<engine::BoxCollider>()->SetSize({76, 84, 140});
    root->GetComponent<engine::Sprite>()->flipX = false;
    return root;
}

// Builds the mount with a fixed stand and a turning Gun beside it. Body, loaded arrow, laser line
// and handle are children of the Gun, so they turn with it, and all four sit at local y 64 to
// share one axis.
engine::GameObject* BuildGun() {
    const GunValues& values = Current();
    engine::GameObject* mount = engine::GameObject::Create("GunMount");
    engine::Transform* m = &mount->GetTransform();
    AddSprite(MakeChild("GunStand", {0, -55, 6}, m), kCollection, "gun_stand");
    engine::GameObject* gun = MakeChild("Gun", {0, 0, 0}, m);
    engine::Transform* g = &gun->GetTransform();
    // The gun is touched anywhere on its body or stand; it stays out of the arrows' depth.
    auto* touchArea = gun->AddComponent<engine::BoxCollider>();
    // With the centre below, the area spans x from -160 to 160 and y from -100 to 140 around the
    // gun's pivot.
    touchArea->SetSize({320, 240, 1});
    touchArea->SetCenter({0, 20, 0});
    touchArea->SetTrigger(true);
    // For fingers in either control mode, not for the arrows or their loads.
    touchArea->SetSimulated(false);
    engine::Sprite* body = AddSprite(MakeChild("GunBody", {0, 64, 0}, g), kCollection, "gun_body");
    body->flipX = true;
    // Starts in the hidden position at x -8; the handler slides it out to x -102 when it loads.
    engine::GameObject* loaded = MakeChild("LoadedArrow", GunHandler::kUnloadedPosition, g);
    AddSprite(loaded, kCollection, values.arrows[0].sprite)->flipX = true;
    engine::GameObject* laser = engine::Instantiate(engine::Resources::Load(kLaserGuidePath), g);
    // The laser may be absent; the gun is then built without it and the handler's laserGuide stays
    // empty.
    if (laser) {
        laser->SetName("LaserGuide");
        // The line is placed by its middle: -130 - 900 = -1030, so its near end falls on the
        // muzzle at -130 and its far end at -1930.
        laser->GetTransform().SetLocalPosition({kMuzzleX - kLaserLength / 2, 64, 2});
    }
    engine::GameObject* handle = MakeChild("GunHandle", {0, 64, -5}, g);
    AddSprite(handle, kCollection, "gun_handle");
    auto* handler = handle->AddComponent<GunHandler>();
    for (std::size_t i = 0; i < kArrowPaths.size(); ++i) handler->arrows[i] = engine::Resources::Load(kArrowPaths[i]);
    handler->loadedArrowSprite = loaded;
    // The ten picture names below follow the arrow order: 0 to 4 are the plain kinds and 5 to 9
    // their upgrades, with the handler's double names taking the multi arrows at 1 and 6.
    const auto sprite = [&](int i) { return values.arrows[static_cast<std::size_t>(i)].sprite; };
    handler->normalArrowSprite = sprite(0);
    handler->doubleArrowSprite = sprite(1);
    handler->fireArrowSprite = sprite(2);
    handler->metalArrowSprite = sprite(3);
    handler->heavyArrowSprite = sprite(4);
    handler->normalUpgrArrowSprite = sprite(5);
    handler->doubleUpgrArrowSprite = sprite(6);
    handler->fireUpgrArrowSprite = sprite(7);
    handler->metalUpgrArrowSprite = sprite(8);
    handler->heavyUpgrArrowSprite = sprite(9);
    if (laser) handler->laserGuide = laser->GetComponent<engine::Sprite>();
    // These are copies, so a gun that is already built keeps its timing and fan when Current()
    // changes later.
    handler->reloadRate = values.reloadRate;
    handler->reTurnDelay = values.reTurnDelay;
    handler->fanStartPlain = values.fanStartPlain;
    handler->fanStartUpgraded = values.fanStartUpgraded;
    handler->fanStep = values.fanStep;
    return mount;
}

}  // namespace

void RegisterGunTemplates() {
    // The builders read the values when they build, so registering once is enough; a template
    // is never replaced, as a live gun holds the arrow templates it fires.
    Current() = LoadValues();
    // A path that already loads is left as it is, which makes repeated calls harmless to the
    // templates while the values above are still refreshed.
    const auto once = [](const std::string& path, engine::Template::Builder builder) {
        if (!engine::Resources::Load(path)) engine::Resources::Register(path, std::move(builder));
    };
    once(kScoreLabelPath, BuildScoreLabel);
    once(kLaserGuidePath, BuildLaserGuide);
    once(ArrowMetalUpgraded::kShurikenPath, BuildShuriken);
    once(ArrowHeavyUpgraded::kDropPath, BuildHeavyDrop);
    for (std::size_t i = 0; i < kArrowPaths.size(); ++i) {
        const std::string path = kArrowPaths[i];
        // Path and index are captured by value because the builder outlives this loop. The arrow's
        // values are not captured, so the builder sees whatever Current() holds when it runs.
        once(path, [path, i] { return BuildArrow(path, Current().arrows[i]); });
    }
    // Registered last, as BuildGun loads the laser line and all ten arrows. CreateGun relies on
    // this order too: finding the gun's path tells it that the others were registered.
    once(kGunPath, BuildGun);
}

// Returns nullptr when no instance could be made. The gun is placed in world space first and
// attached to the parent afterwards, so a moved or scaled parent does not shift it.
engine::GameObject* CreateGun(engine::Transform* parent) {
    if (!engine::Resources::Load(kGunPath)) RegisterGunTemplates();
    engine::GameObject* mount =
        engine::Instantiate(engine::Resources::Load(kGunPath), {1024, 120, -30}, engine::Vector3::Zero());
    if (!mount) return nullptr;
    mount->SetName("GunMount");
    if (parent) mount->GetTransform().SetParent(parent, true);
    return mount;
}

}  // namespace hamfall
