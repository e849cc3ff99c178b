/*
 * Filters one sample at a time with five coefficients and a short memory. Tune computes the
 * coefficients and Process applies them to the last two inputs and outputs, so a new filter passes
 * sound unchanged until it is tuned.
 */
#include "engine/SynthFilter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

// On an unknown name `type` is left as it was.
bool SynthFilter::TypeFromName(std::string_view name, Type& type) {
    if (name == "lowpass")
        type = Type::LowPass;
    else if (name == "highpass")
        type = Type::HighPass;
    else if (name == "bandpass")
        type = Type::BandPass;
    else if (name == "lowpass1")
        type = Type::LowPass1;
    else if (name == "highpass1")
        type = Type::HighPass1;
    else
        return false;
    return true;
}

void SynthFilter::Tune(double frequency, double q) {
    // Kept below Nyquist so reduced-rate renders stay stable.
    const double f = std::clamp(frequency, 10.0, sampleRate * 0.45);
    // The floor keeps the division by q below away from zero.
    q = std::max(q, 0.1);
    const double w = 2.0 * std::numbers::pi * f / sampleRate;
    if (type == Type::LowPass1 || type == Type::HighPass1) {
        // The one-pole types ignore q. Low-pass has gain 1 at 0 Hz, high-pass gain 1 at Nyquist.
        const double p = std::exp(-w);
        if (type == Type::LowPass1) {
            b0 = 1 - p;
            b1 = 0;
        } else {
            b0 = (1 + p) / 2;
            b1 = -(1 + p) / 2;
        }
        b2 = 0;
        a1 = -p;
        a2 = 0;
        return;
    }
    // The audio-cookbook biquads; the band-pass has 0 dB at its centre.
    const double cw = std::cos(w), alpha = std::sin(w) / (2 * q);
    const double a0 = 1 + alpha;
    switch (type) {
        case Type::LowPass:
            b0 = (1 - cw) / 2 / a0;
            b1 = (1 - cw) / a0;
            b2 = b0;
            break;
        case Type::HighPass:
            b0 = (1 + cw) / 2 / a0;
            b1 = -(1 + cw) / a0;
            b2 = b0;
            break;
        default:
            b0 = alpha / a0;
            b1 = 0;
            b2 = -alpha / a0;
            break;
    }
    // Everything is divided by a0 here, so Process needs no division.
    a1 = -2 * cw / a0;
    a2 = (1 - alpha) / a0;
}

float SynthFilter::Process(float x) {
    const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    // The older value must move first, or both slots would hold the same sample.
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return static_cast<float>(y);
}

}  // namespace engine
