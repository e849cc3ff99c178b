/*
 * Runs the game loop for one shared world that owns the game objects, the call lists of their
 * components and their coroutine routines. Components come in through Register, are woken by Wake,
 * wait in a start queue and only then receive the per-frame calls that Step makes in a fixed
 * order. Destroying has two parts: the Destroy calls just mark and queue, and FlushDestroyed later
 * runs the closing callbacks and frees memory, so raw pointers in the lists stay valid until that
 * flush. Routines follow the same pattern and are freed by ReapRoutines.
 */
#include "engine/World.h"

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/HttpClient.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"

#include <algorithm>
#include <iterator>

namespace engine {

namespace {
// Timed waits end when the clock reaches them; the slack absorbs summing 1/60 steps in floats.
constexpr double kClockSlack = 1e-6;
}  // namespace

// The lists also hold components that are off or not yet started, so this is asked right before
// each call: an Update that destroys a component further down the list stops that one's call in
// the same pass.
inline bool World::ShouldRun(const Component* c) {
    return c->started && !c->pendingDestroy && c->enabled && c->owner->ActiveInHierarchy();
}

World& World::Get() {
    // Never destroyed: objects' destructors at exit would otherwise run against a dead world.
    static World* world = new World;
    return *world;
}

// Objects go first, so their OnDestroy still sees the old clocks, input and scene state.
// lastRoutineId and lastCreationOrder are not reset, so a RoutineHandle kept from before cannot
// match a routine started afterwards.
void World::Reset() {
    World& w = Get();
    w.DestroyEverything();
    w.physicsStep = nullptr;
    w.render = nullptr;
    w.beforeFrame = nullptr;
    Time::Reset();
    Input::Reset();
    Random::Reset();
    SceneManager::ResetState();
}

void World::DestroyEverything() {
    for (auto& o : objects) {
        if (!o->transform.parent && !o->pendingDestroy) Destroy(o.get());
    }
    FlushDestroyed();
    // OnDestroy may have made new objects; they go too, without further calls.
    routines.clear();
    objects.clear();
    updateList.clear();
    fixedList.clear();
    lateList.clear();
    startQueue.clear();
    awaitingBuild.clear();
    buildDepth = 0;
}

GameObject* World::AddObject(std::unique_ptr<GameObject> object) {
    object->creationOrder = ++lastCreationOrder;
    objects.push_back(std::move(object));
    return objects.back().get();
}

void World::Register(Component* c, bool update, bool fixedUpdate, bool lateUpdate) {
    if (update) updateList.push_back(c);
    if (fixedUpdate) fixedList.push_back(c);
    if (lateUpdate) lateList.push_back(c);
    if (buildDepth > 0) {
        awaitingBuild.push_back(c);
    } else if (c->owner->ActiveInHierarchy()) {
        Wake(c);
    }
}

void World::Wake(Component* c) {
    if (c->pendingDestroy ||
        (buildDepth > 0 && std::find(awaitingBuild.begin(), awaitingBuild.end(), c) != awaitingBuild.end()))
        return;
    if (!c->awoken) {
        c->awoken = true;
        c->Awake();
    }
    // Awake may have switched the object or the component off.
    if (c->enabled && c->owner->ActiveInHierarchy() && !c->pendingDestroy && !c->onEnableCalled) {
        // Set before the callback, so a nested Wake from inside OnEnable does not call it twice;
        // Disable clears it, which keeps OnEnable and OnDisable paired.
        c->onEnableCalled = true;
        c->OnEnable();
        if (!c->started) QueueStart(c);
    }
}

void World::Disable(Component* c) {
    if (!c->onEnableCalled) return;
    c->onEnableCalled = false;
    c->OnDisable();
}

World::BuildScope::BuildScope() { ++Get().buildDepth; }

World::BuildScope::~BuildScope() {
    World& w = Get();
    // Only the outermost scope wakes: with two nested scopes the inner one takes buildDepth from 2
    // to 1 and returns, the outer one from 1 to 0. The list is moved out because an Awake may open
    // a scope of its own and refill awaitingBuild.
    if (--w.buildDepth > 0) return;
    auto waiting = std::move(w.awaitingBuild);
    w.awaitingBuild.clear();
    for (Component* c : waiting) {
        if (c->owner->ActiveInHierarchy()) w.Wake(c);
    }
}

void World::Step(double unscaledDeltaTime) {
    Time::Clock& clock = Time::State();
    if (beforeFrame) beforeFrame();

    clock.frameCount += 1;
    clock.unscaledDeltaTime = static_cast<float>(unscaledDeltaTime);
    clock.unscaledTime += unscaledDeltaTime;
    // At timeScale 0 the scaled step is 0: time stands still and no fixed time builds up, yet
    // unscaledTime, Update and routines go on. The cap applies to game time alone.
    double scaled = std::min(unscaledDeltaTime * clock.timeScale, static_cast<double>(Time::kMaximumDeltaTime));
    clock.deltaTime = static_cast<float>(scaled);
    clock.time += scaled;

    Input::BeginFrame();
    // Network outcomes arrive with the input: this frame's code sees both.
    HttpClient::PollDefault();
    RunStarts();
    RunFixedSteps(scaled);
    RunStarts();

    // The length is taken once, so components registered during the pass are left for a later
    // frame, and indexing survives the vector growing under the loop.
    for (std::size_t i = 0, n = updateList.size(); i < n; ++i) {
        Component* c = updateList[i];
        if (ShouldRun(c)) c->Update();
    }
    RunRoutines();
    for (std::size_t i = 0, n = lateList.size(); i < n; ++i) {
        Component* c = lateList[i];
        if (ShouldRun(c)) c->LateUpdate();
    }
    if (render) render();
    FlushDestroyed();
    SceneManager::LoadPendingScene();
}

void World::RunStarts() {
    // Start may add components, which then start in this same pass.
    for (std::size_t i = 0; i < startQueue.size(); ++i) {
        Component* c = startQueue[i];
        // A component queued twice starts once, as started is set by the first entry. An inactive
        // one is dropped with the queue; Wake queues it again when it is re-enabled after a
        // Disable.
        if (c->started || c->pendingDestroy || !c->IsActiveAndEnabled()) continue;
        c->started = true;
        c->Start();
    }
    startQueue.clear();
}

void World::RunFixedSteps(double scaledDeltaTime) {
    Time::Clock& clock = Time::State();
    const double step = Time::kFixedStep;
    const int maxSteps = static_cast<int>(Time::kMaximumDeltaTime / Time::kFixedStep);
    clock.fixedAccumulator += scaledDeltaTime;
    int steps = 0;
    // The slack lets a step run a hair early: an accumulator at step − 1e-7 passes, is left at
    // −1e-7 and is put back to 0 at the end. maxSteps bounds the catch-up in one frame.
    while (clock.fixedAccumulator + kClockSlack >= step && steps < maxSteps) {
        clock.fixedAccumulator -= step;
        clock.fixedTime += step;
        ++steps;
        clock.inFixedStep = true;
        for (std::size_t i = 0, n = fixedList.size(); i < n; ++i) {
            Component* c = fixedList[i];
            if (ShouldRun(c)) c->FixedUpdate();
        }
        if (physicsStep) physicsStep();
        clock.inFixedStep = false;
    }
    // After a stall the steps that did not fit are dropped rather than owed to later frames.
    if (steps == maxSteps && clock.fixedAccumulator >= step) clock.fixedAccumulator = 0;
    if (clock.fixedAccumulator < 0) clock.fixedAccumulator = 0;
}

// ---- routines -------------------------------------------------------------------------------

RoutineHandle World::StartRoutine(Component* host, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    auto state = std::make_unique<RoutineState>();
    RoutineState* s = state.get();
    s->id = ++lastRoutineId;
    s->host = host;
    s->top = h;
    s->leaf = h;
    // The body runs at once up to its first wait, and recording the current frame keeps
    // RunRoutines from resuming it again in this one.
    s->waitFrame = Time::FrameCount();
    h.promise().state = s;
    ++host->routineCount;
    routines.push_back(std::move(state));
    // While running is set ReapRoutines leaves the frame alone, since a coroutine must not be
    // destroyed while it executes. The pointer s stays valid even if the body starts more routines
    // and the vector grows.
    s->running = true;
    h.resume();
    s->running = false;
    return {s->id};
}

void World::StopRoutine(Component* host, RoutineHandle handle) {
    if (!handle || host->routineCount == 0) return;
    for (auto& s : routines) {
        if (s->id == handle.id && s->host == host) {
            s->stopped = true;
            return;
        }
    }
}

void World::StopRoutines(Component* host) {
    if (host->routineCount == 0) return;
    for (auto& s : routines)
        if (s->host == host) s->stopped = true;
}

bool World::WaitIsOver(const RoutineState& s) const {
    const Time::Clock& clock = Time::State();
    // A waitFrame of 10 holds the routine until frame 11 whatever it waits for, even for zero
    // seconds.
    if (clock.frameCount <= s.waitFrame) return false;
    switch (s.wait.kind) {
        case RoutineWait::Kind::NextFrame:
            return true;
        case RoutineWait::Kind::ScaledSeconds:
            return clock.time + kClockSlack >= s.wait.until;
        case RoutineWait::Kind::RealSeconds:
            return clock.unscaledTime + kClockSlack >= s.wait.until;
        case RoutineWait::Kind::Until:
            return !s.wait.predicate || s.wait.predicate();
    }
    return true;
}

void World::RunRoutines() {
    // Routines started during this pass wait for the next frame.
    for (std::size_t i = 0, n = routines.size(); i < n; ++i) {
        RoutineState* s = routines[i].get();
        if (s->finished || s->stopped || !WaitIsOver(*s)) continue;
        s->running = true;
        s->leaf.resume();
        s->running = false;
    }
    ReapRoutines();
}

void World::ReapRoutines() {
    auto done = [](const std::unique_ptr<RoutineState>& s) { return (s->finished || s->stopped) && !s->running; };
    if (std::none_of(routines.begin(), routines.end(), done)) return;
    // Frames are destroyed from a copy: their locals' destructors may start or stop routines.
    std::vector<std::unique_ptr<RoutineState>> ended;
    auto keep = std::stable_partition(routines.begin(), routines.end(), [&](const auto& s) { return !done(s); });
    std::move(keep, routines.end(), std::back_inserter(ended));
    routines.erase(keep, routines.end());
    for (auto& s : ended) {
        // The host must still exist here, which is why FlushDestroyed reaps before it frees
        // components.
        --s->host->routineCount;
        s->top.destroy();
    }
}

// ---- destruction ----------------------------------------------------------------------------

void World::FinishComponent(Component* c) {
    // A component can be reached twice, as when a child object and then its parent are destroyed,
    // so this flag makes OnDestroy run once. A component that was never awoken gets no OnDestroy.
    if (c->destroyCalled) return;
    c->destroyCalled = true;
    Disable(c);
    if (c->awoken) c->OnDestroy();
}

void World::FinishObject(GameObject* o) {
    for (std::size_t i = 0; i < o->components.size(); ++i) FinishComponent(o->components[i].get());
    for (std::size_t i = 0; i < o->transform.children.size(); ++i)
        FinishObject(&o->transform.children[i]->GetGameObject());
}

void World::FlushDestroyed() {
    if (!anyDestroyed) return;
    // OnDestroy may destroy more things; those land in the emptied queues and are handled by
    // another turn before memory is freed.
    while (!destroyQueue.empty() || !componentDestroyQueue.empty()) {
        auto objs = std::move(destroyQueue);
        auto comps = std::move(componentDestroyQueue);
        destroyQueue.clear();
        componentDestroyQueue.clear();
        for (Component* c : comps) FinishComponent(c);
        for (GameObject* o : objs) FinishObject(o);
    }
    ReapRoutines();
    for (auto& s : routines) {
        if (s->host->pendingDestroy) Log::Error("A routine outlived its host; this is a runtime fault");
    }

    auto doomed = [](Component* c) { return c->pendingDestroy; };
    // These lists hold raw pointers, so doomed components must leave them before the owning
    // vectors let go below.
    std::erase_if(updateList, doomed);
    std::erase_if(fixedList, doomed);
    std::erase_if(lateList, doomed);
    std::erase_if(startQueue, doomed);

    for (auto& o : objects) {
        if (o->pendingDestroy) {
            Transform* parent = o->transform.parent;
            if (parent && !parent->owner->pendingDestroy) std::erase(parent->children, &o->transform);
        } else {
            std::erase_if(o->components, [](const std::unique_ptr<Component>& c) { return c->pendingDestroy; });
        }
    }
    // Take the doomed objects out first, then delete them, so that nothing sees a half-erased list.
    std::vector<std::unique_ptr<GameObject>> gone;
    auto keep = std::stable_partition(objects.begin(), objects.end(), [](const auto& o) { return !o->pendingDestroy; });
    std::move(keep, objects.end(), std::back_inserter(gone));
    objects.erase(keep, objects.end());
    gone.clear();
    anyDestroyed = false;
}

// Marks the whole subtree right away, so ShouldRun refuses its components from now on although
// their callbacks come at the flush.
void World::MarkDestroyed(GameObject* o) {
    o->pendingDestroy = true;
    for (auto& c : o->components) {
        c->pendingDestroy = true;
        StopRoutines(c.get());
    }
    for (Transform* child : o->transform.children) MarkDestroyed(child->owner);
}

void World::DestroyObject(GameObject* object) {
    if (!object || object->pendingDestroy) return;
    MarkDestroyed(object);
    destroyQueue.push_back(object);
    anyDestroyed = true;
}

void World::DestroyComponent(Component* component) {
    if (!component || component->pendingDestroy) return;
    component->pendingDestroy = true;
    StopRoutines(component);
    componentDestroyQueue.push_back(component);
    anyDestroyed = true;
}

void Destroy(GameObject* object) { World::Get().DestroyObject(object); }

void Destroy(Component* component) { World::Get().DestroyComponent(component); }

void DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // The flag goes on the root, so a call for a child applies to its whole hierarchy.
    object->GetTransform().Root()->GetGameObject().dontDestroyOnLoad = true;
}

}  // namespace engine
