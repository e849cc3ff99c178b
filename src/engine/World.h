#pragma once

#include "engine/Event.h"
#include "engine/Routine.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Component;
class GameObject;

/// The runtime's one world: it owns every game object, runs the frame in its fixed order and
/// is the one place where queued destruction and scene loads take effect.
class World {
public:
    static World& Get();
    /// Destroys every object (calling OnDestroy), forgets scenes' state, and resets the clocks,
    /// input and random source: a fresh start for the next test.
    static void Reset();

    /// Runs one frame of `unscaledDeltaTime` real seconds: input and network outcomes → fixed
    /// steps → Update → routines → LateUpdate → drawing → end-of-frame destruction → scene load.
    void Step(double unscaledDeltaTime);

    /// Called once per fixed step after every FixedUpdate: the physics step and its contact calls.
    std::function<void()> physicsStep;
    /// Called once per frame after LateUpdate.
    std::function<void()> render;
    /// Called at the start of every frame, before input is read (the headless runner's script).
    std::function<void()> beforeFrame;

    /// Every live object, in creation order (including those waiting for destruction).
    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return objects; }
    std::size_t ObjectCount() const { return objects.size(); }
    std::size_t RoutineCount() const { return routines.size(); }

    /// While a build scope is open, components added to objects wait with their Awake until the
    /// scope closes: a template or scene is woken only once it is complete.
    class BuildScope {
    public:
        BuildScope();
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;
    };

    /// Runs the end-of-frame destruction now (used between frames by scene loads and tests).
    void FlushDestroyed();

private:
    /// Whether a component gets its frame calls now: started, not being destroyed, active.
    static bool ShouldRun(const Component* c);
    friend class GameObject;
    friend class Component;
    friend class SceneManager;
    friend void Destroy(GameObject*);
    friend void Destroy(Component*);
    friend void DontDestroyOnLoad(GameObject*);
    friend struct detail::WaitAwaiter;
    World() = default;

    GameObject* AddObject(std::unique_ptr<GameObject> object);
    void Register(Component* c, bool update, bool fixedUpdate, bool lateUpdate);
    void Wake(Component* c);
    void Disable(Component* c);
    void QueueStart(Component* c) { startQueue.push_back(c); }

    RoutineHandle StartRoutine(Component* host, Routine routine);
    void StopRoutine(Component* host, RoutineHandle handle);
    void StopRoutines(Component* host);
    void RunRoutines();
    void ReapRoutines();
    bool WaitIsOver(const RoutineState& s) const;

    void RunStarts();
    void RunFixedSteps(double scaledDeltaTime);
    void FinishComponent(Component* c);
    void FinishObject(GameObject* o);
    void MarkDestroyed(GameObject* o);
    void DestroyObject(GameObject* o);
    void DestroyComponent(Component* c);
    void DestroyEverything();

    std::vector<std::unique_ptr<GameObject>> objects;
    std::vector<Component*> updateList, fixedList, lateList, startQueue;
    std::vector<GameObject*> destroyQueue;
    std::vector<Component*> componentDestroyQueue;
    std::vector<Component*> awaitingBuild;
    int buildDepth = 0;
    std::vector<std::unique_ptr<RoutineState>> routines;
    std::uint64_t lastRoutineId = 0;
    std::uint64_t lastCreationOrder = 0;
    bool anyDestroyed = false;
};

}  // namespace engine
