#pragma once

#include "game/IPanelStack.h"

namespace hamfall {

/// The panel stack for the lower layers: forwards to the live PanelManager, answering as the
/// fallback while there is none.
class PanelStackService final : public IPanelStack {
public:
    bool Available() const override;
    void ShowPanel(const std::string& panelId) override;
    void ShowConfirmPanel(const std::string& panelId) override;
    bool IsPanelActive() const override;
    int ConfirmStatus() const override;
    engine::GameObject* InitHand(const std::string& target, const std::string& direction, engine::Vector3 offset,
                                 float delay) override;
    void SetupShowHideCycle(engine::GameObject& hand, float show, float hide) override;
};

}  // namespace hamfall
