/*
 * Builds the pickup carrier, the skull and the two edge trigger volumes in code, with designer
 * values read from a JSON file. RegisterPickupTemplates hands the engine two builders; when one
 * runs, it asks PickupContent::Game for the values, which loads the file on first use and keeps
 * the result by path. Load starts from the struct's defaults and lets a SectionReader replace them
 * one at a time, so a builder gets a full set of values even from a missing or broken file.
 * CreateTriggers uses the same values but builds its objects at once.
 */
#include "combat/PickupTemplates.h"

#include "combat/Addon.h"
#include "combat/Addons.h"
#include "combat/Balloon.h"
#include "combat/BottomTrigger.h"
#include "combat/CombatTags.h"
#include "combat/FormationTemplates.h"
#include "combat/Skull.h"
#include "combat/TopTrigger.h"
#include "combat/Vrope.h"
#include "engine/BoxCollider.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/GamePaths.h"
#include "engine/JsonText.h"
#include "engine/Log.h"
#include "engine/Mathf.h"
#include "engine/Resources.h"
#include "engine/Rigidbody.h"
#include "engine/SphereCollider.h"
#include "engine/Sprite.h"
#include "game/ParticleFX.h"
#include "game/Spawn.h"
#include "util/ContentFile.h"
#include "util/SceneBuilding.h"
#include "util/View.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <functional>
#include <map>

namespace hamfall {

namespace {

using nlohmann::json;

constexpr const char* kContentFile = "pickups.json";
constexpr const char* kCollection = "combat";
constexpr const char* kSkullPath = "Pickups/Skull";
// A content file is a few kilobytes; anything far larger is not one.
constexpr std::uintmax_t kMaxFileBytes = 1024 * 1024;
// The icon sits just in front of its base.
constexpr float kIconDepth = -1;
// Collider size of the pickup's base; the height is used for the depth as well.
constexpr float kBaseWidth = 120;
constexpr float kBaseHeight = 70;

// Reads the members of one section, each into its field; a bad value is logged and the default
// kept.
class SectionReader {
public:
    // Looks the section up once and keeps a pointer into `doc`, so the document must outlive the
    // reader. An absent section leaves `node` null without a warning; one that is not an object is
    // logged and then treated as absent.
    SectionReader(const json& doc, std::string source, std::string section)
        : source(std::move(source)), section(std::move(section)) {
        // The parameter `section` has been moved from by now, so the member is named through
        // `this`.
        if (doc.contains(this->section)) {
            if (doc[this->section].is_object())
                node = &doc[this->section];
            else
                Fault("", "is not an object");
        }
    }

    // Both ends of the range are allowed. `out` is written only after every check has passed, so
    // the caller's default survives a bad value; an absent member returns without a warning.
    void Number(const char* name, float& out, float min, float max) const {
        const json* v = Member(name);
        if (!v) return;
        // The type test comes first because nlohmann's `get` throws on a value that is not a
        // number.
        if (!v->is_number() || !std::isfinite(v->get<double>()) || v->get<double>() < min || v->get<double>() > max) {
            Fault(name, engine::Format("must be a number from {0} to {1}", min, max));
            return;
        }
        out = v->get<float>();
    }
    void Whole(const char* name, int& out, int min, int max) const {
        const json* v = Member(name);
        if (!v) return;
        // A number written with a decimal point is not an integer to nlohmann: 50 is taken, 50.0
        // is refused.
        if (!v->is_number_integer() || v->get<std::int64_t>() < min || v->get<std::int64_t>() > max) {
            Fault(name, engine::Format("must be a whole number from {0} to {1}", min, max));
            return;
        }
        out = static_cast<int>(v->get<std::int64_t>());
    }
    // An empty text is accepted; BuildSkull takes an empty `endEffect` to mean no effect.
    void Text(const char* name, std::string& out) const {
        const json* v = Member(name);
        if (!v) return;
        if (!v->is_string()) {
            Fault(name, "must be a text");
            return;
        }
        out = v->get<std::string>();
    }
    // Takes both numbers or neither, and sets z to 0.
    void Pair(const char* name, engine::Vector3& out, float min, float max) const {
        const json* v = Member(name);
        if (!v) return;
        // The array and size tests must precede the indexing, which nlohmann does not check on a
        // const array.
        if (!v->is_array() || v->size() != 2 || !(*v)[0].is_number() || !(*v)[1].is_number() ||
            std::fabs((*v)[0].get<double>()) > max || std::fabs((*v)[1].get<double>()) > max ||
            (*v)[0].get<double>() < min || (*v)[1].get<double>() < min) {
            Fault(name, engine::Format("must be [x, y], each from {0} to {1}", min, max));
            return;
        }
        out = {(*v)[0].get<float>(), (*v)[1].get<float>(), 0};
    }
    // Only logs; keeping or restoring the default is up to the caller. "silverUpTo" in section
    // "tiers" is reported as "tiers.silverUpTo", and an empty name reports the section itself.
    void Fault(std::string_view name, std::string_view problem) const {
        const std::string where = name.empty() ? section : section + "." + std::string(name);
        engine::Log::Warning(
            engine::Format("Pickup content {0}: {1} {2}; the default is kept", source, where, problem));
    }

private:
    const json* Member(const char* name) const { return node && node->contains(name) ? &(*node)[name] : nullptr; }
    const json* node = nullptr;
    std::string source;
    std::string section;
};

// ---- The carrier --------------------------------------------------------------------------------

engine::GameObject* BuildCarrier(const PickupContent& c) {
    // The balloon and the base are two separate bodies under a root that has none, the balloon
    // `stringLength` above the base. The icon is a child of the base and so moves with it.
    engine::GameObject* root = engine::GameObject::Create("Addon");
    root->SetTag(tags::kComplexRoot);

    engine::GameObject* balloonObject = MakeChild("BalloonMagic", {0, c.stringLength, 0}, &root->GetTransform());
    balloonObject->SetTag(tags::kBalloon);
    AddSprite(balloonObject, kCollection, "balloon_magic");
    auto* balloonBody = balloonObject->AddComponent<engine::Rigidbody>();
    balloonBody->SetUseGravity(false);
    balloonBody->SetMass(c.balloonMass);
    auto* balloonCollider = balloonObject->AddComponent<engine::SphereCollider>();
    balloonCollider->SetRadius(c.balloonRadius);
    balloonCollider->SetTrigger(true);
    auto* balloon = balloonObject->AddComponent<Balloon>();
    balloon->speed = c.balloonSpeed;
    balloon->HP = 1;
    balloon->isMagic = true;

    engine::GameObject* base = MakeChild("AddonBase", {0, 0, 0}, &root->GetTransform());
    AddSprite(base, kCollection, "pickup_bronze");
    auto* baseBody = base->AddComponent<engine::Rigidbody>();
    baseBody->SetMass(c.baseMass);
    baseBody->SetDrag(c.baseDrag);
    // Keeps the base, and the icon on it, from turning as it swings or falls.
    baseBody->SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
    auto* baseCollider = base->AddComponent<engine::BoxCollider>();
    baseCollider->SetSize({kBaseWidth, kBaseHeight, kBaseHeight});
    baseCollider->SetTrigger(true);
    auto* pickup = base->AddComponent<Addon>();
    pickup->releaseSpeed = c.releaseSpeed;
    pickup->releaseDepth = c.releaseDepth;
    pickup->flightDepth = c.flightDepth;
    pickup->flightSpeed = c.flightSpeed;
    pickup->laserSeconds = c.laserSeconds;

    engine::GameObject* icon = MakeChild("AddonImage", {0, 0, kIconDepth}, &base->GetTransform());
    AddSprite(icon, kCollection, "icon_arrows");

    // The drawn string, on the balloon's object as the carrier's joint will be; without the
    // formations' segment art the pickup simply hangs.
    if (const engine::Template* segment = engine::Resources::Load(kRopeSegmentPath)) {
        auto* rope = balloonObject->AddComponent<Vrope>();
        rope->bodyA = balloonObject;
        rope->bodyB = base;
        rope->ropeSprite = segment;
    }

    // Added last because it is given the base and the icon, which must exist by then. The image
    // fields hold sprite names, not ids.
    auto* addons = root->AddComponent<Addons>();
    addons->AddonBase = base;
    addons->AddonImage = icon;
    addons->BronzeImage = "pickup_bronze";
    addons->SilverImage = "pickup_silver";
    addons->GoldImage = "pickup_gold";
    addons->MagicBaseImage = "pickup_magic";
    // One arrow icon serves every kind: the button it flies to tells the kind.
    addons->NormalArrowImage = addons->MultiArrowImage = addons->FireArrowImage = "icon_arrows";
    addons->MetalArrowImage = addons->HeavyArrowImage = "icon_arrows";
    addons->MagicLifeImage = "icon_life";
    addons->MagicLaserImage = "icon_laser";
    addons->MagicCoinsImage = "icon_coin";
    addons->bronzeUpTo = c.bronzeUpTo;
    addons->silverUpTo = c.silverUpTo;
    addons->magicCoins = c.magicCoins;
    return root;
}

// ---- The skull ----------------------------------------------------------------------------------

engine::GameObject* BuildSkull(const PickupContent& c) {
    // Overwrites the defaults declared in Skull.h, so a value is tuned in PickupContent or the
    // content file, not in the component.
    engine::GameObject* root = engine::GameObject::Create("Skull");
    AddSprite(root, kCollection, "skull");
    auto* skull = root->AddComponent<Skull>();
    skull->speed = c.skullSpeed;
    skull->giveUpAfter = c.skullGiveUpAfter;
    skull->eatRadius = c.skullEatRadius;
    skull->eatingTime = c.skullEatingTime;
    skull->chaseDepth = c.skullChaseDepth;
    skull->hopInterval = c.skullHopInterval;
    skull->hopHeight = c.skullHopHeight;
    skull->drift = c.skullDrift;
    skull->driftLimit = c.skullDriftLimit;
    skull->endParticleLifetime = c.skullEndEffectLifetime;
    skull->endParticle =
        c.skullEndEffect.empty() ? nullptr : engine::Resources::Load(ParticleFX::TemplatePath(c.skullEndEffect));
    return root;
}

// ---- The triggers -------------------------------------------------------------------------------

template <class T>
engine::GameObject* Trigger(const char* name, float centreY, const PickupContent& c, engine::Transform* parent) {
    // Turns the edges into a centre and a size. With the defaults, left -600 and right 2648 give x
    // 1024 and width 3248; depths -200 and 200 give z 0 and depth 400. Load makes sure that
    // neither span is zero or negative.
    engine::GameObject* o = engine::GameObject::Create(name);
    o->SetTag(tags::kTriggerArea);
    if (parent) o->GetTransform().SetParent(parent, false);
    o->GetTransform().SetPosition(
        {(c.triggerLeft + c.triggerRight) / 2, centreY, (c.triggerDepthNear + c.triggerDepthFar) / 2});
    auto* box = o->AddComponent<engine::BoxCollider>();
    box->SetSize({c.triggerRight - c.triggerLeft, c.triggerThickness, c.triggerDepthFar - c.triggerDepthNear});
    box->SetTrigger(true);
    o->AddComponent<T>();
    return o;
}

}  // namespace

// The reference stays good while other paths are added, since std::map does not move its entries,
// but it dangles once the content is forgotten and the map cleared. Fetch it again rather than
// storing it.
const PickupContent& PickupContent::Game() {
    // Tests move the game's root: the content is read once per root.
    static std::map<std::string, PickupContent> read;
    // A static initialiser runs once, so the clearing callback is registered a single time however
    // often Game is called.
    static const bool forgettable = (OnForgetContent([] { read.clear(); }), true);
    (void)forgettable;
    const std::string path = engine::GamePaths::Content(kContentFile);
    if (auto it = read.find(path); it != read.end()) return it->second;
    // The result of a failed load is kept too, so a missing file is reported once and not tried
    // again until the content is forgotten.
    return read.emplace(path, Load(path)).first->second;
}

// Each section is read by name, so an unknown or misspelt member is ignored and its field keeps
// the default without a warning.
PickupContent PickupContent::Load(const std::string& path) {
    PickupContent c;
    const std::optional<std::string> text = ReadContentFile(path, kMaxFileBytes);
    if (!text) {
        engine::Log::Warning("Cannot read the pickup content " + path + "; the built-in values are used");
        return c;
    }
    const json doc = engine::ParseJsonText(*text, path);
    if (doc.is_discarded() || !doc.is_object()) {
        engine::Log::Warning("The pickup content " + path + " is not a JSON object; the built-in values are used");
        return c;
    }
    const SectionReader tiers(doc, path, "tiers");
    tiers.Whole("bronzeUpTo", c.bronzeUpTo, 0, 100);
    tiers.Whole("silverUpTo", c.silverUpTo, 0, 100);
    // Each limit may be valid alone and still clash with the other. A file that sets only
    // bronzeUpTo to 90 meets the default silverUpTo of 84, so both return to 50 and 84. Equal
    // limits pass.
    if (c.silverUpTo < c.bronzeUpTo) {
        tiers.Fault("silverUpTo", "is below bronzeUpTo");
        c.bronzeUpTo = PickupContent{}.bronzeUpTo;
        c.silverUpTo = PickupContent{}.silverUpTo;
    }
    const SectionReader magic(doc, path, "magic");
    magic.Whole("coins", c.magicCoins, 0, 1000000);
    magic.Number("laserSeconds", c.laserSeconds, 0, 600);
    const SectionReader delivery(doc, path, "delivery");
    delivery.Number("releaseSpeed", c.releaseSpeed, 1, 100000);
    delivery.Number("releaseDepth", c.releaseDepth, -1000, 1000);
    delivery.Number("flightDepth", c.flightDepth, -1000, 1000);
    delivery.Number("flightSpeed", c.flightSpeed, 1, 100000);
    const SectionReader carrier(doc, path, "carrier");
    carrier.Number("balloonSpeed", c.balloonSpeed, -10000, 10000);
    carrier.Number("balloonMass", c.balloonMass, 0.001f, 10000);
    carrier.Number("balloonRadius", c.balloonRadius, 1, 1000);
    carrier.Number("baseMass", c.baseMass, 0.001f, 10000);
    carrier.Number("baseDrag", c.baseDrag, 0, 100);
    carrier.Number("stringLength", c.stringLength, 1, 2000);
    const SectionReader skull(doc, path, "skull");
    skull.Number("speed", c.skullSpeed, 1, 100000);
    skull.Number("giveUpAfter", c.skullGiveUpAfter, 0, 600);
    skull.Number("eatRadius", c.skullEatRadius, 0, 1000);
    skull.Number("eatingTime", c.skullEatingTime, 0, 60);
    skull.Number("chaseDepth", c.skullChaseDepth, -1000, 1000);
    skull.Number("hopInterval", c.skullHopInterval, 0.02f, 10);
    skull.Number("hopHeight", c.skullHopHeight, 0, 500);
    skull.Pair("drift", c.skullDrift, -500, 500);
    skull.Pair("driftLimit", c.skullDriftLimit, -100000, 100000);
    skull.Text("endEffect", c.skullEndEffect);
    skull.Number("endEffectLifetime", c.skullEndEffectLifetime, 0, 60);
    const SectionReader triggers(doc, path, "triggers");
    triggers.Number("topMargin", c.topTriggerMargin, 0, 5000);
    triggers.Number("bottomTop", c.bottomTriggerTop, -5000, 0);
    triggers.Number("thickness", c.triggerThickness, 1, 5000);
    triggers.Number("left", c.triggerLeft, -10000, 10000);
    triggers.Number("right", c.triggerRight, -10000, 10000);
    triggers.Number("depthNear", c.triggerDepthNear, -10000, 10000);
    triggers.Number("depthFar", c.triggerDepthFar, -10000, 10000);
    // Checked after all four edges are read, since one new edge can clash with a default: left
    // 3000 against right 2648, for instance. Either bad span restores all four.
    if (c.triggerRight <= c.triggerLeft || c.triggerDepthFar <= c.triggerDepthNear) {
        triggers.Fault("", "has an empty span");
        const PickupContent d;
        c.triggerLeft = d.triggerLeft;
        c.triggerRight = d.triggerRight;
        c.triggerDepthNear = d.triggerDepthNear;
        c.triggerDepthFar = d.triggerDepthFar;
    }
    return c;
}

void RegisterPickupTemplates() {
    // The values are fetched when the builder runs, so registering does not read the file.
    engine::Resources::Register(Spawn::kAddonPath, [] { return BuildCarrier(PickupContent::Game()); });
    engine::Resources::Register(kSkullPath, [] { return BuildSkull(PickupContent::Game()); });
}

engine::GameObject* CreateTriggers(engine::Transform* parent) {
    const PickupContent& c = PickupContent::Game();
    const float top = static_cast<float>(View::TopEdge());
    // Half the thickness is added so that the margin is measured to the lower face. With margin
    // 1060 and thickness 400 the centre lies 1260 above the view's top edge and the volume covers
    // 1060 to 1460 above it.
    engine::GameObject* upper =
        Trigger<TopTrigger>("TopTrigger", top + c.topTriggerMargin + c.triggerThickness / 2, c, parent);
    // `bottomTriggerTop` is a fixed height for the upper face, not a distance from the view's
    // edge: -1100 with thickness 400 puts the centre at -1300.
    Trigger<BottomTrigger>("BottomTrigger", c.bottomTriggerTop - c.triggerThickness / 2, c, parent);
    return upper;
}

}  // namespace hamfall
