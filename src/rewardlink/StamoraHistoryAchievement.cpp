/*
 * Fills a history row from its bundle whenever the row is enabled, so the earned count is read
 * afresh from the store.
 */
#include "rewardlink/StamoraHistoryAchievement.h"

#include "engine/Format.h"
#include "engine/Sprite.h"
#include "engine/TextLabel.h"

namespace hamfall {

void StamoraHistoryAchievement::OnEnable() {
    if (engine::TextLabel* name = nameText.Get()) {
        name->SetText(bundle.DisplayName());
        name->Commit();
    }
    if (engine::TextLabel* amount = amountText.Get()) {
        amount->SetText(engine::Format(amountFormat, bundle.EarnedCount()));
        amount->Commit();
    }
    // The sprite is set only when its name differs, which spares repeated work on later showings.
    if (engine::Sprite* icon = iconImage.Get(); icon && icon->SpriteName() != bundle.Icon())
        icon->SetSprite(StamoraBundle::kIconCollection, bundle.Icon());
}

}  // namespace hamfall
