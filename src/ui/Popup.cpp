/*
 * Gives a panel the pop-up geometry and, on closing, hands over to the next panel once the slide
 * has ended.
 */
#include "ui/Popup.h"

#include "ui/PanelManager.h"

namespace hamfall {

void Popup::Awake() {
    PanelsBase::Awake();
    UsePopupGeometry();
}

void Popup::Close() {
    // The explicit std::function picks the callback overload, since a bare captureless lambda
    // could also convert to bool.
    HidePanel(std::function<void()>([] {
        if (PanelManager* pm = PanelManager::GetInstance()) {
            pm->RemovePanel(nullptr, false, false);
            pm->ShowPanel("StamoraPanel");
        }
    }));
}

}  // namespace hamfall
