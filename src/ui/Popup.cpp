/*
 * Lets the pop-up grow from 0.1 to `r` while it rises, and leads to another panel on closing.
 */
#include "ui/Popup.h"

#include "ui/PanelManager.h"

namespace hamfall {

void Popup::Awake() {
    PanelsBase::Awake();
    const float r = PanelManager::SizeRatio();
    animSpeed = 0.5f;
    visibleDestPos = {0, 0, -270};
    hiddenDestPos = {0, -1300, -270};
    scaleToVisible = {r, r, 1};
    scaleToHidden = {0.1f, 0.1f, 0.1f};
}

void Popup::Close() {
    // The explicit std::function picks the callback overload; a bare lambda could also convert to
    // bool.
    HidePanel(std::function<void()>([] {
        if (PanelManager* pm = PanelManager::GetInstance()) {
            pm->RemovePanel(nullptr, false, false);
            pm->ShowPanel("StamoraPanel");
        }
    }));
}

}  // namespace hamfall
