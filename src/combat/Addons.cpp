/*
 * Turns a carrier into one concrete pickup and shows it through two sprites, a base and an icon.
 * Awake resolves the configured sprite names to ids once, and SetupAddon later picks among those
 * ids, so it has to run after Awake. An arrow pickup takes its base from a random tier and its
 * icon from the arrow kind and upgrade state. A magic pickup has one base, and its icon follows
 * the effect. Both branches fill the same amount, type and flag, which then go to the Addon on the
 * pickup object in one call.
 */
#include "combat/Addons.h"

#include "combat/Addon.h"
#include "combat/CombatTags.h"
#include "engine/Fields.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Mathf.h"
#include "engine/Random.h"
#include "engine/Sprite.h"
#include "engine/SpriteCollection.h"
#include "game/GameManager.h"
#include "game/MagicAddon.h"
#include "game/Spawn.h"

#include <array>

namespace hamfall {

namespace {

constexpr const char* kUpgradedSuffix = "_u";

// Returns -1 for a missing sprite, a sprite without a collection or an empty name, so Awake can
// call it for a half-configured template.
int IdIn(const engine::Sprite* sprite, const std::string& name) {
    if (!sprite || !sprite->Collection() || name.empty()) return -1;
    return sprite->Collection()->GetSpriteIdByName(name);
}

// Rounds instead of truncating, so 100 can come up: a value of 0.996 becomes 99.6 and then 100.
// Callers have to cope with 100 as well as 0.
int RandomPercent() { return engine::Mathf::RoundToInt(engine::Random::Value() * 100); }

}  // namespace

void Addons::SetUpCarrier(engine::GameObject* carrier, bool magic, float xPos) {
    Addons* addons = carrier ? carrier->GetComponent<Addons>() : nullptr;
    if (!addons) {
        engine::Log::Warning("Addons: the pickup carrier has no Addons; it is left as it is");
        return;
    }
    addons->SetupAddon(magic, xPos);
}

// The two sprite components are fetched first because the lookups below read their collections:
// base images from one, icons from the other. If either object is missing its ids stay -1 unless
// the sprite handle was already set.
void Addons::Awake() {
    if (engine::GameObject* base = AddonBase.Get()) BaseBaseSprite = base->GetComponent<engine::Sprite>();
    if (engine::GameObject* icon = AddonImage.Get()) AddonBaseSprite = icon->GetComponent<engine::Sprite>();
    const engine::Sprite* baseSprite = BaseBaseSprite.Get();
    bronzeId = IdIn(baseSprite, BronzeImage);
    silverId = IdIn(baseSprite, SilverImage);
    goldId = IdIn(baseSprite, GoldImage);
    magicId = IdIn(baseSprite, MagicBaseImage);
    const engine::Sprite* iconSprite = AddonBaseSprite.Get();
    const auto icon = [iconSprite](const std::string& name) { return IdIn(iconSprite, name); };
    // An upgraded icon that is not drawn yet shows the plain one rather than none.
    const auto upgraded = [iconSprite](const std::string& name) {
        // Without this check an empty name would turn into the bare suffix, which is no longer
        // empty and would get past the check in IdIn.
        if (name.empty()) return -1;
        const int id = IdIn(iconSprite, name + kUpgradedSuffix);
        return id >= 0 ? id : IdIn(iconSprite, name);
    };
    normalId = icon(NormalArrowImage);
    multiId = icon(MultiArrowImage);
    fireId = icon(FireArrowImage);
    metalId = icon(MetalArrowImage);
    heavyId = icon(HeavyArrowImage);
    normalUpgrId = upgraded(NormalArrowImage);
    multiUpgrId = upgraded(MultiArrowImage);
    fireUpgrId = upgraded(FireArrowImage);
    metalUpgrId = upgraded(MetalArrowImage);
    heavyUpgrId = upgraded(HeavyArrowImage);
    lifeId = icon(MagicLifeImage);
    laserId = icon(MagicLaserImage);
    coinsId = icon(MagicCoinsImage);
    BaseComplex::Awake();
}

// Only direct children are searched, and the first one tagged as a balloon is joined to the
// pickup. Further balloons are left alone because the method returns at once.
void Addons::SetUpParts() {
    engine::GameObject* base = AddonBase.Get();
    if (!base) {
        engine::Log::Warning("Addons on " + Name() + ": no pickup to hang under the balloon");
        return;
    }
    for (engine::Transform* child : GetTransform().Children()) {
        if (child->GetGameObject().CompareTag(tags::kBalloon)) {
            JoinBodies(child, &base->GetTransform());
            IgnorePair(&child->GetGameObject(), base);
            return;
        }
    }
    engine::Log::Warning("Addons on " + Name() + ": no balloon to carry the pickup");
}

// Both limits are inclusive and are tested in rising order. With the defaults, 50 is bronze, 51
// and 84 are silver, and 85 is gold. A silverUpTo that is not above bronzeUpTo would leave no room
// for silver.
int Addons::TierOf(int percent) const {
    if (percent <= bronzeUpTo) return 0;
    if (percent <= silverUpTo) return 1;
    return 2;
}

void Addons::SetupAddon(bool magic, float xPos) {
    Spawn* spawn = Spawn::GetInstance();
    const GameManager* gm = GameManager::GetInstance();
    int iconId = -1;
    int baseId = -1;
    int addonType = Addon::kNone;
    if (magic) {
        // The arrow type is passed to the pickup for magic ones too, so it is put back to a plain
        // value; addonType says what the magic pickup does.
        arrowType = ArrowTypes::normal;
        const int length = spawn ? spawn->GetMagicAddonsLength() : 0;
        MagicAddon kind = MagicAddon::NONE;
        // A positive length also proves that spawn is not null, since the length is 0 without one,
        // and it keeps the modulo below from dividing by zero. With a length of 3, a percent of
        // 100 picks index 1.
        if (length > 0) {
            kind = spawn->GetMagicAdddonType(RandomPercent() % length);
        } else {
            engine::Log::Warning("Addons: the day has no magic pickups; this one carries nothing");
        }
        switch (kind) {
            case MagicAddon::LIFE:
                // A life with nothing to win back would be wasted: it is a laser guide then.
                if (gm && gm->GetStolenTreasures() != 0) {
                    iconId = lifeId;
                    amount = 1;
                    addonType = Addon::kLife;
                } else {
                    iconId = laserId;
                    amount = 1;
                    addonType = Addon::kLaserGuide;
                }
                break;
            case MagicAddon::COIN:
                iconId = coinsId;
                amount = magicCoins;
                addonType = Addon::kCoins;
                break;
            case MagicAddon::LASERGUIDE:
                iconId = laserId;
                amount = 1;
                addonType = Addon::kLaserGuide;
                break;
            default:
                break;
        }
        baseId = magicId;
        isMagic = true;
    } else {
        isMagic = false;
        const int tier = TierOf(RandomPercent());
        // The order must match TierOf: 0 bronze, 1 silver, 2 gold. The same tier number also
        // selects the daily amount.
        baseId = std::array<int, 3>{bronzeId, silverId, goldId}[static_cast<std::size_t>(tier)];
        amount = spawn ? spawn->GetDailyAmounts(tier) : 0;
        const ArrowTypes kind = spawn ? spawn->GetAddonType() : ArrowTypes::normal;
        const int k = static_cast<int>(kind);
        // The kind is checked before it is used as an index into the icon arrays and the upgrade
        // status. Both arrays list their icons in the order normal, multi, fire, metal, heavy,
        // which has to agree with the numbering of ArrowTypes.
        if (IsAmmunitionKind(k)) {
            const std::array<int, kArrowKinds> plain{normalId, multiId, fireId, metalId, heavyId};
            const std::array<int, kArrowKinds> better{normalUpgrId, multiUpgrId, fireUpgrId, metalUpgrId, heavyUpgrId};
            const bool isUpgraded = gm && gm->GetArrowUpgradeStatus()[static_cast<std::size_t>(k)] != 0;
            iconId = (isUpgraded ? better : plain)[static_cast<std::size_t>(k)];
            arrowType = kind;
        } else {
            engine::Log::Warning(engine::Format("Addons: arrow kind {0} has no pickup; this one shows no icon", k));
        }
    }
    if (engine::Sprite* base = BaseBaseSprite.Get()) base->SetSpriteId(baseId);
    if (engine::Sprite* icon = AddonBaseSprite.Get()) icon->SetSpriteId(iconId);
    if (engine::GameObject* base = AddonBase.Get())
        if (Addon* pickup = base->GetComponent<Addon>())
            pickup->SetUpAddon(amount, static_cast<int>(arrowType), addonType, isMagic);
    engine::Vector3 at = GetTransform().Position();
    at.x = xPos;
    GetTransform().SetPosition(at);
}

// The pickup is unparented before the carrier is destroyed, so it is no longer part of the
// carrier's hierarchy when that goes.
void Addons::ReleaseAddon() {
    if (engine::GameObject* base = AddonBase.Get()) base->GetTransform().SetParent(nullptr);
    engine::Destroy(&GetGameObject());
}

// Fields are listed by hand under their own names, so a field added to the class shows up in the
// report only when it is also added here.
void Addons::ReportFields(engine::Fields& f) const {
    BaseComplex::ReportFields(f);
    f("AddonBase", AddonBase)("BronzeImage", BronzeImage)("SilverImage", SilverImage)("GoldImage", GoldImage);
    f("MagicBaseImage", MagicBaseImage)("AddonImage", AddonImage)("NormalArrowImage", NormalArrowImage);
    f("MultiArrowImage", MultiArrowImage)("FireArrowImage", FireArrowImage)("MetalArrowImage", MetalArrowImage);
    f("HeavyArrowImage", HeavyArrowImage)("MagicLifeImage", MagicLifeImage)("MagicLaserImage", MagicLaserImage);
    f("MagicCoinsImage", MagicCoinsImage)("isMagic", isMagic)("amount", amount)("arrowType", arrowType);
    f("BaseBaseSprite", BaseBaseSprite)("AddonBaseSprite", AddonBaseSprite);
    f("bronzeId", bronzeId)("silverId", silverId)("goldId", goldId)("magicId", magicId);
    f("normalId", normalId)("multiId", multiId)("fireId", fireId)("metalId", metalId)("heavyId", heavyId);
    f("normalUpgrId", normalUpgrId)("multiUpgrId", multiUpgrId)("fireUpgrId", fireUpgrId);
    f("metalUpgrId", metalUpgrId)("heavyUpgrId", heavyUpgrId);
    f("lifeId", lifeId)("laserId", laserId)("coinsId", coinsId);
    f("bronzeUpTo", bronzeUpTo)("silverUpTo", silverUpTo)("magicCoins", magicCoins);
}

}  // namespace hamfall
