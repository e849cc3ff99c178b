#include "app/autoplay/Carelessness.h"

#include "engine/Random.h"

namespace hamfall {

float Carelessness::Chance() {
    if (!slipsSeeded) {
        // One draw of the game's source, so that each seed makes its own careless player.
        slips.seed(static_cast<std::mt19937::result_type>(engine::Random::Range(0, 1 << 30)));
        slipsSeeded = true;
    }
    return static_cast<float>(slips() >> 8) / static_cast<float>(1u << 24);
}

bool Carelessness::Slips(float w) { return skill < 1 && Chance() < (1 - skill) * w; }

}  // namespace hamfall
