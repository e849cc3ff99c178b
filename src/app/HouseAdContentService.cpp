/*
 * Supplies the texts and pictures of the house ads and the coin reward for watching a video. Cards
 * builds its list anew on each call: four fixed cards, then possibly one made from the player's
 * unfinished achievements, so its goals show the progress of that moment.
 */
#include "app/HouseAdContentService.h"

#include "game/Database.h"
#include "progress/AchievementManager.h"

#include <algorithm>
#include <cmath>

namespace hamfall {

namespace ads = Orvane::AdManagement;

std::vector<ads::HouseAdText> HouseAdContentService::Cards() const {
    // Each picture is drawn from the game's own sprites in a frame about 440 × 500 units.
    std::vector<ads::HouseAdText> cards = {
        {"TRICK SHOTS",
         {"Burst several balloons", "with one arrow: each one", "raises the combo bonus!"},
         {{"combat", "balloon_red", -70, 140, 200, 230, 0},
          {"combat", "balloon_blue", 80, 120, 190, 220, 0},
          {"pigs", "pig_idle_1", 0, -80, 240, 220, 0},
          {"combat", "arrow_normal", 20, -190, 260, 70, 20}}},
        {"FLUFFY THE DRAGON",
         {"Shoot the flies that buzz by.", "With ten eaten, touch Fluffy", "and he sweeps the sky!"},
         {{"dragon", "fluffy_happy_1", 0, 0, 420, 420, 0}}},
        {"UPGRADED ARROWS",
         {"Upgrade an arrow in the shop,", "then tap again while it flies", "to set off its power."},
         {{"combat", "arrow_fire_upgraded", -30, 60, 330, 60, 35},
          {"combat", "arrow_metal_upgraded", 40, -70, 330, 60, 35}}},
        {"KEEP YOUR TREASURES",
         {"Every pig carries one away.", "Shoot it down before it", "floats off the top!"},
         {{"treasures", "treasure_box", 0, -80, 250, 250, 0},
          {"treasures", "treasure_crown", -80, 120, 200, 200, -12},
          {"treasures", "treasure_gem", 100, 100, 150, 150, 10}}},
    };
    // Without an achievement manager only the four fixed cards are returned.
    if (const AchievementManager* am = AchievementManager::GetInstance()) {
        // The ones nearest their goal make the best invitation; equals keep the panel's order.
        std::vector<const Achievement*> open;
        for (const Achievement& a : am->GetAchievements())
            if (!a.IsReached() && !a.name.empty()) open.push_back(&a);
        // Sorts by percentage, highest first. For 50, 80 and 80 the two at 80 come first, in the
        // order they had before.
        std::stable_sort(open.begin(), open.end(), [](const Achievement* a, const Achievement* b) {
            return a->GetCurrentProgressInPercent() > b->GetCurrentProgressInPercent();
        });
        // The goals are left empty here and filled by the loop below.
        ads::HouseAdText still{"STILL TO REACH",
                               {},
                               {{"achievements", "badge_on", 0, 10, 250, 260, 0},
                                {"summary", "star", -150, 150, 110, 110, -15},
                                {"summary", "star", 150, 120, 90, 90, 20},
                                {"summary", "star", -140, -150, 80, 80, 10}}};
        for (const Achievement* a : open) {
            // The target is at least 1, which also keeps the range given to clamp valid. Progress
            // is rounded down, so 9.8 of 10 shows as 9 and an open goal does not look finished too
            // early.
            const int target = std::max(1, static_cast<int>(std::lround(a->targetProgress)));
            const int current = std::clamp(static_cast<int>(std::floor(a->GetCurrentProgress())), 0, target);
            still.goals.push_back({a->name, current, target});
            // At most three goals go on the card; the sort above makes them the nearest ones.
            if (still.goals.size() == 3) break;
        }
        // With every named achievement reached, the card would have no goals and is left out.
        if (!still.goals.empty()) cards.push_back(std::move(still));
    }
    return cards;
}

// Read from the database on each call, so no copy of the amount is kept here.
int HouseAdContentService::RewardedCoins() const { return Database::GetInt("Video_reward"); }

}  // namespace hamfall
