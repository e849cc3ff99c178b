#include "combat/FinalBossTemplates.h"

#include "combat/Balloon.h"
#include "combat/BalloonTemplates.h"
#include "combat/CombatTags.h"
#include "combat/FinalBoss.h"
#include "combat/Vrope.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/JsonText.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Rigidbody.h"
#include "engine/Sprite.h"
#include "game/Rotate.h"
#include "game/Spawn.h"
#include "util/ContentFile.h"
#include "util/ContentReader.h"
#include "util/SceneBuilding.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace hamfall {

namespace {

using engine::GameObject;
using engine::Vector2;
using nlohmann::json;

constexpr const char* kFileName = "finalboss.json";
constexpr const char* kArt = "finalboss";
constexpr const char* kRopeSegmentPath = "Enemies/RopeSegment";
constexpr std::uintmax_t kMaxFileBytes = 64 * 1024;

// The machine hangs well below the boss's origin: the wandering range keeps the origin near and
// above the top of the view, and everything that can be shot has to be in it on wide screens
// too. The balloons keep their full size: at depth 100 a balloon reaches the arrows' depth only
// because its touch is as deep as it is wide. The machine is drawn smaller to make room.
constexpr float kMachineScale = 0.75f;
constexpr float kMachineY = -863;
constexpr float kMachineZ = -3;
constexpr float kPropellerZ = -4;
constexpr float kPropellerSpin = -14;  // degrees a frame
constexpr float kPointMass = 0.5f;

struct Spot {
    Vector2 balloon;
    Vector2 rig;  // where its string is tied on the machine's rail
    float z;      // neighbours overlap: every other one a little in front
};

// Six balloons in an arc over the rail, the outer ones lower.
constexpr Spot kSpots[] = {
    {{-425, -603}, {-225, -737}, -1}, {{-255, -545}, {-135, -737}, 0}, {{-85, -525}, {-45, -737}, -1},
    {{85, -525}, {45, -737}, 0},      {{255, -545}, {135, -737}, -1},  {{425, -603}, {225, -737}, 0},
};

constexpr Vector2 kPropellers[] = {{-300, -886}, {300, -886}};

// The showered hoard: the pigs' eight treasures and the king's sceptre.
struct Loot {
    const char* collection;
    const char* sprite;
};
constexpr Loot kLoot[] = {
    {"treasures", "treasure_crown"},    {"treasures", "treasure_gem"},   {"treasures", "treasure_cup"},
    {"treasures", "treasure_necklace"}, {"treasures", "treasure_coins"}, {"treasures", "treasure_egg"},
    {"treasures", "treasure_ring"},     {"treasures", "treasure_box"},   {kArt, "treasure_sceptre"},
};

FinalBossSettings Defaults() { return {}; }

GameObject* MakePoint(const std::string& name, Vector2 at, engine::Transform* root) {
    GameObject* o = MakeChild(name, {at.x, at.y, 0}, root);
    o->SetTag(tags::kJoin);
    auto* rb = o->AddComponent<engine::Rigidbody>();
    // Carried by the machine, which its tweens move.
    rb->SetIsKinematic(true);
    rb->SetMass(kPointMass);
    return o;
}

void AddRope(GameObject* a, GameObject* b) {
    auto* rope = a->AddComponent<Vrope>();
    rope->bodyA = a;
    rope->bodyB = b;
    rope->ropeSprite = engine::Resources::Load(kRopeSegmentPath);
}

GameObject* BuildTreasure(const Loot& loot) {
    GameObject* o = MakeChild("FinalTreasure", {0, 0, 0}, nullptr);
    // Tagged as a treasure so that the day's clean-up takes it, but without the stolen-treasure
    // count: the hoard is falling back to the player, and it starts far above the view.
    o->SetTag(tags::kTreasure);
    const float s = FinalBossSettings::Current().treasureScale;
    o->GetTransform().SetLocalScale({s, s, 1});
    AddSprite(o, loot.collection, loot.sprite);
    auto* rb = o->AddComponent<engine::Rigidbody>();
    rb->SetMass(1);
    rb->SetDrag(FinalBoss::kTreasureDrag);
    return o;
}

}  // namespace

// ---- Settings -----------------------------------------------------------------------------------

FinalBossSettings FinalBossSettings::Parse(std::string_view text, const std::string& source) {
    FinalBossSettings s = Defaults();
    const json doc = engine::ParseJsonText(text, source);
    if (doc.is_discarded() || !doc.is_object()) {
        engine::Log::Error("Final boss content: " + source + " is not a JSON object; the defaults are used");
        return s;
    }
    const ContentReader reader("Final boss content", source);
    reader.Int(doc, "balloonHP", "", 1, 1000, s.balloonHP);
    reader.Float(doc, "treasureScale", "", 0.05f, 5, s.treasureScale);
    return s;
}

FinalBossSettings FinalBossSettings::Load(const std::string& path) {
    return LoadContent<FinalBossSettings>(path, kMaxFileBytes, "Final boss content", "the defaults are used", Defaults);
}

const FinalBossSettings& FinalBossSettings::Current() { return GameContent<FinalBossSettings>::Get(kFileName); }

void FinalBossSettings::SetCurrent(FinalBossSettings settings) {
    GameContent<FinalBossSettings>::Set(std::move(settings));
}

// ---- The templates ------------------------------------------------------------------------------

const std::vector<std::string>& FinalBossTreasurePaths() {
    static const std::vector<std::string> paths = [] {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < std::size(kLoot); ++i) out.push_back(engine::Format("FinalBoss/Treasure{0}", i));
        return out;
    }();
    return paths;
}

GameObject* BuildFinalBoss() {
    const FinalBossSettings& s = FinalBossSettings::Current();
    GameObject* root = MakeChild("FinalBoss", {0, 0, 0}, nullptr);
    root->SetTag(tags::kFinalBoss);
    engine::Transform* r = &root->GetTransform();

    GameObject* machine = MakeChild("Machine", {0, kMachineY, kMachineZ}, r);
    machine->GetTransform().SetLocalScale({kMachineScale, kMachineScale, 1});
    AddSprite(machine, kArt, "machine");
    for (const Vector2& at : kPropellers) {
        GameObject* p = MakeChild("Propeller", {at.x, at.y, kPropellerZ}, r);
        p->GetTransform().SetLocalScale({kMachineScale, kMachineScale, 1});
        AddSprite(p, kArt, "propeller");
        p->AddComponent<Rotate>()->rSpeed = kPropellerSpin;
    }

    std::vector<std::pair<Part, Part>> strings;
    int number = 0;
    for (const Spot& spot : kSpots) {
        ++number;
        GameObject* balloon = BuildBalloon("boss", "balloon_boss");
        if (auto* sprite = balloon->GetComponent<engine::Sprite>()) sprite->SetSprite(kArt, "balloon_royal");
        balloon->SetName(engine::Format("FinalBalloon{0}", number));
        balloon->GetTransform().SetParent(r, false);
        balloon->GetTransform().SetLocalPosition({spot.balloon.x, spot.balloon.y, spot.z});
        Balloon* b = balloon->GetComponent<Balloon>();
        b->isFinalBoss = true;
        b->isBoss = false;
        b->HP = s.balloonHP;
        // The machine carries its balloons; they never climb on their own.
        if (auto* rb = balloon->GetComponent<engine::Rigidbody>()) rb->SetIsKinematic(true);
        GameObject* rig = MakePoint(engine::Format("jRig{0}", number), spot.rig, r);
        engine::Transform& t = balloon->GetTransform();
        if (t.ChildCount() == 0) continue;
        GameObject* knot = &t.GetChild(0)->GetGameObject();
        AddRope(knot, rig);
        strings.emplace_back(Part(knot), Part(rig));
    }

    auto* boss = root->AddComponent<FinalBoss>();
    boss->isBossComplex = true;
    boss->strings = std::move(strings);
    for (const std::string& path : FinalBossTreasurePaths()) boss->treasures.push_back(engine::Resources::Load(path));
    return root;
}

void RegisterFinalBossTemplates() {
    const std::vector<std::string>& paths = FinalBossTreasurePaths();
    for (std::size_t i = 0; i < paths.size(); ++i)
        engine::Resources::Register(paths[i], [loot = kLoot[i]] { return BuildTreasure(loot); });
    engine::Resources::Register(Spawn::kFinalBossPath, [] { return BuildFinalBoss(); });
}

}  // namespace hamfall
