#include "ui/Knob.h"

#include "ads/MobileAdsSdk.h"
#include "combat/TouchManager.h"
#include "engine/Camera.h"
#include "engine/Collider.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Mathf.h"

namespace hamfall {

namespace {

// Where the pointer is in the world: the first finger when one is down, else the mouse.
engine::Vector3 PointerWorldPosition() {
    const engine::Vector2 screen =
        engine::Input::TouchCount() > 0 ? engine::Input::GetTouch(0).position : engine::Input::MousePosition();
    return TouchManager::HitRay(screen).origin;
}

}  // namespace

void Knob::Initialize(float containerWidth, float initValue, Callback callbackFn) {
    CallbackOnUpdate = std::move(callbackFn);
    maxPosX = containerWidth;
    currentValue = engine::Mathf::Clamp01(initValue);
    engine::Vector3 p = GetTransform().LocalPosition();
    p.x = maxPosX * currentValue;
    GetTransform().SetLocalPosition(p);
}

void Knob::EndDrag() {
    isMouseDown = false;
    if (CallbackOnUpdate) CallbackOnUpdate(currentValue, false);
}

void Knob::Update() {
    const int count = engine::Input::TouchCount();
    if (count == 1) {
        const engine::Touch touch = engine::Input::GetTouch(0);
        touchEndPos = TouchManager::HitRay(touch.position).origin;
        if (touch.phase == engine::TouchPhase::Began && !Orvane::AdManagement::MobileAdsSdk::IsShowingFullScreenAd() &&
            TouchManager::HitsCollider(touch.position, GetGameObject().GetComponent<engine::Collider>())) {
            mouseDownPos = touchEndPos;
            isMouseDown = true;
        }
        // A canceled finger ends the drag as a lift does, or the knob would follow the pointer on.
        if (isMouseDown && (touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled)) {
            EndDrag();
        }
    } else if (count == 0 && isMouseDown) {
        // Every finger gone without a lift seen alone (two were down): the drag is over.
        EndDrag();
    }
    if (!isMouseDown) return;

    float dx;
    if (count == 1) {
        dx = touchEndPos.x - mouseDownPos.x;
        mouseDownPos = touchEndPos;
    } else {
        dx = PointerWorldPosition().x - mouseDownPos.x;
    }
    engine::Vector3 p = GetTransform().LocalPosition();
    p.x = engine::Mathf::Clamp(p.x + dx, 0, maxPosX);
    GetTransform().SetLocalPosition(p);
    mouseDownPos = PointerWorldPosition();
    currentValue = maxPosX > 0 ? p.x / maxPosX : 0;
    if (CallbackOnUpdate) CallbackOnUpdate(currentValue, true);
}

void Knob::ReportFields(engine::Fields& f) const {
    f("maxPosX", maxPosX)("currentValue", currentValue)("isMouseDown", isMouseDown)("mouseDownPos", mouseDownPos)(
        "touchEndPos", touchEndPos);
}

}  // namespace hamfall
