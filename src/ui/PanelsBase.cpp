/*
 * Slides and scales a panel between its shown and hidden states through its Tween, starting from
 * wherever the panel stands, so a slide can be turned round midway. A hide also schedules Hidden,
 * which runs the stored callback and then destroys the panel if asked to. Each show or hide raises
 * motionSerial, and a scheduled end acts only while that number is still its own.
 */
#include "ui/PanelsBase.h"

#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "ui/PanelManager.h"
#include "util/Tween.h"

#include <algorithm>
#include <string>

namespace hamfall {

void PanelsBase::Awake() { callbackFn = nullptr; }

// With d = 0.5, narrow gives 0.65 * 0.5 + 0.46 = 0.785 and wide gives 0.44 * 0.5 + 0.46 = 0.68.
// Proportions above 1 count as 1, and narrow wins when both flags are set.
float PanelsBase::ScreenFactor(float d, bool narrow, bool wide) {
    const float t = std::min(d, 1.0f);
    if (narrow) return (narrowWindowThreshold + (0.6f - narrowWindowThreshold) * t) * 0.5f + 0.46f;
    if (wide) return (wideWindowThreshold + (0.34f - wideWindowThreshold) * t) * 0.5f + 0.46f;
    return 1.0f;
}

// Both places get the same depth, so the slide that follows does not drift towards or away from
// the camera.
void PanelsBase::ShowPanel(float zPos) {
    visibleDestPos.z = zPos;
    hiddenDestPos.z = zPos;
    ShowPanel();
}

void PanelsBase::ShowPanel() {
    const float f = ScreenFactor(engine::Screen::Proportion(), rescaleOnNarrowScreen, rescaleOnWideScreen);
    engine::Log::Info(GetGameObject().Name() + " scaleMultiplier: " + std::to_string(f));
    ++motionSerial;
    engine::Transform& t = GetTransform();
    Tween* tween = Tween::GetTween(this);
    tween->ChangeLocalPosition(t.LocalPosition(), visibleDestPos, animSpeed, true, -1);
    tween->ChangeLocalScale(t.LocalScale(), scaleToVisible * f, animSpeed, true, -1);
}

void PanelsBase::HidePanel(std::function<void()> cbfn) {
    callbackFn = std::move(cbfn);
    HidePanel(true);
}

void PanelsBase::HidePanel(bool kill) {
    destroyPanel = kill;
    const int serial = ++motionSerial;
    engine::Transform& t = GetTransform();
    Tween* tween = Tween::GetTween(this);
    tween->ChangeLocalPosition(t.LocalPosition(), hiddenDestPos, animSpeed, true, -1);
    tween->ChangeLocalScale(t.LocalScale(), scaleToHidden, animSpeed, true, -1);
    // The panel may be gone before the delay ends, so the action holds a handle and not a bare
    // pointer.
    engine::Handle<PanelsBase> self(this);
    tween->InvokeAction(
        [self, serial] {
            if (PanelsBase* p = self.Get(); p && p->motionSerial == serial) p->Hidden();
        },
        animSpeed, true);
}

void PanelsBase::Hidden() {
    if (callbackFn) {
        // The callback may hide this panel again; take it first so it runs once.
        auto cb = std::move(callbackFn);
        callbackFn = nullptr;
        cb();
    }
    // Read after the callback, so a HidePanel call made inside it still decides whether the panel
    // is destroyed here.
    if (destroyPanel) engine::Destroy(&GetGameObject());
}

void PanelsBase::UsePopupGeometry() {
    const float r = PanelManager::SizeRatio();
    animSpeed = 0.5f;
    visibleDestPos = {0, 0, -270};
    hiddenDestPos = {0, -1300, -270};
    scaleToVisible = {r, r, 1};
    scaleToHidden = {0.1f, 0.1f, 0.1f};
}

}  // namespace hamfall
