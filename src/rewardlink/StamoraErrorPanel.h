#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "rewardlink/StamoraService.h"

#include <vector>

namespace engine {
class GameObject;
}

namespace hamfall {

class ArrowShopPanel;

/// The shop's view that tells the player the platform dropped the link; its OK goes back to the
/// shop's main view. Shows the manager's pending error when it starts.
class StamoraErrorPanel : public engine::Component {
public:
    engine::Handle<ArrowShopPanel> arrowShop;
    engine::Handle<engine::GameObject> disconnectedPanel;
    std::vector<engine::Subscription> clicks;

    void Start() override;

    /// The two link errors show the dropped-link message; any other is logged and closes.
    void Initialize(StamoraService::ErrorCode error);
    /// The pending error is shown: clears it and goes back to the shop's main view.
    void Close();
};

}  // namespace hamfall
