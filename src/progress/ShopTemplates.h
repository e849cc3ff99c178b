#pragma once

#include "game/ArrowTypes.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
}

namespace hamfall {

/// The resource path of the shop panel.
inline constexpr const char* kArrowShopPanelPath = "Panels/ArrowShopPanel";
/// The designer's prices and texts of the shop (under content/).
inline constexpr const char* kShopFile = "shop.json";

/// What the shop sells and for how much, and the texts it shows, from content/shop.json.
struct ShopContent {
    struct Pack {
        int kind = 0;
        int amount = 0;
        int price = 0;
    };
    struct KindTexts {
        std::string name;
        /// The text of the first pack's help question (none for normal arrows).
        std::string help;
        std::string upgradeTitle;
        std::string upgradeText;
    };

    /// In the order the shop shows them: the first is "buy1".
    std::vector<Pack> packs;
    std::array<int, kArrowKinds> upgradePrices{};
    int lifePrice = 0;
    int fliesPrice = 0;
    std::string title, upgrade, upgraded, life, flies, freeCoins, back;
    std::array<KindTexts, kArrowKinds> kinds;

    /// The built-in shop, used where the file has no value.
    static ShopContent Defaults();
    /// The file's values over the defaults; bad entries are logged and keep the default.
    static ShopContent Parse(std::string_view text, const std::string& source);
    static ShopContent Load(const std::string& path);
    /// The game's copy, read on first use.
    static const ShopContent& Game();
};

/// The help question shown before the first pack of a kind ("help_double_arrow_shop" …), empty for
/// normal arrows, which need none.
std::string ShopHelpPanelId(int kind);
/// The help flag of a kind ("help_double_arrow" …), empty for normal arrows.
std::string ShopHelpKey(int kind);
/// The upgrade question of a kind ("ConfirmUpgrNormal" …).
std::string UpgradeQuestionId(int kind);

/// A new shop panel: the main view (kind cards, packs, upgrades, the offers), the coin counter,
/// the back button and the empty objects "StamoraSidePanel", "StamoraErrorView" and
/// "StamoraRewardView" that the platform link fills in.
engine::GameObject* BuildShop();

/// Registers the shop panel (pack buttons "buy1" …, upgrade switches "Upgrade<Kind>", the life,
/// flies and free-coins offers, the coin counter and the back button "ButtonBack"), the help
/// questions before a kind's first pack and the upgrade questions, drawn with the "shop" and
/// "ui" art. Registering again changes nothing.
void RegisterShopTemplates();

}  // namespace hamfall
