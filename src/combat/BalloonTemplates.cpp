/*
 * Builds balloon and pig objects in code from tunable numbers and registers them as engine
 * resources. Settings start from built-in defaults, a JSON document overrides single members, and
 * both builders read the current settings on each call and copy the values into components.
 * Replacing the settings therefore leaves objects that already stand as they were. Behind a
 * balloon path sits a callback that picks the next sprite of its kind and calls BuildBalloon.
 */
#include "combat/BalloonTemplates.h"

#include "combat/Balloon.h"
#include "combat/CombatTags.h"
#include "combat/Pig.h"
#include "combat/Treasure.h"
#include "engine/AnimatedSprite.h"
#include "engine/BoxCollider.h"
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

#include <array>
#include <cmath>
#include <optional>
#include <set>
#include <vector>

namespace hamfall {

namespace {

using nlohmann::json;

constexpr const char* kFileName = "balloons.json";
constexpr const char* kCombatArt = "combat";
constexpr const char* kPigArt = "pigs";
constexpr const char* kTreasureArt = "treasures";
// The file is a page of numbers; anything far larger is not it.
constexpr std::uintmax_t kMaxFileBytes = 256 * 1024;

// These names must match the keys Defaults fills. A name listed here but missing there would make
// ReadKinds create an entry from BalloonKind's own initialisers instead of tuned values.
const std::set<std::string, std::less<>> kKindNames = {"small", "big", "strong", "magic", "boss"};

// Fills only the kinds; the other values come from the member initialisers in BalloonSettings.
// Each list follows the field order of BalloonKind, so "big" reads as 2 HP, speed 275, mass 20,
// drag 1, angular drag 4, radius 82 and a knot 105 below the centre. Reordering those fields means
// reordering these lists.
BalloonSettings Defaults() {
    BalloonSettings s;
    s.kinds["small"] = {1, 290, 12.5f, 1, 4, 52, -68};
    s.kinds["big"] = {2, 275, 20, 1, 4, 82, -105};
    s.kinds["strong"] = {3, 265, 16, 1, 4, 62, -78};
    s.kinds["magic"] = {1, 300, 10, 1, 4, 48, -60};
    s.kinds["boss"] = {5, 240, 40, 1, 6, 125, -162};
    return s;
}

class Reader : public ContentReader {
public:
    explicit Reader(std::string source) : ContentReader("Balloon content", std::move(source)) {}

    // Overlays the "balloons" object on settings that already hold defaults. A bad entry is
    // reported and skipped by itself, so the remaining kinds are still read.
    void ReadKinds(const json& doc, BalloonSettings& s) const {
        const json* kinds = Object(doc, "balloons");
        if (!kinds) return;
        for (const auto& [name, e] : kinds->items()) {
            const std::string where = "balloons." + name;
            if (!kKindNames.contains(name)) {
                Fault(where, "is not a kind of balloon (small, big, strong, magic, boss)");
                continue;
            }
            if (!e.is_object()) {
                Fault(where, "is not an object");
                continue;
            }
            // With s from Defaults the entry already exists, and each call below targets one
            // member of it. An entry for "small" that gives just an HP of 3 keeps speed 290 and
            // mass 12.5.
            BalloonKind& k = s.kinds[name];
            Int(e, "HP", where, 1, 1000, k.HP);
            Float(e, "speed", where, 0, 2000, k.speed);
            Float(e, "mass", where, 0.001f, 10000, k.mass);
            Float(e, "drag", where, 0, 100, k.drag);
            Float(e, "angularDrag", where, 0, 100, k.angularDrag);
            Float(e, "radius", where, 1, 1000, k.radius);
            Float(e, "knotY", where, -1000, 1000, k.knotY);
        }
    }

    void ReadRest(const json& doc, BalloonSettings& s) const {
        if (const json* springs = Object(doc, "sideSprings")) {
            Float(*springs, "leftLimit", "sideSprings", 1, 2048, s.leftLimit);
            Float(*springs, "rightLimit", "sideSprings", 0, 2048, s.rightLimit);
            Float(*springs, "bossRightLimit", "sideSprings", 0, 2048, s.bossRightLimit);
            Float(*springs, "force", "sideSprings", 0, 1e8f, s.springForce);
        }
        if (const json* burn = Object(doc, "burn")) Float(*burn, "tickSeconds", "burn", 0.02f, 60, s.burnTick);
        if (const json* pig = Object(doc, "pig")) {
            Float(*pig, "mass", "pig", 0.001f, 10000, s.pigMass);
            Float(*pig, "drag", "pig", 0, 100, s.pigDrag);
            Float(*pig, "angularDrag", "pig", 0, 100, s.pigAngularDrag);
            Float(*pig, "gravityScale", "pig", 0, 10, s.pigGravityScale);
            Float(*pig, "PanicAtVelocity", "pig", -10000, 0, s.pigPanicAtVelocity);
            Float(*pig, "blinkIntervalMin", "pig", 0.1f, 60, s.pigBlinkIntervalMin);
            Float(*pig, "blinkIntervalMax", "pig", 0.1f, 60, s.pigBlinkIntervalMax);
            // Both ends are read independently, so the pair is checked afterwards. A file giving
            // only a minimum of 8 leaves the maximum at 5; the maximum is then raised to 8, which
            // keeps the range from being inverted.
            if (s.pigBlinkIntervalMax < s.pigBlinkIntervalMin) {
                Fault("pig.blinkIntervalMax", "is below blinkIntervalMin");
                s.pigBlinkIntervalMax = s.pigBlinkIntervalMin;
            }
        }
    }
};

// Kinds with several colours hand them out in turn, so that a formation is colourful without a
// random draw hidden in every copy.
const std::string& NextColour(const std::vector<std::string>& colours, std::size_t& turn) {
    // The counter keeps growing and the remainder picks the sprite: with three colours, turns 0,
    // 1, 2, 3 give entries 0, 1, 2, 0. The list must not be empty, since a remainder by zero is
    // undefined. The returned reference points into the caller's list.
    const std::string& c = colours[turn % colours.size()];
    ++turn;
    return c;
}

void AddBalloonTemplate(const std::string& path, std::string kind, std::vector<std::string> sprites) {
    // The counter sits behind a shared pointer because a captured value would be const inside the
    // lambda, and copies of the callback would each count for themselves. Each call here starts a
    // new counter at the first colour.
    auto turn = std::make_shared<std::size_t>(0);
    engine::Resources::Register(path, [kind = std::move(kind), sprites = std::move(sprites), turn] {
        return BuildBalloon(kind, NextColour(sprites, *turn));
    });
}

}  // namespace

BalloonSettings BalloonSettings::Parse(std::string_view text, const std::string& source) {
    BalloonSettings s = Defaults();
    const json doc = engine::ParseJsonText(text, source);
    if (doc.is_discarded() || !doc.is_object()) {
        engine::Log::Error("Balloon content: " + source + " is not a JSON object; the default balloons are used");
        return s;
    }
    const Reader reader(source);
    reader.ReadKinds(doc, s);
    reader.ReadRest(doc, s);
    return s;
}

BalloonSettings BalloonSettings::Load(const std::string& path) {
    return LoadContent<BalloonSettings>(path, kMaxFileBytes, "Balloon content", "the default balloons are used",
                                        Defaults);
}

const BalloonSettings& BalloonSettings::Current() { return GameContent<BalloonSettings>::Get(kFileName); }

void BalloonSettings::SetCurrent(BalloonSettings settings) { GameContent<BalloonSettings>::Set(std::move(settings)); }

// Looks for the name, then for "small" in these settings, then for the built-in small balloon,
// which matters for settings assembled by hand with an empty map. A reference to a map entry is
// valid only as long as this object keeps that entry.
const BalloonKind& BalloonSettings::Kind(std::string_view name) const {
    if (auto k = kinds.find(name); k != kinds.end()) return k->second;
    // Static because a reference to it is returned; an ordinary local would be gone by the time
    // the caller reads it.
    static const BalloonKind small = Defaults().kinds.at("small");
    if (auto k = kinds.find("small"); k != kinds.end()) return k->second;
    return small;
}

engine::GameObject* BuildBalloon(std::string_view kind, const std::string& sprite) {
    const BalloonSettings& s = BalloonSettings::Current();
    if (!s.kinds.contains(kind))
        engine::Log::Warning(engine::Format("No balloon kind \"{0}\"; a small one is made", kind));
    const BalloonKind& k = s.Kind(kind);

    engine::GameObject* o = MakeChild("Balloon", {0, 0, 0}, nullptr);
    o->SetTag(tags::kBalloon);
    AddSprite(o, kCombatArt, sprite);
    auto* rb = o->AddComponent<engine::Rigidbody>();
    // The climb is imposed every step; gravity would only fight it.
    rb->SetUseGravity(false);
    rb->SetMass(k.mass);
    rb->SetDrag(k.drag);
    rb->SetAngularDrag(k.angularDrag);
    auto* shape = o->AddComponent<engine::SphereCollider>();
    shape->SetRadius(k.radius);
    shape->SetTrigger(true);

    auto* b = o->AddComponent<Balloon>();
    b->HP = k.HP;
    b->speed = k.speed;
    // The flags follow the requested name, not the tuning found, so an unknown kind becomes a
    // small balloon with both flags off.
    b->isMagic = kind == "magic";
    b->isBoss = kind == "boss";
    b->leftLimit = s.leftLimit;
    b->rightLimit = s.rightLimit;
    b->bossRightLimit = s.bossRightLimit;
    b->springForce = s.springForce;
    b->burnTick = s.burnTick;

    // The knot the formation ties its string to: carried along by the balloon until it bursts.
    engine::GameObject* knot = MakeChild("JBalloon", {0, k.knotY, 0}, &o->GetTransform());
    knot->SetTag(tags::kJoin);
    auto* kb = knot->AddComponent<engine::Rigidbody>();
    kb->SetIsKinematic(true);
    // A tenth of the balloon's own mass: 1.25 for the default small balloon of 12.5.
    kb->SetMass(k.mass / 10);
    return o;
}

engine::GameObject* BuildPig() {
    const BalloonSettings& s = BalloonSettings::Current();
    engine::GameObject* o = MakeChild("Pig", {0, 0, 0}, nullptr);
    o->SetTag(tags::kPig);
    auto* anim = o->AddComponent<engine::AnimatedSprite>();
    anim->SetSprite(kPigArt, "pig_idle_1");
    anim->defaultClip = "blink";
    auto* rb = o->AddComponent<engine::Rigidbody>();
    rb->SetMass(s.pigMass);
    rb->SetDrag(s.pigDrag);
    rb->SetAngularDrag(s.pigAngularDrag);
    // The body without the ears and feet: it stands on platforms and stops arrows.
    auto* shape = o->AddComponent<engine::BoxCollider>();
    // In local units the box reaches from -62 to 50 in height (centre -6, half of 112 each way),
    // so the treasure's origin at 80 lies above it.
    shape->SetSize({104, 112, 80});
    shape->SetCenter({0, -6, 0});

    // Held up above the head, so it is out of view before its pig: a pig that floats away
    // takes the treasure with it only after the treasure has counted as stolen.
    engine::GameObject* treasure = MakeChild("Treasure", {0, 80, -2}, &o->GetTransform());
    treasure->SetTag(tags::kTreasure);
    treasure->GetTransform().SetLocalScale({0.5f, 0.5f, 1});
    AddSprite(treasure, kTreasureArt, "treasure_crown");
    auto* catchBox = treasure->AddComponent<engine::BoxCollider>();
    catchBox->SetSize({100, 100, 40});
    catchBox->SetTrigger(true);
    treasure->AddComponent<Treasure>();

    auto* pig = o->AddComponent<Pig>();
    pig->TreasureSprite = treasure;
    pig->TreasuresNames = {"treasure_crown", "treasure_gem", "treasure_cup", "treasure_necklace",
                           "treasure_coins", "treasure_egg", "treasure_ring"};
    pig->PanicAtVelocity = s.pigPanicAtVelocity;
    pig->gravityScale = s.pigGravityScale;
    pig->blinkIntervalMin = s.pigBlinkIntervalMin;
    pig->blinkIntervalMax = s.pigBlinkIntervalMax;
    return o;
}

void RegisterBalloonTemplates() {
    // The kind names passed here must be among those in Defaults; another name would still build,
    // but as a small balloon with a warning.
    AddBalloonTemplate(
        "Enemies/Balloon", "small",
        {"balloon_red", "balloon_blue", "balloon_green", "balloon_yellow", "balloon_pink", "balloon_purple"});
    AddBalloonTemplate("Enemies/BigBalloon", "big", {"balloon_big_red", "balloon_big_blue", "balloon_big_green"});
    AddBalloonTemplate("Enemies/StrongBalloon", "strong", {"balloon_strong"});
    AddBalloonTemplate("Enemies/MagicBalloon", "magic", {"balloon_magic"});
    AddBalloonTemplate("Enemies/BossBalloon", "boss", {"balloon_boss"});
    engine::Resources::Register("Enemies/Pig", [] { return BuildPig(); });
}

}  // namespace hamfall
