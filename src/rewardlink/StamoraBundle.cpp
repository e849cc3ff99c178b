/*
 * Turns the text of a bundles file into reward bundles and pays them out to the player. Parse
 * checks each entry, logs what it rejects and keeps the rest, so one bad entry does not cost the
 * others; All serves the parsed list through the shared content loader. CollectRewards hands each
 * reward to the game manager and then raises the saved count that EarnedCount reads. A claim
 * changes nothing in the bundle itself, so the same bundle can be claimed again.
 */
#include "rewardlink/StamoraBundle.h"

#include "engine/Format.h"
#include "engine/GamePaths.h"
#include "engine/JsonText.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "game/ArrowTypes.h"
#include "game/GameManager.h"
#include "game/PrefKeys.h"
#include "util/ContentFile.h"

#include <nlohmann/json.hpp>

#include <array>
#include <limits>
#include <optional>

namespace hamfall {

namespace {

using nlohmann::json;

constexpr std::uintmax_t kMaxFileBytes = 256 * 1024;
// Far above any bundle a workout earns; a larger number is a typing slip in the file.
constexpr int kMaxAmount = 100000;
constexpr int kMaxKcal = 1000000;
constexpr std::size_t kMaxTextLength = 64;

// The position in this list must equal the number of the RewardItem, since ItemOf turns a matching
// index straight into the item: "FireArrow" sits at 3, and RewardItem::FireArrow is 3. A new item
// has to be added to both, and to the error text in Parse.
constexpr std::array<const char*, 8> kItemNames{"Coin",       "NormalArrow", "MultiArrow", "FireArrow",
                                                "MetalArrow", "HeavyArrow",  "Dragon",     "Treasure"};

// An item by its name, or by its number (kept even when out of range: the grant says so).
std::optional<int> ItemOf(const json& value) {
    if (value.is_number_integer()) {
        const auto n = value.get<std::int64_t>();
        // The range is checked on the 64-bit value, before the cast to int could change it:
        // 5000000000 gives no item, while 12 passes and ends in the default case of Collect.
        if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) return std::nullopt;
        return static_cast<int>(n);
    }
    if (value.is_string())
        for (std::size_t i = 0; i < kItemNames.size(); ++i)
            if (value.get<std::string>() == kItemNames[i]) return static_cast<int>(i);
    return std::nullopt;
}

std::optional<std::string> Text(const json& entry, const char* key, const std::string& where) {
    const auto it = entry.find(key);
    // The type is tested before get reads the value, because get<std::string> throws on any other
    // kind. A missing key fails in the same way as a wrong value.
    if (it == entry.end() || !it->is_string() || it->get<std::string>().empty() ||
        it->get<std::string>().size() > kMaxTextLength) {
        engine::Log::Error(where + "." + key + " must be a text of 1 to " + std::to_string(kMaxTextLength) +
                           " characters; the bundle is left out");
        return std::nullopt;
    }
    return it->get<std::string>();
}

std::optional<int> Number(const json& entry, const char* key, int max, const std::string& where) {
    const auto it = entry.find(key);
    // Both ends are allowed, so 0 and max pass. A value written as 5.0 is a floating-point number
    // to the parser and is refused, as is -1.
    if (it == entry.end() || !it->is_number_integer() || it->get<std::int64_t>() < 0 || it->get<std::int64_t>() > max) {
        engine::Log::Error(where + "." + key + " must be a whole number from 0 to " + std::to_string(max));
        return std::nullopt;
    }
    return static_cast<int>(it->get<std::int64_t>());
}

}  // namespace

StamoraBundle::StamoraBundle(std::string id, std::string displayName, int requiredKcal, std::string icon,
                             std::vector<Reward> rewards)
    : id(std::move(id)),
      displayName(std::move(displayName)),
      requiredKcal(requiredKcal),
      icon(std::move(icon)),
      rewards(std::move(rewards)) {}

void StamoraBundle::Reward::Collect() const {
    GameManager* gm = GameManager::GetInstance();
    if (!gm) {
        engine::Log::Error("Reward: no game manager to grant it");
        return;
    }
    const int value = static_cast<int>(item);
    switch (item) {
        case RewardItem::Coin:
            gm->AddCoins(amount);
            break;
        case RewardItem::NormalArrow:
        case RewardItem::MultiArrow:
        case RewardItem::FireArrow:
        case RewardItem::MetalArrow:
        case RewardItem::HeavyArrow:
            // Arrow items start at 1 because Coin takes 0, while the game manager is given indices
            // that start at 0: MetalArrow is 4 and goes in as 3.
            gm->SetArrowAmount(value - 1, amount, false);
            gm->AddToBoughtArrows(value - 1, amount);
            break;
        case RewardItem::Dragon:
            gm->AddDragonRefillAndUpdate(amount);
            gm->SaveFlies();
            break;
        case RewardItem::Treasure:
            // The amount plays no part here: one Treasure reward removes one pig, whatever number
            // the file gives.
            gm->RemoveOnePig();
            gm->RemoveOnePigFromSaved();
            break;
        default:
            engine::Log::Error(engine::Format("Reward item: {0} is not handled!", value));
            break;
    }
}

int StamoraBundle::EarnedCount() const {
    // A negative number in the store reads as 0, so the next claim brings the count to 1.
    return std::max(0, engine::PlayerPrefs::GetInt(PrefKeys::EarnedStamora(id), 0));
}

void StamoraBundle::CollectRewards() const {
    // The goods and the count reach the store together, in one write.
    engine::PlayerPrefs::SaveScope scope;
    for (const Reward& reward : rewards) reward.Collect();
    const int earned = EarnedCount();
    // At the largest int the count stays where it is, since adding 1 would overflow a signed int.
    engine::PlayerPrefs::SetInt(PrefKeys::EarnedStamora(id),
                                earned < std::numeric_limits<int>::max() ? earned + 1 : earned);
    // The arrows granted are ammunition to keep, like bought ones.
    if (GameManager* gm = GameManager::GetInstance()) gm->SaveProgress();
    engine::PlayerPrefs::Save();
}

std::vector<StamoraBundle> StamoraBundle::Parse(std::string_view text, const std::string& source) {
    std::vector<StamoraBundle> out;
    const json doc = engine::ParseJsonText(text, source);
    if (doc.is_discarded()) return out;
    // Only an object is searched. For any other document the end iterator stands in, and the
    // is_object test below rejects the document before list is used.
    const auto list = doc.is_object() ? doc.find("bundles") : doc.end();
    if (!doc.is_object() || list == doc.end() || !list->is_array()) {
        engine::Log::Error(source + ": \"bundles\" must be a list of bundles; the game has none");
        return out;
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
        const json& entry = (*list)[i];
        const std::string where = source + ": bundles[" + std::to_string(i) + "]";
        if (!entry.is_object()) {
            engine::Log::Error(where + " is not an object; it is left out");
            continue;
        }
        // All four members are read before any of them is judged, so an entry with several
        // mistakes logs each one in a single run.
        const auto id = Text(entry, "id", where);
        const auto name = Text(entry, "displayName", where);
        const auto icon = Text(entry, "icon", where);
        const auto kcal = Number(entry, "requiredKcal", kMaxKcal, where);
        if (!id || !name || !icon || !kcal) continue;
        bool duplicate = false;
        // The id is the key of the saved count and decides whether two bundles are equal, so it
        // must be unique. The first bundle in the file keeps it.
        for (const StamoraBundle& b : out) duplicate = duplicate || b.id == *id;
        if (duplicate) {
            engine::Log::Error(where + ": the id " + *id + " is taken by an earlier bundle; it is left out");
            continue;
        }
        std::vector<Reward> rewards;
        const auto list2 = entry.find("rewards");
        // Bad rewards do not cost the bundle: without a usable list it is still added, with no
        // rewards.
        if (list2 == entry.end() || !list2->is_array()) {
            engine::Log::Error(where + ".rewards must be a list; the bundle grants nothing");
        } else {
            for (std::size_t r = 0; r < list2->size(); ++r) {
                const json& reward = (*list2)[r];
                const std::string at = where + ".rewards[" + std::to_string(r) + "]";
                const auto item = reward.is_object() && reward.contains("item") ? ItemOf(reward["item"]) : std::nullopt;
                if (!item) {
                    engine::Log::Error(at +
                                       ".item must be one of Coin, NormalArrow, MultiArrow, FireArrow, "
                                       "MetalArrow, HeavyArrow, Dragon, Treasure; it is left out");
                    continue;
                }
                const auto amount = Number(reward, "amount", kMaxAmount, at);
                if (!amount) continue;
                rewards.emplace_back(static_cast<RewardItem>(*item), *amount);
            }
        }
        out.emplace_back(*id, *name, *kcal, *icon, std::move(rewards));
    }
    return out;
}

namespace {
// Gives the content loader the shape it works with: Parse takes the text, Load takes the path and
// supplies an empty list as the fallback.
struct BundleFile {
    std::vector<StamoraBundle> bundles;
    static BundleFile Parse(const std::string& text, const std::string& source) {
        return {StamoraBundle::Parse(text, source)};
    }
    static BundleFile Load(const std::string& path) {
        return LoadContent<BundleFile>(path, kMaxFileBytes, "Reward bundles", "the game has none",
                                       [] { return BundleFile{}; });
    }
};
}  // namespace

const std::vector<StamoraBundle>& StamoraBundle::All() { return GameContent<BundleFile>::Get(kFileName).bundles; }

}  // namespace hamfall
