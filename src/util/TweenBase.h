#pragma once

#include "engine/Component.h"
#include "engine/Event.h"

namespace hamfall {

/// A tween placed on an object at design time that plays by itself from its first frame, in
/// scaled time. Its start value is read when it starts and never written: the first value it
/// writes is already one frame in. Disabling it freezes it; enabling it again goes on from there.
///
/// Once the time has run out `onFinishEvent` is raised in every frame the tween is enabled,
/// so a listener that should act once unsubscribes or destroys the object (DestroyObject).
class TweenBase : public engine::Component {
public:
    float LifeTime() const { return lifeTime; }
    void SetLifeTime(float seconds) { lifeTime = seconds; }
    engine::Event<>& OnFinishEvent() { return onFinishEvent; }
    float LifeTimeLeft() const { return lifeTimeLeft; }

    /// Destroys the object carrying this tween at the end of the frame; made to be hooked to
    /// onFinishEvent.
    void DestroyObject();

    void Start() final;
    void Update() final;
    void ReportFields(engine::Fields& f) const override;

protected:
    /// How far the tween has come, 0 to 1; 0 throughout when lifeTime is 0.
    float T() const;

    /// Captures the start value; runs once, in Start.
    virtual void OnStart() {}
    /// Writes the value for T(); runs every frame while enabled, after the clock moved on.
    virtual void OnUpdate() {}

private:
    float lifeTime = 0;
    engine::Event<> onFinishEvent;
    float lifeTimeLeft = 0;
};

}  // namespace hamfall
