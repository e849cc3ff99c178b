#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "rewardlink/StamoraBundle.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class GameObject;
class Sprite;
class TextLabel;
}  // namespace engine

namespace hamfall {

class ArrowShopPanel;

/// The shop's reward view: the collectible bundles one by one, each with its icon, name and
/// rewards, and a claim button; after the last one the shop's main view with fresh counts.
class StamoraRewardPanel : public engine::Component {
public:
    engine::Handle<ArrowShopPanel> arrowShop;
    engine::Handle<engine::Sprite> iconImage;
    engine::Handle<engine::TextLabel> nameText;
    engine::Handle<engine::TextLabel> titleText;
    /// Where the rewards of the bundle on show are listed, one row each (rebuilt per bundle).
    engine::Handle<engine::GameObject> rewardList;
    /// The room the title has on its ribbon.
    float titleRoom = 0;
    std::vector<StamoraBundle> bundles;
    int bundleIndex = 0;
    /// Runs after the last claim when there is no shop to go back to (the pop-up's close).
    std::function<void()> onFinished;
    std::vector<engine::Subscription> clicks;

    void Start() override;
    void ReportFields(engine::Fields& f) const override;

    void UpdateBundle(int index);
    void SetEmpty();
    /// Claims the bundle on show.
    void Collect();

    /// The small icon of a reward: its collection and sprite ("ui" "icon_coin" …).
    static std::pair<const char*, const char*> RewardIcon(StamoraBundle::RewardItem item);
    /// What a reward row says ("+200 coins", "+10 fire arrows", "1 treasure back" …).
    static std::string RewardText(const StamoraBundle::Reward& reward);

private:
    void ListRewards(const StamoraBundle* bundle);
};

}  // namespace hamfall
