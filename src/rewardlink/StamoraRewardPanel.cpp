/*
 * Steps through the reward bundles waiting to be claimed. Start takes a copy of StamoraManager's
 * queue, UpdateBundle shows one entry of it, and Collect claims that entry and moves to the next
 * or finishes. Claims are reported back to the manager one by one, so its queue shrinks while the
 * copy here keeps its order and its indices. ListRewards rebuilds the rows each time, using
 * RewardIcon and RewardText for their content.
 */
#include "rewardlink/StamoraRewardPanel.h"

#include "engine/Fields.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/Sprite.h"
#include "engine/TextLabel.h"
#include "progress/ArrowShopPanel.h"
#include "rewardlink/StamoraManager.h"
#include "ui/PanelTitle.h"
#include "util/SceneBuilding.h"

#include <algorithm>
#include <vector>

namespace hamfall {

namespace {

using Item = StamoraBundle::RewardItem;

// Rows are 110 apart and icons at most 92 high, which leaves a gap of at least 18 between the
// icons of neighbouring rows.
constexpr float kRowStep = 110;
constexpr float kRowIconSize = 92;
constexpr float kRowTextSize = 54;

}  // namespace

// The names are string literals, so the returned pointers stay valid for good. The switch has no
// default; a value outside the listed items falls through to the empty sprite name at the end.
std::pair<const char*, const char*> StamoraRewardPanel::RewardIcon(Item item) {
    switch (item) {
        case Item::Coin:
            return {"ui", "icon_coin"};
        case Item::NormalArrow:
            return {"ui", "radio_normal_normal"};
        case Item::MultiArrow:
            return {"ui", "radio_multi_normal"};
        case Item::FireArrow:
            return {"ui", "radio_fire_normal"};
        case Item::MetalArrow:
            return {"ui", "radio_metal_normal"};
        case Item::HeavyArrow:
            return {"ui", "radio_heavy_normal"};
        case Item::Dragon:
            return {"ui", "icon_fly"};
        case Item::Treasure:
            return {"treasures", "treasure_gem"};
    }
    return {"ui", ""};
}

std::string StamoraRewardPanel::RewardText(const StamoraBundle::Reward& r) {
    const int n = r.Amount();
    switch (r.Item()) {
        case Item::Coin:
            return engine::Format("+{0} coins", n);
        case Item::NormalArrow:
            return engine::Format("+{0} normal arrows", n);
        case Item::MultiArrow:
            return engine::Format("+{0} multi arrows", n);
        case Item::FireArrow:
            return engine::Format("+{0} fire arrows", n);
        case Item::MetalArrow:
            return engine::Format("+{0} metal arrows", n);
        case Item::HeavyArrow:
            return engine::Format("+{0} heavy arrows", n);
        case Item::Dragon:
            // Each unit is a refill of ten flies.
            return engine::Format("+{0} flies", n * 10);
        case Item::Treasure:
            // The amount is not used here: the text is the same for any number.
            return "1 treasure back";
    }
    return "";
}

void StamoraRewardPanel::Start() {
    if (StamoraManager::CollectibleBundleCount() <= 0) {
        bundles.clear();
        SetEmpty();
        return;
    }
    // A copy, so OnBundleClaimed can take entries out of the manager's queue without shifting
    // bundleIndex or the total shown in the title.
    bundles = StamoraManager::GetCollectibleBundles();
    UpdateBundle(0);
}

void StamoraRewardPanel::ReportFields(engine::Fields& f) const {
    f("bundles", static_cast<int>(bundles.size()))("bundleIndex", bundleIndex)(
        "title", titleText ? titleText->Text() : std::string())("name", nameText ? nameText->Text() : std::string());
}

void StamoraRewardPanel::UpdateBundle(int index) {
    // An index out of range changes nothing; the bundle on show stays.
    if (index < 0 || index >= static_cast<int>(bundles.size())) return;
    bundleIndex = index;
    const StamoraBundle& bundle = bundles[static_cast<std::size_t>(index)];
    if (engine::TextLabel* name = nameText.Get()) {
        name->SetText(bundle.DisplayName());
        name->Commit();
    }
    if (engine::Sprite* icon = iconImage.Get()) {
        icon->SetSprite(StamoraBundle::kIconCollection, bundle.Icon());
        // SetEmpty switches the icon off, so showing a bundle has to switch it on again.
        icon->SetEnabled(true);
    }
    if (engine::TextLabel* title = titleText.Get()) {
        // A single bundle needs no counter. With three, index 0 gives "REWARD (1/3)".
        title->SetText(bundles.size() == 1 ? std::string("REWARD")
                                           : engine::Format("REWARD ({0}/{1})", index + 1, bundles.size()));
        if (titleRoom > 0)
            PanelTitle::Apply(*title, titleRoom);
        else
            title->Commit();
    }
    ListRewards(&bundle);
}

// Clears the name, icon and rows but leaves the title as it was built.
void StamoraRewardPanel::SetEmpty() {
    bundleIndex = 0;
    if (engine::TextLabel* name = nameText.Get()) {
        name->SetText("");
        name->Commit();
    }
    if (engine::Sprite* icon = iconImage.Get()) icon->SetEnabled(false);
    ListRewards(nullptr);
}

void StamoraRewardPanel::ListRewards(const StamoraBundle* bundle) {
    engine::GameObject* list = rewardList.Get();
    if (!list) return;
    // Copied: the rows leave their parent as they go.
    const std::vector<engine::Transform*> old = list->GetTransform().Children();
    for (engine::Transform* row : old) {
        // Switched off before being destroyed, so an old row is not seen among the new ones even
        // if its destruction takes effect later.
        row->GetGameObject().SetActive(false);
        engine::Destroy(&row->GetGameObject());
    }
    if (!bundle) return;
    const auto& rewards = bundle->Rewards();
    // The rows stand centred on the list's place, whatever their number.
    const float top = (static_cast<float>(rewards.size()) - 1) / 2 * kRowStep;
    for (std::size_t i = 0; i < rewards.size(); ++i) {
        engine::GameObject* row = MakeChild("Reward" + std::to_string(i),
                                            {0, top - kRowStep * static_cast<float>(i), 0}, &list->GetTransform());
        engine::GameObject* icon = MakeChild("Icon", {kRowIconSize / 2, 0, -1}, &row->GetTransform());
        const auto [collection, image] = RewardIcon(rewards[i].Item());
        engine::Sprite* sprite = AddSprite(icon, collection, image);
        const engine::Vector2 size = sprite->Size();
        // Scales the longer side to kRowIconSize and keeps the proportions: a 46 by 23 sprite gets
        // scale 2 and becomes 92 by 46. A sprite without a width keeps scale 1, which avoids a
        // division by zero.
        const float scale = size.x > 0 ? kRowIconSize / std::max(size.x, size.y) : 1;
        icon->GetTransform().SetLocalScale({scale, scale, 1});
        engine::TextLabel* text = AddLabel(MakeChild("Text", {kRowIconSize + 24, 0, -1}, &row->GetTransform()),
                                           RewardText(rewards[i]), kRowTextSize, "body", kInkColor);
        text->anchor = engine::TextAnchor::MiddleLeft;
        text->alignment = engine::TextAlignment::Left;
        text->Commit();
    }
}

// With three bundles, the first two calls claim one and show the next; the third claims the last
// and goes on to the finish. With an empty list the claim is skipped and the call goes straight to
// the finish, so the button also leaves the empty view.
void StamoraRewardPanel::Collect() {
    if (bundleIndex < static_cast<int>(bundles.size())) {
        const StamoraBundle& bundle = bundles[static_cast<std::size_t>(bundleIndex)];
        {
            // The goods and the shorter queue reach the save together.
            engine::PlayerPrefs::SaveScope scope;
            bundle.CollectRewards();
            StamoraManager::OnBundleClaimed(bundle);
        }
        // Checked after the save scope has closed, so each claim is complete before the next
        // bundle appears.
        if (bundleIndex + 1 < static_cast<int>(bundles.size())) {
            UpdateBundle(bundleIndex + 1);
            return;
        }
    }
    bundles.clear();
    StamoraManager::OnBundlesCollected();
    // The shop's labels are refreshed before its main view comes up, because the claims may have
    // changed coins and arrows. onFinished runs only when there is no shop.
    if (ArrowShopPanel* shop = arrowShop.Get()) {
        shop->UpdateCoinsLabelImmediate();
        shop->UpdateLabels();
        shop->SwitchToMainPanel();
    } else if (onFinished) {
        onFinished();
    }
}

}  // namespace hamfall
