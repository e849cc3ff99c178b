#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace hamfall {

/// The in-game prize behind one kind of platform achievement: a named set of coins, arrows,
/// flies or a returned treasure. The game's bundles are content (content/bundles.json, icons in
/// the "stamora" sprite collection); the platform names an achievement's bundle by its id.
class StamoraBundle {
public:
    enum class RewardItem {
        Coin = 0,
        NormalArrow = 1,
        MultiArrow = 2,
        FireArrow = 3,
        MetalArrow = 4,
        HeavyArrow = 5,
        Dragon = 6,
        Treasure = 7,
    };

    class Reward {
    public:
        Reward() = default;
        Reward(RewardItem item, int amount) : item(item), amount(amount) {}
        RewardItem Item() const { return item; }
        int Amount() const { return amount; }
        /// Grants this reward through the game manager; an item outside the enumeration grants
        /// nothing and logs "Reward item: N is not handled!".
        void Collect() const;

    private:
        RewardItem item = RewardItem::Coin;
        int amount = 0;
    };

    StamoraBundle() = default;
    StamoraBundle(std::string id, std::string displayName, int requiredKcal, std::string icon,
                  std::vector<Reward> rewards);

    const std::string& Id() const { return id; }
    const std::string& DisplayName() const { return displayName; }
    int RequiredKcal() const { return requiredKcal; }
    /// The icon's sprite name in the "stamora" collection.
    const std::string& Icon() const { return icon; }
    const std::vector<Reward>& Rewards() const { return rewards; }

    /// Times the player claimed this bundle ("Earned_Stamora_" + id, default 0).
    int EarnedCount() const;
    /// Grants every reward in order, then counts the bundle as earned once more; all of it
    /// saved in one write of the store.
    void CollectRewards() const;

    /// The game's bundles, read from content/bundles.json on first use.
    static const std::vector<StamoraBundle>& All();
    /// The bundles of a bundles file's text; a bad entry or member is an error line naming
    /// `source` and is left out.
    static std::vector<StamoraBundle> Parse(std::string_view text, const std::string& source);
    static constexpr const char* kFileName = "bundles.json";
    static constexpr const char* kIconCollection = "stamora";

    friend bool operator==(const StamoraBundle& a, const StamoraBundle& b) { return a.id == b.id; }

private:
    std::string id;
    std::string displayName;
    int requiredKcal = 0;
    std::string icon;
    std::vector<Reward> rewards;
};

}  // namespace hamfall
