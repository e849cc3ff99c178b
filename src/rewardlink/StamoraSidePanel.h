#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"

#include <vector>

namespace engine {
class GameObject;
class TextLabel;
}  // namespace engine

namespace hamfall {

/// The platform's corner of the arrow shop: an invitation to join while the game is not linked,
/// the linked mark and the player's nickname once it is; either opens the link panel.
class StamoraSidePanel : public engine::Component {
public:
    engine::Handle<engine::GameObject> joinPanel;
    engine::Handle<engine::GameObject> connectedPanel;
    engine::Handle<engine::TextLabel> nicknameText;
    /// The width the nickname may take on its button; a longer one is drawn smaller.
    float nicknameRoom = 270;
    float nicknameSize = 50;
    std::vector<engine::Subscription> clicks;

    void Start() override;
    void Update() override;
    void ReportFields(engine::Fields& f) const override;

    /// Leaves the shop (the game stays paused) for the link panel, which comes back to the shop.
    void ShowStamoraPanel();

private:
    void Sync();
};

}  // namespace hamfall
