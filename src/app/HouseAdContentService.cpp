#include "app/HouseAdContentService.h"

#include "progress/AchievementManager.h"

namespace hamfall {

std::vector<Orvane::AdManagement::HouseAdText> HouseAdContentService::Cards() const {
    std::vector<Orvane::AdManagement::HouseAdText> cards = {
        {"TIP", {"A shot that bursts several balloons", "is a trick shot: it scores a bonus."}},
        {"FLUFFY THE DRAGON",
         {"Shoot the flies that buzz by:", "with ten eaten, touch Fluffy", "and he sweeps the sky!"}},
        {"TIP", {"Upgraded arrows do more:", "tap again while they fly."}},
    };
    if (const AchievementManager* am = AchievementManager::GetInstance()) {
        Orvane::AdManagement::HouseAdText still{"STILL TO REACH", {}};
        for (const Achievement& a : am->GetAchievements()) {
            if (a.IsReached() || a.name.empty()) continue;
            still.lines.push_back(a.name + ": " + a.description);
            if (still.lines.size() == 3) break;
        }
        if (!still.lines.empty()) cards.push_back(std::move(still));
    }
    return cards;
}

}  // namespace hamfall
