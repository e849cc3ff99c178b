#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "rewardlink/StamoraBundle.h"

namespace engine {
class Sprite;
class TextLabel;
}  // namespace engine

namespace hamfall {

/// One row of the link panel's history: a bundle's icon and name and how often it was earned,
/// read each time the row is shown.
class StamoraHistoryAchievement : public engine::Component {
public:
    engine::Handle<engine::TextLabel> nameText;
    engine::Handle<engine::TextLabel> amountText;
    engine::Handle<engine::Sprite> iconImage;
    StamoraBundle bundle;
    /// What the count says: "{0}" the count.
    std::string amountFormat = "x {0}";

    void OnEnable() override;
};

}  // namespace hamfall
