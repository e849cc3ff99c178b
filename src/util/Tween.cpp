/*
 * Runs timed changes of transforms, colours, material properties, volume and plain values as
 * coroutines on one component. Callers obtain the component through GetTween and call a Change
 * method, which checks what it needs and starts a routine; that routine is Interpolate, given a
 * small writer that stores each value. Start, target and writer live in the routine, not in the
 * component. Calls therefore do not replace one another: two tweens of the same property both
 * write it until each ends. InvokeAction and InvokeDestroy bypass Interpolate and only wait.
 */
#include "util/Tween.h"

#include "engine/AudioSource.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/IColorable.h"
#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/Mathf.h"
#include "engine/Time.h"

#include <utility>

namespace hamfall {

using engine::Color;
using engine::Routine;
using engine::Vector3;

// Reuses the object's Tween if it has one and adds one otherwise, so repeated calls do not pile up
// components. Null in gives null out, which the caller must check.
Tween* Tween::GetTween(engine::GameObject* object) {
    if (!object) return nullptr;
    if (Tween* tween = object->GetComponent<Tween>()) return tween;
    return object->AddComponent<Tween>();
}

Tween* Tween::GetTween(engine::Component* component) {
    return component ? GetTween(&component->GetGameObject()) : nullptr;
}

// ---- interpolation ---------------------------------------------------------------------------

template <class T, class Apply>
Routine Tween::Interpolate(Apply apply, T start, T target, float lifeTime, bool unscaledTime, float delay) {
    // During the delay nothing is written, so the object keeps its present value and jumps to
    // start only when the delay is over. The delay runs on the same clock as the tween itself.
    if (delay > 0) {
        if (unscaledTime) {
            co_await engine::WaitForSecondsRealtime(delay);
        } else {
            co_await engine::WaitForSeconds(delay);
        }
    }
    float lifeTimeLeft = lifeTime;
    // Written even when lifeTime is 0 or less. The loop is then skipped, so start shows for one
    // frame and target follows.
    apply(start);
    const T change = target - start;
    while (lifeTimeLeft > 0) {
        // The elapsed share of the lifetime, from 0 to 1. With lifeTime 2 and 1.5 left it is (1.5
        // - 2) / (0 - 2) = 0.25, so a change from 10 to 20 writes 12.5.
        const float t = lifeTime == 0 ? 0.0f : engine::Mathf::Clamp01((lifeTimeLeft - lifeTime) / (0 - lifeTime));
        apply(start + change * t);
        co_await engine::NextFrame();
        // Subtracted after the wait, so it is the new frame's duration that counts. With lifeTime
        // 1 and frames of 0.25 the loop writes shares 0, 0.25, 0.5 and 0.75, then leaves with 0
        // remaining.
        lifeTimeLeft -= unscaledTime ? engine::Time::UnscaledDeltaTime() : engine::Time::DeltaTime();
    }
    // One quiet frame, then the exact target: the last step never lands on it by arithmetic.
    co_await engine::NextFrame();
    // Runs whatever the frame times were, so a long frame that overshoots the lifetime still ends
    // on target.
    apply(target);
}

// The routine runs on this component and stops with it, so the writers may hold `this`.

Routine Tween::MoveRoutine(Vector3 start, Vector3 target, float lifeTime, bool unscaledTime, float delay) {
    // This wrapper is a plain function, not a coroutine: it returns Interpolate's routine. The
    // writer and the values are passed by value, so they outlast this call inside that routine.
    return Interpolate([this](const Vector3& v) { GetTransform().SetPosition(v); }, start, target, lifeTime,
                       unscaledTime, delay);
}

Routine Tween::LocalMoveRoutine(Vector3 start, Vector3 target, float lifeTime, bool unscaledTime, float delay) {
    return Interpolate([this](const Vector3& v) { GetTransform().SetLocalPosition(v); }, start, target, lifeTime,
                       unscaledTime, delay);
}

Routine Tween::RotateRoutine(Vector3 start, Vector3 target, float lifeTime, bool unscaledTime, float delay) {
    // Angles are blended as plain numbers, without picking the shorter way round: 350 to 10 turns
    // back through 180, while 350 to 370 goes forward by 20.
    return Interpolate([this](const Vector3& v) { GetTransform().SetEulerAngles(v); }, start, target, lifeTime,
                       unscaledTime, delay);
}

Routine Tween::LocalRotateRoutine(Vector3 start, Vector3 target, float lifeTime, bool unscaledTime, float delay) {
    return Interpolate([this](const Vector3& v) { GetTransform().SetLocalEulerAngles(v); }, start, target, lifeTime,
                       unscaledTime, delay);
}

Routine Tween::LocalScaleRoutine(Vector3 start, Vector3 target, float lifeTime, bool unscaledTime, float delay) {
    return Interpolate([this](const Vector3& v) { GetTransform().SetLocalScale(v); }, start, target, lifeTime,
                       unscaledTime, delay);
}

Routine Tween::ColorRoutine(Color start, Color target, float lifeTime, bool unscaledTime, float delay) {
    // The colorable may be removed on its own while this object lives on.
    engine::Handle<engine::IColorable> colorable = GetGameObject().GetComponent<engine::IColorable>();
    return Interpolate(
        [colorable](const Color& c) {
            // This target is the component and hides the colour parameter of the same name. It is
            // looked up at every write, and a missing one is skipped while the routine runs on to
            // its end.
            if (engine::IColorable* target = colorable.Get()) target->SetColor(c);
        },
        start, target, lifeTime, unscaledTime, delay);
}

Routine Tween::ChangeMaterialPropertyRoutine(engine::Material* material, std::string property, float start,
                                             float target, float lifeTime, bool unscaledTime, float delay) {
    // The material is held as a bare pointer and not checked again, so it must stay alive until
    // the tween has ended. The property name is moved into the writer because the routine needs it
    // long after this call.
    return Interpolate([material, property = std::move(property)](float v) { material->SetFloat(property, v); }, start,
                       target, lifeTime, unscaledTime, delay);
}

Routine Tween::ChangeMaterialPropertyRoutine(engine::Material* material, std::string property, Color start,
                                             Color target, float lifeTime, bool unscaledTime, float delay) {
    return Interpolate([material, property = std::move(property)](const Color& c) { material->SetColor(property, c); },
                       start, target, lifeTime, unscaledTime, delay);
}

Routine Tween::AudioVolumeRoutine(float start, float target, float lifeTime, bool unscaledTime, float delay) {
    // Looked up now, before any delay, so an audio source added during the delay is not picked up.
    // The handle lets the writer notice a source that has been removed.
    engine::Handle<engine::AudioSource> source = GetGameObject().GetComponent<engine::AudioSource>();
    return Interpolate(
        [source](float v) {
            if (engine::AudioSource* s = source.Get()) s->SetVolume(v);
        },
        start, target, lifeTime, unscaledTime, delay);
}

Routine Tween::ChangeValueRoutine(std::function<void(float)> act, float start, float target, float lifeTime,
                                  bool unscaledTime, float delay) {
    return Interpolate(
        [act = std::move(act)](float v) {
            // An empty function is tolerated: the routine runs its full time and writes nothing.
            if (act) act(v);
        },
        start, target, lifeTime, unscaledTime, delay);
}

Routine Tween::ChangeValueRoutine(std::function<void(Vector3)> act, Vector3 start, Vector3 target, float lifeTime,
                                  bool unscaledTime, float delay) {
    return Interpolate(
        [act = std::move(act)](const Vector3& v) {
            if (act) act(v);
        },
        start, target, lifeTime, unscaledTime, delay);
}

Routine Tween::ChangeValueRoutine(std::function<void(Color)> act, Color start, Color target, float lifeTime,
                                  bool unscaledTime, float delay) {
    return Interpolate(
        [act = std::move(act)](const Color& c) {
            if (act) act(c);
        },
        start, target, lifeTime, unscaledTime, delay);
}

Routine Tween::InvokeRoutine(std::function<void()> act, float lifeTime, bool unscaledTime) {
    if (unscaledTime) {
        co_await engine::WaitForSecondsRealtime(lifeTime);
    } else {
        co_await engine::WaitForSeconds(lifeTime);
    }
    // The action comes one frame after the wait ends, matching the quiet frame before
    // Interpolate's final write. An action given the same lifeTime as a tween without delay is
    // thus timed like that tween's last step.
    co_await engine::NextFrame();
    if (act) act();
}

// ---- operations ------------------------------------------------------------------------------

void Tween::ChangePosition(Vector3 start, Vector3 target, float lifeTime, bool unscaledTime, float delay) {
    // The routine's handle is dropped here and in the other operations, so callers get no means of
    // stopping a single tween.
    StartCoroutine(MoveRoutine(start, target, lifeTime, unscaledTime, delay));
}

void Tween::ChangeLocalPosition(Vector3 start, Vector3 target, float lifeTime, bool unscaledTime, float delay) {
    StartCoroutine(LocalMoveRoutine(start, target, lifeTime, unscaledTime, delay));
}

void Tween::ChangeRotation(Vector3 startAngles, Vector3 targetAngles, float lifeTime, bool unscaledTime, float delay) {
    StartCoroutine(RotateRoutine(startAngles, targetAngles, lifeTime, unscaledTime, delay));
}

void Tween::ChangeLocalRotation(Vector3 startAngles, Vector3 targetAngles, float lifeTime, bool unscaledTime,
                                float delay) {
    StartCoroutine(LocalRotateRoutine(startAngles, targetAngles, lifeTime, unscaledTime, delay));
}

void Tween::ChangeLocalScale(Vector3 start, Vector3 target, float lifeTime, bool unscaledTime, float delay) {
    StartCoroutine(LocalScaleRoutine(start, target, lifeTime, unscaledTime, delay));
}

void Tween::ChangeColor(Color start, Color target, float lifeTime, bool unscaledTime, float delay) {
    // Checked before starting, so a missing component is reported once at the call; the routine
    // itself would skip its writes silently.
    if (!GetGameObject().GetComponent<engine::IColorable>()) {
        engine::Log::Error(engine::Format("{0} does not have a colorable component!", Name()));
        return;
    }
    StartCoroutine(ColorRoutine(start, target, lifeTime, unscaledTime, delay));
}

// Fades only the alpha by building two colours that differ in nothing else. With a present colour
// of (1, 0.5, 0, 0.8) and alphas 0 to 1, it runs from (1, 0.5, 0, 0) to (1, 0.5, 0, 1).
void Tween::ChangeColor(float startAlpha, float targetAlpha, float lifeTime, bool unscaledTime, float delay) {
    engine::IColorable* colorable = GetGameObject().GetComponent<engine::IColorable>();
    if (!colorable) {
        engine::Log::Error(engine::Format("{0} does not have a colorable component!", Name()));
        return;
    }
    // Red, green and blue are taken at the call, before any delay, and rewritten with every step.
    // A change made to them by other code during the fade is overwritten.
    Color start = colorable->GetColor();
    Color target = start;
    start.a = startAlpha;
    target.a = targetAlpha;
    StartCoroutine(ColorRoutine(start, target, lifeTime, unscaledTime, delay));
}

void Tween::ChangeMaterialProperty(engine::Material* material, std::string property, float start, float target,
                                   float lifeTime, bool unscaledTime, float delay) {
    if (!material) {
        engine::Log::Error("Material does not exist!");
        return;
    }
    // The property must exist as a float; a colour property goes through the other overload. The
    // name is moved away only after this check and its message have used it.
    if (!material->HasFloat(property)) {
        engine::Log::Error(
            engine::Format("{0} does not have a float property called {1}!", material->Name(), property));
        return;
    }
    StartCoroutine(
        ChangeMaterialPropertyRoutine(material, std::move(property), start, target, lifeTime, unscaledTime, delay));
}

void Tween::ChangeMaterialProperty(engine::Material* material, std::string property, Color start, Color target,
                                   float lifeTime, bool unscaledTime, float delay) {
    if (!material) {
        engine::Log::Error("Material does not exist!");
        return;
    }
    // Same order as in the float overload: null first, since the message below asks the material
    // for its name.
    if (!material->HasColor(property)) {
        engine::Log::Error(
            engine::Format("{0} does not have a color property called {1}!", material->Name(), property));
        return;
    }
    StartCoroutine(
        ChangeMaterialPropertyRoutine(material, std::move(property), start, target, lifeTime, unscaledTime, delay));
}

void Tween::ChangeAudioVolume(float start, float target, float lifeTime, bool unscaledTime, float delay) {
    // Only presence is tested. The tween starts from the given start value, not from the source's
    // current volume.
    if (!GetGameObject().GetComponent<engine::AudioSource>()) {
        engine::Log::Error(engine::Format("{0} does not have an audio source!", Name()));
        return;
    }
    StartCoroutine(AudioVolumeRoutine(start, target, lifeTime, unscaledTime, delay));
}

void Tween::ChangeValue(std::function<void(float)> act, float start, float target, float lifeTime, bool unscaledTime,
                        float delay) {
    // The function is called with start, each step and finally the exact target. It must not rely
    // on anything that may disappear before the tween ends, unless it checks for that itself.
    StartCoroutine(ChangeValueRoutine(std::move(act), start, target, lifeTime, unscaledTime, delay));
}

void Tween::ChangeValue(std::function<void(Vector3)> act, Vector3 start, Vector3 target, float lifeTime,
                        bool unscaledTime, float delay) {
    StartCoroutine(ChangeValueRoutine(std::move(act), start, target, lifeTime, unscaledTime, delay));
}

void Tween::ChangeValue(std::function<void(Color)> act, Color start, Color target, float lifeTime, bool unscaledTime,
                        float delay) {
    StartCoroutine(ChangeValueRoutine(std::move(act), start, target, lifeTime, unscaledTime, delay));
}

// Runs on this component, so the action is lost if the component goes before the time is up.
void Tween::InvokeAction(std::function<void()> act, float lifeTime, bool unscaledTime) {
    StartCoroutine(InvokeRoutine(std::move(act), lifeTime, unscaledTime));
}

void Tween::InvokeDestroy(float lifeTime, bool unscaledTime) {
    // A handle instead of a bare pointer, so the object is looked up again when the time comes and
    // is not destroyed if it has already gone.
    engine::Handle<engine::GameObject> self = &GetGameObject();
    StartCoroutine(InvokeRoutine(
        [self] {
            if (engine::GameObject* object = self.Get()) engine::Destroy(object);
        },
        lifeTime, unscaledTime));
}

void Tween::ReportFields(engine::Fields& /*f*/) const {
    // No fields of its own: every running tween lives in its routine.
}

}  // namespace hamfall
