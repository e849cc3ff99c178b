/*
 * Computes the envelope's level at one moment from the time and gate alone, keeping no state.
 */
#include "engine/SynthEnvelope.h"

namespace engine {

double SynthEnvelope::Held(double t) const {
    if (t < attack) return t / attack;
    t -= attack;
    if (t < decay) {
        const double u = 1 - t / decay;
        return sustain + (1 - sustain) * u * u;
    }
    return sustain;
}

double SynthEnvelope::Level(double t, double gate) const {
    if (t < 0) return 0;
    if (t < gate) return Held(t);
    const double r = t - gate;
    if (r >= release) return 0;
    const double u = 1 - r / release;
    // Fading from the level reached at the gate avoids a jump when it closes mid-attack.
    return Held(gate) * u * u;
}

}  // namespace engine
