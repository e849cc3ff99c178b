/*
 * Keeps, for each template path, a list of records holding a handle to one instantiated copy and
 * whether it is out. Prewarm and Take create the pool object on demand, while Collect, InUse,
 * Count and Reset go through Existing and never create one. Copies can be destroyed behind the
 * pool's back, so Prewarm, Take and CollectFinished sweep dead records before relying on a list.
 * Users never hand a copy back: LateUpdate runs CollectFinished, which passes finished copies to
 * PutBack.
 */
#include "engine/ParticlePool.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/Resources.h"
#include "engine/Time.h"

#include <algorithm>

namespace engine {

namespace {

// Built on first use and owned by no pool, so capacities can be set before a pool exists and last
// until Reset.
std::map<std::string, int>& Capacities() {
    static std::map<std::string, int> capacities;
    return capacities;
}

Handle<ParticlePool> instance;

// Also true for an object without any particle system, so such a copy is taken back at the first
// collection after the frame it was taken in.
bool Finished(const GameObject& object) {
    for (const ParticleSystem* system : object.GetComponentsInChildren<ParticleSystem>(true))
        if (system->IsAlive()) return false;
    return true;
}

}  // namespace

// Zero and negative capacities become 1. Lowering a capacity destroys nothing; it only stops
// further copies from being made.
void ParticlePool::SetCapacity(const std::string& path, int capacity) { Capacities()[path] = std::max(1, capacity); }

int ParticlePool::Capacity(const std::string& path) {
    auto it = Capacities().find(path);
    return it == Capacities().end() ? kDefaultCapacity : it->second;
}

// The handle must resolve and the component must not be marked destroyed; otherwise Get builds a
// new pool with empty lists.
ParticlePool* ParticlePool::Existing() {
    ParticlePool* pool = instance.Get();
    return pool && !pool->IsDestroyed() ? pool : nullptr;
}

ParticlePool& ParticlePool::Get() {
    if (ParticlePool* pool = Existing()) return *pool;
    GameObject* root = GameObject::Create("ParticlePool");
    DontDestroyOnLoad(root);
    ParticlePool* pool = root->AddComponent<ParticlePool>();
    instance = pool;
    return *pool;
}

GameObject* ParticlePool::MakeCopy(const std::string& path, std::vector<Copy>& list) {
    const Template* original = Resources::Load(path);
    if (!original) {
        Log::Error("The particle pool has no template '" + path + "'");
        return nullptr;
    }
    GameObject* object = Instantiate(original, &GetTransform());
    if (!object) return nullptr;
    Copy copy;
    copy.object = object;
    // Recorded before any user can touch the copy, so that PutBack can undo later changes to
    // rotation and scale.
    copy.eulerAngles = object->GetTransform().LocalEulerAngles();
    copy.scale = object->GetTransform().LocalScale();
    object->SetActive(false);
    list.push_back(copy);
    return object;
}

void ParticlePool::Prewarm(const std::string& path, int count) {
    ParticlePool& pool = Get();
    std::vector<Copy>& list = pool.copies[path];
    std::erase_if(list, [](const Copy& c) { return !c.object || c.object->IsDestroyed(); });
    // With a capacity of 8, a count of −1 or 20 gives a target of 8. A count of 3 with five copies
    // present makes none.
    const int target = std::min(count < 0 ? Capacity(path) : count, Capacity(path));
    while (static_cast<int>(list.size()) < target)
        if (!pool.MakeCopy(path, list)) return;
}

GameObject* ParticlePool::Take(const std::string& path) {
    ParticlePool& pool = Get();
    std::vector<Copy>& list = pool.copies[path];
    // Copies destroyed elsewhere leave room for new ones.
    std::erase_if(list, [](const Copy& c) { return !c.object || c.object->IsDestroyed(); });
    Copy* free = nullptr;
    for (Copy& c : list) {
        if (!c.out) {
            free = &c;
            break;
        }
    }
    if (!free) {
        if (static_cast<int>(list.size()) >= Capacity(path)) return nullptr;
        if (!pool.MakeCopy(path, list)) return nullptr;
        // Taken only now, because the append in MakeCopy may move the records and leave older
        // pointers dangling.
        free = &list.back();
    }
    GameObject* object = free->object.Get();
    // Marked as out before activation, so code that runs on activation and calls Take again cannot
    // be given this same copy.
    free->out = true;
    free->takenFrame = Time::FrameCount();
    // At the root, so that it goes with the scene unless someone puts it elsewhere.
    object->GetTransform().SetParent(nullptr, true);
    object->SetActive(true);
    return object;
}

// The copy's object must be alive, as there is no null test here; CollectFinished sweeps the list
// first.
void ParticlePool::PutBack(Copy& copy) {
    GameObject* object = copy.object.Get();
    copy.out = false;
    object->SetActive(false);
    Transform& t = object->GetTransform();
    t.SetParent(&GetTransform(), false);
    // Local values are written after the change of parent because they are relative to the pool's
    // transform.
    t.SetLocalPosition({0, 0, 0});
    t.SetLocalEulerAngles(copy.eulerAngles);
    t.SetLocalScale(copy.scale);
}

void ParticlePool::CollectFinished() {
    const int frame = Time::FrameCount();
    for (auto& [path, list] : copies) {
        std::erase_if(list, [](const Copy& c) { return !c.object || c.object->IsDestroyed(); });
        for (Copy& c : list) {
            // A copy handed out this frame has not had its first update yet.
            if (c.out && c.takenFrame != frame && Finished(*c.object.Get())) PutBack(c);
        }
    }
}

void ParticlePool::Collect() {
    if (ParticlePool* pool = Existing()) pool->CollectFinished();
}

int ParticlePool::InUse(const std::string& path) {
    ParticlePool* pool = Existing();
    if (!pool) return 0;
    auto it = pool->copies.find(path);
    if (it == pool->copies.end()) return 0;
    // This count does not sweep the list, so it filters out dead records itself.
    return static_cast<int>(std::count_if(it->second.begin(), it->second.end(),
                                          [](const Copy& c) { return c.out && c.object && !c.object->IsDestroyed(); }));
}

int ParticlePool::Count(const std::string& path) {
    ParticlePool* pool = Existing();
    if (!pool) return 0;
    auto it = pool->copies.find(path);
    if (it == pool->copies.end()) return 0;
    return static_cast<int>(std::count_if(it->second.begin(), it->second.end(),
                                          [](const Copy& c) { return c.object && !c.object->IsDestroyed(); }));
}

// The pool object itself stays and starts again with empty lists.
void ParticlePool::Reset() {
    Capacities().clear();
    if (ParticlePool* pool = Existing()) {
        for (auto& [path, list] : pool->copies)
            for (Copy& c : list)
                if (GameObject* o = c.object.Get()) Destroy(o);
        pool->copies.clear();
    }
}

void ParticlePool::LateUpdate() { CollectFinished(); }

void ParticlePool::ReportFields(Fields& f) const {
    std::map<std::string, int> out;
    for (const auto& [path, list] : copies)
        out[path] = static_cast<int>(std::count_if(list.begin(), list.end(), [](const Copy& c) { return c.out; }));
    f("inUse", out);
}

}  // namespace engine
