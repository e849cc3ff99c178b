#include "ui/ButtonArrowShop.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "ui/CommandPatterns.h"
#include "ui/PointingHand.h"

namespace hamfall {

void ButtonArrowShop::OnButtonPress() {
    if (CommandPatterns::Paused()) return;
    // The hand placed on the button is its child; anything else on it (a caption) stays.
    engine::Transform& self = GetTransform();
    for (int i = 0; i < self.ChildCount(); ++i) {
        engine::GameObject& child = self.GetChild(i)->GetGameObject();
        if (!child.GetComponent<PointingHand>()) continue;
        engine::Destroy(&child);
        break;
    }
    CommandPatterns::ShowPanel("ArrowShopPanel");
}

}  // namespace hamfall
