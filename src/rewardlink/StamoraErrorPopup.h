#pragma once

#include "engine/Event.h"
#include "engine/Handle.h"
#include "rewardlink/StamoraService.h"
#include "ui/PanelsBase.h"

#include <vector>

namespace engine {
class GameObject;
}

namespace hamfall {

/// The pop-up "StamoraErrorPanel" that the link manager shows when the platform drops the link
/// outside the shop; closing it resumes the game.
class StamoraErrorPopup : public PanelsBase {
public:
    engine::Handle<engine::GameObject> disconnectedPanel;
    std::vector<engine::Subscription> clicks;

    void Awake() override;
    /// The two link errors show the dropped-link message; nothing otherwise.
    void Initialize(StamoraService::ErrorCode error);
    void Close();
};

}  // namespace hamfall
