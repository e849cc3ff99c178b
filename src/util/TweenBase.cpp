#include "util/TweenBase.h"

#include "engine/Fields.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Mathf.h"
#include "engine/Time.h"

namespace hamfall {

void TweenBase::DestroyObject() { engine::Destroy(&GetGameObject()); }

void TweenBase::Start() {
    // A zero lifetime is a layout mistake, but the tween still finishes (at once) so that
    // whatever waits for its finish event is not left hanging.
    if (lifeTime <= 0) engine::Log::Error(engine::Format("{0} lifetime is set to 0!", Name()));
    lifeTimeLeft = lifeTime;
    OnStart();
}

void TweenBase::Update() {
    lifeTimeLeft -= engine::Time::DeltaTime();
    if (lifeTimeLeft <= 0) onFinishEvent.Invoke();
    OnUpdate();
}

float TweenBase::T() const {
    if (lifeTime == 0) return 0;
    return engine::Mathf::Clamp01((lifeTimeLeft - lifeTime) / (0 - lifeTime));
}

void TweenBase::ReportFields(engine::Fields& f) const {
    // An event has no value to show; its listener count tells whether anything is hooked up.
    f("lifeTime", lifeTime)("onFinishEvent", onFinishEvent.Count())("lifeTimeLeft", lifeTimeLeft);
}

}  // namespace hamfall
