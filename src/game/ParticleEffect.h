#pragma once

#include <string>

namespace engine {
class Template;
}

namespace hamfall {

/// One particle effect the game plays by identifier: its id and the template of its particle
/// systems.
struct ParticleEffect {
    std::string id;
    const engine::Template* pfx = nullptr;
};

}  // namespace hamfall
