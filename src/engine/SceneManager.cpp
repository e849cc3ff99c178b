/*
 * Swaps whole scenes by name, with the registered builders, the active and pending names and the
 * load event held in one static. LoadScene only records a name, while LoadSceneNow records it and
 * runs LoadPendingScene on the spot. The swap destroys the old roots, flushes them, runs the
 * builder, then tells the listeners.
 */
#include "engine/SceneManager.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"

#include <map>

namespace engine {

namespace {

struct Scenes {
    std::map<std::string, SceneManager::Builder, std::less<>> builders;
    std::string active;
    std::string pending;
    Event<const std::string&> loaded;
};

Scenes& S() {
    static Scenes s;
    return s;
}

}  // namespace

void SceneManager::Register(const std::string& name, Builder builder) { S().builders[name] = std::move(builder); }

bool SceneManager::IsRegistered(const std::string& name) { return S().builders.count(name) > 0; }

void SceneManager::LoadScene(const std::string& name) {
    if (!IsRegistered(name)) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it has not been registered");
        return;
    }
    // There is one slot, so of several requests before the load only the last is carried out.
    S().pending = name;
}

bool SceneManager::LoadSceneNow(const std::string& name) {
    if (!IsRegistered(name)) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it has not been registered");
        return false;
    }
    S().pending = name;
    LoadPendingScene();
    return true;
}

const std::string& SceneManager::ActiveSceneName() { return S().active; }

Event<const std::string&>& SceneManager::SceneLoaded() { return S().loaded; }

void SceneManager::LoadPendingScene() {
    Scenes& s = S();
    if (s.pending.empty()) return;
    std::string name = std::move(s.pending);
    // Emptied before the builder and listeners run, so that a LoadScene call from either stays
    // pending for the next pass.
    s.pending.clear();

    World& w = World::Get();
    std::vector<GameObject*> roots;
    for (const auto& o : w.Objects())
        if (!o->GetTransform().Parent() && !o->SurvivesSceneLoads()) roots.push_back(o.get());
    for (GameObject* o : roots) Destroy(o);
    w.FlushDestroyed();

    s.active = name;
    Time::State().levelLoadTime = Time::State().time;
    {
        // The scope ends before the event is raised, so listeners run outside it.
        World::BuildScope scope;
        s.builders[name]();
    }
    s.loaded.Invoke(name);
}

// SceneLoaded listeners are dropped too and must subscribe again.
void SceneManager::ResetState() {
    S().active.clear();
    S().pending.clear();
    S().loaded.Clear();
}

void SceneManager::UnregisterAll() {
    ResetState();
    S().builders.clear();
}

}  // namespace engine
