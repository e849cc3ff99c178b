/*
 * Keeps one process-wide table of live objects, so that an id can be checked before use. The
 * constructor takes a slot and copies its generation into the id, the destructor empties the slot
 * and raises the generation, and Resolve compares the two, so a stale id gives null even after its
 * slot is reused.
 */
#include "engine/Object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>
#include <vector>

namespace engine {

namespace {

// objects and generations are parallel, indexed by slot; freeSlots lists the empty ones.
struct Registry {
    std::vector<Object*> objects;
    std::vector<std::uint32_t> generations;
    std::vector<std::uint32_t> freeSlots;
    std::size_t live = 0;
};

// Never destroyed: objects owned by other statics may outlive any ordering we could give it.
Registry& TheRegistry() {
    static Registry* r = new Registry;
    return *r;
}

}  // namespace

Object::Object() {
    Registry& r = TheRegistry();
    if (!r.freeSlots.empty()) {
        id.slot = r.freeSlots.back();
        r.freeSlots.pop_back();
        r.objects[id.slot] = this;
    } else {
        id.slot = static_cast<std::uint32_t>(r.objects.size());
        r.objects.push_back(this);
        r.generations.push_back(1);
    }
    id.generation = r.generations[id.slot];
    ++r.live;
}

Object::~Object() {
    Registry& r = TheRegistry();
    r.objects[id.slot] = nullptr;
    ++r.generations[id.slot];
    r.freeSlots.push_back(id.slot);
    --r.live;
}

Object* Object::Resolve(ObjectId id) {
    const Registry& r = TheRegistry();
    if (id.slot >= r.objects.size() || r.generations[id.slot] != id.generation) return nullptr;
    return r.objects[id.slot];
}

std::size_t Object::LiveCount() { return TheRegistry().live; }

std::string Object::ClassName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    // __cxa_demangle returns malloc memory, hence free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // Keep the last name of a nested or namespaced class; templates keep their arguments.
    std::size_t angle = name.find('<');
    // Searching back from the angle bracket spares template arguments: engine::Box<engine::Item>
    // becomes Box<engine::Item>.
    std::size_t cut = name.rfind("::", angle == std::string::npos ? std::string::npos : angle);
    return cut == std::string::npos ? name : name.substr(cut + 2);
}

}  // namespace engine
