/*
 * Checks a component's state before passing enable changes and new routines on to the World, which
 * carries them out.
 */
#include "engine/Component.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace engine {

Component::~Component() = default;

const std::string& Component::Name() const { return owner->Name(); }

void Component::SetEnabled(bool value) {
    if (enabled == value) return;
    // Stored before the world is called, so callbacks run from there already see the new value.
    enabled = value;
    // Before Awake, or on an inactive object, only the flag changes.
    if (!awoken || pendingDestroy || !owner->ActiveInHierarchy()) return;
    World& w = World::Get();
    if (value) {
        w.Wake(this);
    } else {
        w.Disable(this);
    }
}

bool Component::IsActiveAndEnabled() const { return enabled && owner->ActiveInHierarchy(); }

RoutineHandle Component::StartCoroutine(Routine routine) {
    // Looks at the object and not at enabled, so a disabled component can still start routines.
    if (pendingDestroy || !owner->ActiveInHierarchy()) {
        Log::Error("Coroutine couldn't be started because the game object '" + owner->Name() + "' is inactive!");
        return {};
    }
    return World::Get().StartRoutine(this, std::move(routine));
}

void Component::StopCoroutine(RoutineHandle handle) { World::Get().StopRoutine(this, handle); }

void Component::StopAllCoroutines() { World::Get().StopRoutines(this); }

}  // namespace engine
