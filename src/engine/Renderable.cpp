#include "engine/Renderable.h"

#include "engine/Transform.h"

#include <algorithm>

namespace engine {

namespace {

std::vector<Renderable*>& Registry() {
    static std::vector<Renderable*> all;
    return all;
}

std::uint64_t nextSerial = 1;

}  // namespace

Renderable::Renderable() : serial(nextSerial++), index(Registry().size()) { Registry().push_back(this); }

Renderable::~Renderable() {
    std::vector<Renderable*>& all = Registry();
    // Creation order must survive removal; the stored index is where the search starts, as
    // earlier removals only ever move an entry towards the front.
    std::size_t i = std::min(index, all.size() - 1);
    while (all[i] != this) --i;
    all.erase(all.begin() + static_cast<std::ptrdiff_t>(i));
}

float Renderable::SortDepth() const { return GetTransform().Position().z; }

const std::vector<Renderable*>& Renderable::All() { return Registry(); }

}  // namespace engine
