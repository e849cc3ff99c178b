/*
 * Sets the sun and three clouds of the scenery moving. Awake records where each object stands and
 * then calls ResetSunAndClouds, which starts every crossing from those records and can be called
 * again to restart them. Tweens are looked up when first needed and kept in the handler's handles.
 */
#include "game/TweenHandler.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "game/DayNumbers.h"
#include "game/GameManager.h"
#include "util/Tween.h"

namespace hamfall {

namespace {

// The object's tween, adopting the object's own when none was set.
Tween* TweenOf(engine::Handle<Tween>& tween, const engine::Handle<engine::GameObject>& object) {
    // The tween found is written back into the caller's handle, so later resets reuse it.
    if (!tween && object) tween = Tween::GetTween(object.Get());
    return tween.Get();
}

void MoveCloud(engine::Handle<Tween>& tween, const engine::Handle<engine::GameObject>& cloud,
               const engine::Vector3& start, const engine::Vector3& end, float seconds) {
    Tween* t = TweenOf(tween, cloud);
    if (!t) return;
    // A second reset must not leave the first crossing running against the new one.
    t->StopAllCoroutines();
    t->ChangePosition(start, end, seconds, false);
}

}  // namespace

void TweenHandler::Awake() {
    // The starts are recorded before the reset, which reads them. The sun's is local and the
    // clouds' are world positions, matching ChangeLocalPosition and ChangePosition below.
    if (engine::GameObject* sun = Sun.Get()) sunStart = sun->GetTransform().LocalPosition();
    if (engine::GameObject* c = Cloud1.Get()) cloud1Start = c->GetTransform().Position();
    if (engine::GameObject* c = Cloud2.Get()) cloud2Start = c->GetTransform().Position();
    if (engine::GameObject* c = Cloud3.Get()) cloud3Start = c->GetTransform().Position();
    ResetSunAndClouds();
}

void TweenHandler::ResetSunAndClouds() {
    if (Tween* sun = TweenOf(sunTween, Sun)) {
        const GameManager* gm = GameManager::GetInstance();
        const float dayLength = gm ? gm->GetDayLength() : kSceneryDayLength;
        sun->StopAllCoroutines();
        sun->ChangeLocalPosition(sunStart, kSunEnd, dayLength, false);
        // The callback fires a whole day length later, so it holds a handle instead of `this` and
        // does nothing if the handler is gone by then.
        engine::Handle<TweenHandler> self(this);
        sun->InvokeAction(
            [self] {
                if (TweenHandler* h = self.Get()) h->EndOfDay();
            },
            dayLength, false);
    }
    MoveCloud(cloudTween1, Cloud1, cloud1Start, {1900, 669, 390}, 800);
    MoveCloud(cloudTween2, Cloud2, cloud2Start, {2000, 669, 390}, 700);
    MoveCloud(cloudTween3, Cloud3, cloud3Start, {1800, 669, 390}, 650);
}

void TweenHandler::ReportFields(engine::Fields& f) const {
    f("Sun", Sun)("Cloud1", Cloud1)("Cloud2", Cloud2)("Cloud3", Cloud3)("sunStart", sunStart)(
        "cloud1Start", cloud1Start)("cloud2Start", cloud2Start)("cloud3Start", cloud3Start);
}

}  // namespace hamfall
