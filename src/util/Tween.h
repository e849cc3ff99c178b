#pragma once

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/Vector3.h"

#include <functional>
#include <string>

namespace engine {
class GameObject;
class Material;
}  // namespace engine

namespace hamfall {

/// The per-object animation host. Every animation of an object runs as a routine on that
/// object's one Tween, so it lives and dies with the object: deactivating or destroying the
/// object stops its tweens where they stand (the target is then never applied).
///
/// Fire and forget: no list, no handle. Each Change* interpolates linearly from `start` to
/// `target` over `lifeTime` seconds (scaled, or real with `unscaledTime`), after an optional
/// `delay` (≤ 0: none), and one frame after the time has run out sets the target exactly.
/// With no delay the start value is written inside the call.
class Tween : public engine::Component {
public:
    /// The object's Tween, added on first use.
    static Tween* GetTween(engine::GameObject* object);
    static Tween* GetTween(engine::Component* component);

    /// World position.
    void ChangePosition(engine::Vector3 start, engine::Vector3 target, float lifeTime, bool unscaledTime,
                        float delay = -1);
    void ChangeLocalPosition(engine::Vector3 start, engine::Vector3 target, float lifeTime, bool unscaledTime,
                             float delay = -1);
    /// World Euler angles, each angle as a plain number: 350 → 10 turns back through 180.
    void ChangeRotation(engine::Vector3 startAngles, engine::Vector3 targetAngles, float lifeTime, bool unscaledTime,
                        float delay = -1);
    void ChangeLocalRotation(engine::Vector3 startAngles, engine::Vector3 targetAngles, float lifeTime,
                             bool unscaledTime, float delay = -1);
    void ChangeLocalScale(engine::Vector3 start, engine::Vector3 target, float lifeTime, bool unscaledTime,
                          float delay = -1);

    /// The colour of the object's colorable component.
    void ChangeColor(engine::Color start, engine::Color target, float lifeTime, bool unscaledTime, float delay = -1);
    /// Alpha only: the rgb are those read now, even if they change during the delay.
    void ChangeColor(float startAlpha, float targetAlpha, float lifeTime, bool unscaledTime, float delay = -1);

    /// A material's float or colour property. The material must outlive the tween.
    void ChangeMaterialProperty(engine::Material* material, std::string property, float start, float target,
                                float lifeTime, bool unscaledTime, float delay = -1);
    void ChangeMaterialProperty(engine::Material* material, std::string property, engine::Color start,
                                engine::Color target, float lifeTime, bool unscaledTime, float delay = -1);

    /// The volume of the object's audio source.
    void ChangeAudioVolume(float start, float target, float lifeTime, bool unscaledTime, float delay = -1);

    /// Calls `act` with every interpolated value; an empty `act` runs silently. Anything `act`
    /// captures that may go away should be held as an engine::Handle and checked.
    void ChangeValue(std::function<void(float)> act, float start, float target, float lifeTime, bool unscaledTime,
                     float delay = -1);
    void ChangeValue(std::function<void(engine::Vector3)> act, engine::Vector3 start, engine::Vector3 target,
                     float lifeTime, bool unscaledTime, float delay = -1);
    void ChangeValue(std::function<void(engine::Color)> act, engine::Color start, engine::Color target, float lifeTime,
                     bool unscaledTime, float delay = -1);

    /// Calls `act` once, one frame after `lifeTime` has passed (never inside this call).
    void InvokeAction(std::function<void()> act, float lifeTime, bool unscaledTime);
    /// Destroys this Tween's object (children and all its tweens too) after `lifeTime`.
    void InvokeDestroy(float lifeTime, bool unscaledTime);

    void ReportFields(engine::Fields& f) const override;

private:
    // The named routines are thin wrappers that pick what Interpolate writes to; the frame
    // logic exists once, in Interpolate.
    engine::Routine MoveRoutine(engine::Vector3 start, engine::Vector3 target, float lifeTime, bool unscaledTime,
                                float delay);
    engine::Routine LocalMoveRoutine(engine::Vector3 start, engine::Vector3 target, float lifeTime, bool unscaledTime,
                                     float delay);
    engine::Routine RotateRoutine(engine::Vector3 start, engine::Vector3 target, float lifeTime, bool unscaledTime,
                                  float delay);
    engine::Routine LocalRotateRoutine(engine::Vector3 start, engine::Vector3 target, float lifeTime, bool unscaledTime,
                                       float delay);
    engine::Routine LocalScaleRoutine(engine::Vector3 start, engine::Vector3 target, float lifeTime, bool unscaledTime,
                                      float delay);
    engine::Routine ColorRoutine(engine::Color start, engine::Color target, float lifeTime, bool unscaledTime,
                                 float delay);
    engine::Routine ChangeMaterialPropertyRoutine(engine::Material* material, std::string property, float start,
                                                  float target, float lifeTime, bool unscaledTime, float delay);
    engine::Routine ChangeMaterialPropertyRoutine(engine::Material* material, std::string property, engine::Color start,
                                                  engine::Color target, float lifeTime, bool unscaledTime, float delay);
    engine::Routine AudioVolumeRoutine(float start, float target, float lifeTime, bool unscaledTime, float delay);
    engine::Routine ChangeValueRoutine(std::function<void(float)> act, float start, float target, float lifeTime,
                                       bool unscaledTime, float delay);
    engine::Routine ChangeValueRoutine(std::function<void(engine::Vector3)> act, engine::Vector3 start,
                                       engine::Vector3 target, float lifeTime, bool unscaledTime, float delay);
    engine::Routine ChangeValueRoutine(std::function<void(engine::Color)> act, engine::Color start,
                                       engine::Color target, float lifeTime, bool unscaledTime, float delay);
    static engine::Routine InvokeRoutine(std::function<void()> act, float lifeTime, bool unscaledTime);

    /// The one interpolation routine: `apply` writes a value of type T wherever it belongs.
    template <class T, class Apply>
    static engine::Routine Interpolate(Apply apply, T start, T target, float lifeTime, bool unscaledTime, float delay);
};

}  // namespace hamfall
