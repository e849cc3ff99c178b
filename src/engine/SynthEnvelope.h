#pragma once

namespace engine {

/// Attack, decay, sustain and release around a gate: the level rises over `attack`, falls to
/// `sustain` over `decay`, holds while the gate is open and dies over `release` after it.
/// Decay and release are curved (quadratic), which sounds more natural than straight lines.
struct SynthEnvelope {
    double attack = 0.002;
    double decay = 0;
    double sustain = 1;
    double release = 0.02;

    /// The level `t` seconds after the start, for a gate of `gate` seconds.
    double Level(double t, double gate) const;

private:
    double Held(double t) const;
};

}  // namespace engine
