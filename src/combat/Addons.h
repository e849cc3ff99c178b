#pragma once

#include "combat/BaseComplex.h"
#include "engine/Handle.h"
#include "game/ArrowTypes.h"

#include <string>

namespace engine {
class GameObject;
class Sprite;
class Transform;
}  // namespace engine

namespace hamfall {

/// The pickup carrier: a small magic balloon with the pickup (`Addon`) hanging below it. The
/// day script sets it up as an arrow pickup (bronze, silver or gold, of a kind of the day) or a
/// magic one (coins, a life or a laser guide) right after creating it.
class Addons : public BaseComplex {
public:
    /// The pickup object, which carries the `Addon`.
    engine::Handle<engine::GameObject> AddonBase;
    /// Sprite names of the pickup's base.
    std::string BronzeImage, SilverImage, GoldImage, MagicBaseImage;
    /// The pickup's icon.
    engine::Handle<engine::GameObject> AddonImage;
    /// Sprite names of the icons; an upgraded arrow's icon is the name followed by "_u".
    std::string NormalArrowImage, MultiArrowImage, FireArrowImage, MetalArrowImage, HeavyArrowImage;
    std::string MagicLifeImage, MagicLaserImage, MagicCoinsImage;
    bool isMagic = false;
    int amount = 5;
    ArrowTypes arrowType = ArrowTypes::normal;
    /// The sprites of the base and of the icon.
    engine::Handle<engine::Sprite> BaseBaseSprite;
    engine::Handle<engine::Sprite> AddonBaseSprite;
    /// Sprite ids, −1 until looked up (and for an empty or unknown name).
    int bronzeId = -1, silverId = -1, goldId = -1, magicId = -1;
    int normalId = -1, multiId = -1, fireId = -1, metalId = -1, heavyId = -1;
    int normalUpgrId = -1, multiUpgrId = -1, fireUpgrId = -1, metalUpgrId = -1, heavyUpgrId = -1;
    int lifeId = -1, laserId = -1, coinsId = -1;

    // Settings of the template (content/pickups.json).
    /// A random percent up to this gives a bronze pickup, up to `silverUpTo` silver, else gold.
    int bronzeUpTo = 50;
    int silverUpTo = 84;
    /// Coins in a coin pickup.
    int magicCoins = 3000;

    /// Looks the sprite ids up, then takes the formation's essentials.
    void Awake() override;
    void ReportFields(engine::Fields& f) const override;

    /// Chooses what the pickup is — magic or arrows — shows it and moves the carrier to x.
    void SetupAddon(bool magic, float xPos);
    /// Lets the pickup go on its own and destroys the carrier.
    void ReleaseAddon();

    /// The tier of a random percent: 0 bronze, 1 silver, 2 gold.
    int TierOf(int percent) const;
    /// The day script's set-up of a carrier: SetupAddon on its Addons (logged without one).
    static void SetUpCarrier(engine::GameObject* carrier, bool magic, float xPos);

protected:
    /// Ties the pickup to its balloon with a string.
    void SetUpParts() override;
};

}  // namespace hamfall
