/*
 * Sets up a sideways slide from x = -530 to the centre, with the scale held at `r`.
 */
#include "ui/PausePanel.h"

#include "ui/PanelManager.h"

namespace hamfall {

void PausePanel::Awake() {
    PanelsBase::Awake();
    const float r = PanelManager::SizeRatio();
    animSpeed = 0.5f;
    visibleDestPos = {0, 0, -260};
    hiddenDestPos = {-530, 0, -260};
    scaleToVisible = {r, r, 1};
    scaleToHidden = {r, r, 1};
}

}  // namespace hamfall
