// The game's words for the house ads: every card's picture is art the game has, the goals are
// the achievements nearest their end, and the rewarded pay is the remote value.

#include "app/HouseAdContentService.h"
#include "engine/GameObject.h"
#include "engine/SpriteCollection.h"
#include "engine/World.h"
#include "game/Database.h"
#include "progress/AchievementManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hamfall {
namespace {

namespace ads = Orvane::AdManagement;

// A live manager holding `list` as the player's progress (set once it has started and read the
// game's own list and the store).
void Holding(std::vector<Achievement> list) {
    {
        engine::World::BuildScope scope;
        AchievementManager::Create();
    }
    ASSERT_TRUE(AchievementManager::GetInstance());
    AchievementManager::GetInstance()->achievements = std::move(list);
}

Achievement Goal(const std::string& name, float current, float target, bool reached = false) {
    Achievement a;
    a.id = name;
    a.name = name;
    a.targetProgress = target;
    a.currentProgress = current;
    a.reached = reached;
    return a;
}

TEST(HouseAdContent, EveryPictureIsTheGamesOwnArt) {
    Holding({Goal("Open", 1, 3)});
    const std::vector<ads::HouseAdText> cards = HouseAdContentService().Cards();
    ASSERT_GE(cards.size(), 5u) << "the tips and the goals";
    for (const ads::HouseAdText& card : cards) {
        SCOPED_TRACE(card.heading);
        EXPECT_FALSE(card.picture.empty());
        for (const ads::HouseAdPictureLayer& layer : card.picture) {
            engine::SpriteCollection* collection = engine::SpriteCollection::Get(layer.collection);
            ASSERT_TRUE(collection) << layer.collection;
            EXPECT_GE(collection->GetSpriteIdByName(layer.sprite), 0) << layer.collection << "/" << layer.sprite;
        }
    }
}

TEST(HouseAdContent, GoalsAreTheOpenAchievementsNearestTheirEnd) {
    Holding({
        Goal("Far", 1, 10),
        Goal("Done", 5, 5, true),
        Goal("Near", 9, 10),
        Goal("", 9.5f, 10),
        Goal("Half", 2.5f, 5),
        Goal("Also half", 5, 10),
        Goal("Fractional", 0.4f, 2),
    });
    const std::vector<ads::HouseAdText> cards = HouseAdContentService().Cards();
    ASSERT_FALSE(cards.empty());
    const ads::HouseAdText& still = cards.back();
    ASSERT_EQ(still.heading, "STILL TO REACH");
    std::vector<std::string> names;
    for (const ads::HouseAdGoal& g : still.goals)
        names.push_back(g.name + " " + std::to_string(g.current) + "/" + std::to_string(g.target));
    // Reached and nameless ones are left out; equals keep the list's order; counts are whole.
    EXPECT_EQ(names, (std::vector<std::string>{"Near 9/10", "Half 2/5", "Also half 5/10"}));
}

TEST(HouseAdContent, WithoutOpenGoalsThereIsNoGoalCardAndThePayIsTheRemoteValue) {
    Holding({Goal("Done", 5, 5, true)});
    for (const ads::HouseAdText& card : HouseAdContentService().Cards()) EXPECT_TRUE(card.goals.empty());
    EXPECT_EQ(HouseAdContentService().RewardedCoins(), Database::GetInt("Video_reward"));
    EXPECT_GT(HouseAdContentService().RewardedCoins(), 0);
}

}  // namespace
}  // namespace hamfall
