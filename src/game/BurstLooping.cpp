/*
 * Lets off copies of a template around an object on a steady beat. Start picks the interval, fires
 * the first burst and gives the shared timer a repeating callback that bursts only while its
 * handle still yields this component. OnDestroy stops that beat.
 */
#include "game/BurstLooping.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "util/Timer.h"
#include "util/Tween.h"

#include <algorithm>

namespace hamfall {

void BurstLooping::Start() {
    // Sorting the two limits lets them be set in either order: 5 and 2 still draw from 2 to 5.
    interval = random.Range(std::min(intervalMin, intervalMax), std::max(intervalMin, intervalMax));
    Burst();
    if (interval <= 0) {
        engine::Log::Warning("BurstLooping on " + Name() + " has no interval; it bursts only once");
        return;
    }
    // The beat runs on the shared timer, so it keeps time while this object is switched off.
    engine::Handle<BurstLooping> self(this);
    beat = Timer::InvokeRepeating(
        [self] {
            if (BurstLooping* b = self.Get()) b->Burst();
        },
        interval, interval);
}

void BurstLooping::OnDestroy() { Timer::Stop(beat); }

void BurstLooping::Burst() {
    if (!GetGameObject().ActiveInHierarchy() || !FXLoop) return;
    const engine::Transform& t = GetTransform();
    const float f = positionFactor;
    // Braced initialisers run left to right, so the three draws are taken in x, y, z order.
    const engine::Vector3 offset{random.Range(-f, f), random.Range(-f, f), random.Range(-f, f)};
    engine::GameObject* copy = engine::Instantiate(FXLoop, t.Position() + offset, t.EulerAngles());
    if (copy) Tween::GetTween(copy)->InvokeDestroy(killtime, false);
}

void BurstLooping::ReportFields(engine::Fields& f) const {
    f("FXLoop", FXLoop ? FXLoop->Path() : std::string())("intervalMin", intervalMin)("intervalMax", intervalMax)(
        "positionFactor", positionFactor)("killtime", killtime)("interval", interval);
}

}  // namespace hamfall
