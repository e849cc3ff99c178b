#pragma once

#include <string_view>

namespace engine {

/// A two-pole (biquad) or one-pole filter whose cutoff may move while it runs.
class SynthFilter {
public:
    enum class Type { LowPass, HighPass, BandPass, LowPass1, HighPass1 };

    /// The type named "lowpass", "highpass", "bandpass", "lowpass1" or "highpass1".
    static bool TypeFromName(std::string_view name, Type& type);

    SynthFilter(Type type, double sampleRate) : type(type), sampleRate(sampleRate) {}
    /// Sets cutoff (or centre) and resonance; the state is kept, so sweeps run smoothly.
    void Tune(double frequency, double q);
    float Process(float x);

private:
    Type type;
    double sampleRate;
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

}  // namespace engine
