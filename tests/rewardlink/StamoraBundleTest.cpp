/*
 * Checks what claiming a reward bundle does to the player's progress and save, how bundle
 * definitions are parsed, and how nested save scopes delay writing. Claim tests start from one
 * known player, collect a small bundle built in place, then read the manager or the reopened file.
 * Parser tests pass JSON text directly and match the logged error, while one test loads the
 * bundles the game ships. The last test works on the preferences alone and shows why grouped
 * changes reach the file together.
 */
#include "engine/GamePaths.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/PrefStore.h"
#include "game/GameManager.h"
#include "game/PrefKeys.h"
#include "rewardlink/StamoraBundle.h"
#include "util/ContentFile.h"

#include "support/MenuUiTest.h"
#include "support/TempStore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hamfall {
namespace {

using Item = StamoraBundle::RewardItem;
using Reward = StamoraBundle::Reward;

// A player on day 3 with 1000 coins, normal arrows only, 5 flies and two treasures stolen.
class StamoraBundleTest : public testing::MenuUiTest {
protected:
    void SetUp() override {
        MenuUiTest::SetUp();
        Player();
    }
    // Separate from SetUp so that a test can put the same player back between cases without
    // rebuilding the world.
    void Player() {
        gm->SetState(GameState::PLAYING);
        gm->EditProgress().SetDayCount(2);
        gm->EditProgress().SetCoins(1000);
        // -1 marks a kind of arrow the player doesn't have, which differs from owning it with 0
        // left. The tests use slot 0 for normal, 1 for multi, 2 for fire and 4 for heavy arrows.
        gm->EditProgress().SetAmmunition({30, -1, -1, -1, -1});
        gm->EditProgress().SetStolenTreasures(2);
        gm->SetNumberOfFlies(5);
        gm->SaveProgress();
    }
    static StamoraBundle Bundle(std::vector<Reward> rewards) {
        // Every bundle built here shares one id, and the earned count is saved under that id, so
        // repeated claims add up.
        return StamoraBundle("test-bundle", "Test", 100, "bundle_walk", std::move(rewards));
    }
};

TEST_F(StamoraBundleTest, EachRewardGrantsWhatItNames) {
    struct Case {
        Reward reward;
        int coins, normal, fire, heavy, flies, stolen;
    } cases[] = {
        {{Item::Coin, 150}, 1150, 30, -1, -1, 5, 2},
        {{Item::NormalArrow, 20}, 1000, 50, -1, -1, 5, 2},
        // A kind the player lacks is unlocked with the arrows.
        {{Item::FireArrow, 7}, 1000, 30, 7, -1, 5, 2},
        {{Item::HeavyArrow, 3}, 1000, 30, -1, 3, 5, 2},
        // Each unit is a refill of ten flies.
        {{Item::Dragon, 2}, 1000, 30, -1, -1, 25, 2},
        // One treasure back, whatever the amount says.
        {{Item::Treasure, 5}, 1000, 30, -1, -1, 5, 1},
    };
    // Each case checks all six values, so a reward that also touched something else would fail.
    // Seven fire arrows on top of -1 must give 7, not 6: unlocking starts from zero.
    for (const Case& c : cases) {
        Player();
        Bundle({c.reward}).CollectRewards();
        const auto& ammo = gm->EditProgress().GetAmmunition();
        SCOPED_TRACE(static_cast<int>(c.reward.Item()));
        EXPECT_EQ(gm->GetCoins(), c.coins);
        EXPECT_EQ(ammo[0], c.normal);
        EXPECT_EQ(ammo[2], c.fire);
        EXPECT_EQ(ammo[4], c.heavy);
        EXPECT_EQ(gm->GetFlies(), c.flies);
        EXPECT_EQ(gm->GetStolenTreasures(), c.stolen);
    }
}

TEST_F(StamoraBundleTest, ArrowsGrantedAreKeptLikeBoughtOnesAcrossARestartOfTheDay) {
    // The snapshot is taken while multi arrows are still locked. The 12 granted later must be
    // recorded as bought, because a restart builds its ammunition from the snapshot plus the
    // bought amounts.
    gm->SaveForRestartDay();
    Bundle({{Item::MultiArrow, 12}}).CollectRewards();
    EXPECT_EQ(gm->EditProgress().GetBoughtAmmoAmount()[1], 12);
    EXPECT_EQ(gm->EditProgress().RestartAmmunition()[1], 12);
}

TEST_F(StamoraBundleTest, ATreasureRewardWithNothingStolenChangesNothing) {
    gm->EditProgress().SetStolenTreasures(0);
    // The count must stop at 0 and not go to -1.
    Bundle({{Item::Treasure, 1}}).CollectRewards();
    EXPECT_EQ(gm->GetStolenTreasures(), 0);
}

TEST_F(StamoraBundleTest, AnUnknownItemGrantsNothingAndTheRestStillCounts) {
    engine::LogCapture log;
    // The cast makes an item value that has no handler. It comes first in the list, so the coins
    // after it prove that the loop goes on.
    const StamoraBundle b = Bundle({{static_cast<Item>(9), 10}, {Item::Coin, 5}});
    b.CollectRewards();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Reward item: 9 is not handled!"));
    EXPECT_EQ(gm->GetCoins(), 1005);
    // The earned count goes up once per claim, even when one of the rewards could not be granted.
    EXPECT_EQ(b.EarnedCount(), 1);
}

TEST_F(StamoraBundleTest, AClaimReachesTheFileWholeAndTheCountOnlyGrows) {
    const StamoraBundle b = Bundle({{Item::Coin, 100}, {Item::FireArrow, 4}, {Item::Dragon, 1}});
    b.CollectRewards();
    b.CollectRewards();
    // Reopening makes the checks read the file rather than values still in memory. Two claims give
    // 1000 + 2 * 100 = 1200 coins and 5 + 2 * 10 = 25 flies.
    ASSERT_TRUE(store->Reopen());
    EXPECT_EQ(engine::PlayerPrefs::GetInt(PrefKeys::EarnedStamora("test-bundle")), 2);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(PrefKeys::amountOfCoins.name), 1200);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(PrefKeys::flies.name), 25);
    EXPECT_EQ(b.EarnedCount(), 2);
}

TEST(StamoraBundleContent, TheGameShipsItsBundles) {
    engine::GamePaths::SetRoot(HAMFALL_SOURCE_DIR);
    // Content loaded earlier in the process is dropped, so the bundles are read again from the
    // root just set and their errors fall into this capture.
    ForgetContent();
    engine::LogCapture log;
    const std::vector<StamoraBundle>& all = StamoraBundle::All();
    ASSERT_GE(all.size(), 3u);
    for (const engine::LogLine& line : log.Lines()) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
    for (const StamoraBundle& b : all) {
        EXPECT_FALSE(b.Rewards().empty()) << b.Id();
        // The parser accepts 0 here, but a shipped bundle must ask for something.
        EXPECT_GT(b.RequiredKcal(), 0) << b.Id();
    }
}

TEST(StamoraBundleContent, BadEntriesAreLeftOutWithALineNamingTheFile) {
    struct Case {
        const char* text;
        std::size_t bundles;
        const char* line;
    } cases[] = {
        {R"({"bundles": 3})", 0, "f.json: \"bundles\" must be a list of bundles; the game has none"},
        {R"({"bundles": [7]})", 0, "f.json: bundles[0] is not an object; it is left out"},
        {R"({"bundles": [{"displayName": "A", "icon": "i", "requiredKcal": 1, "rewards": []}]})", 0,
         "f.json: bundles[0].id must be a text of 1 to 64 characters; the bundle is left out"},
        {R"({"bundles": [{"id": "a", "displayName": "A", "icon": "i", "requiredKcal": -4, "rewards": []}]})", 0,
         "f.json: bundles[0].requiredKcal must be a whole number from 0 to 1000000"},
        {R"({"bundles": [{"id": "a", "displayName": "A", "icon": "i", "requiredKcal": 1, "rewards": []},
                         {"id": "a", "displayName": "B", "icon": "i", "requiredKcal": 1, "rewards": []}]})",
         1, "f.json: bundles[1]: the id a is taken by an earlier bundle; it is left out"},
        {R"({"bundles": [{"id": "a", "displayName": "A", "icon": "i", "requiredKcal": 1,
                          "rewards": [{"item": "Gold", "amount": 1}, {"item": "Coin", "amount": 1e12}, {"item": 0, "amount": 5}]}]})",
         1, "f.json: bundles[0].rewards[1].amount must be a whole number from 0 to 100000"},
    };
    // A broken bundle is dropped whole, so its case expects 0. A repeated id costs only the later
    // bundle, and a bad reward costs only that reward, so those cases still keep 1.
    for (const Case& c : cases) {
        engine::LogCapture log;
        const std::vector<StamoraBundle> got = StamoraBundle::Parse(c.text, "f.json");
        EXPECT_EQ(got.size(), c.bundles) << c.text;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.line)) << c.text;
    }
    // Only the last reward of the last case is good.
    const auto kept = StamoraBundle::Parse(
        R"({"bundles": [{"id": "a", "displayName": "A", "icon": "i", "requiredKcal": 1,
                         "rewards": [{"item": "Gold", "amount": 1}, {"item": 0, "amount": 5}]}]})",
        "f.json");
    ASSERT_EQ(kept.size(), 1u);
    // "Gold" is no known item and is dropped. The number 0 is accepted in place of a name and
    // means Coin.
    ASSERT_EQ(kept[0].Rewards().size(), 1u);
    EXPECT_EQ(kept[0].Rewards()[0].Item(), Item::Coin);
    EXPECT_EQ(kept[0].Rewards()[0].Amount(), 5);
}

TEST(PlayerPrefsSaveScope, OneActionReachesTheFileInOneWrite) {
    testing::TempStore store("hamfall-save-scope");
    ASSERT_TRUE(store.Opened());
    {
        engine::PlayerPrefs::SaveScope outer;
        engine::PlayerPrefs::SetInt("price", 1);
        // Save reports success inside a scope even though nothing has been written yet.
        EXPECT_TRUE(engine::PlayerPrefs::Save());
        {
            engine::PlayerPrefs::SaveScope inner;
            engine::PlayerPrefs::SetInt("goods", 2);
            // Neither this call nor the end of the inner scope writes, because the outer scope is
            // still open.
            engine::PlayerPrefs::Save();
        }
        // Nothing written yet: a crash here loses both, never one without the other.
        engine::PrefStore file;
        // A second store reads the file itself; asking PlayerPrefs would return the new values
        // from memory.
        ASSERT_TRUE(file.Open(store.File()));
        EXPECT_FALSE(file.HasKey("price"));
        EXPECT_FALSE(file.HasKey("goods"));
    }
    // The outer scope has closed and written both values, and reopening proves that they came from
    // the file.
    ASSERT_TRUE(store.Reopen());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("price"), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("goods"), 2);
}

}  // namespace
}  // namespace hamfall
