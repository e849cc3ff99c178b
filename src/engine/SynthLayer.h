#pragma once

#include "engine/SynthEnvelope.h"
#include "engine/SynthEvent.h"
#include "engine/SynthFilter.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

/// A sound layer of a recipe: an oscillator or noise source with its envelope, pitch movement,
/// filters, formants, tremolo and drive. Parsed from JSON (see content/sounds.json for use):
/// wave, freq or ratio (to the note), freqEnd or sweep (semitones), sweepTime, sweepCurve,
/// bend, vibrato, detune, duty, fm, am, drive, density (crackle), start, duration, gain, env,
/// filters, formants, repeat and scatter.
class SynthLayer {
public:
    enum class Wave { Sine, Triangle, Saw, Square, Pulse, Noise, Pink, Brown, Crackle };

    struct FilterStage {
        SynthFilter::Type type = SynthFilter::Type::LowPass;
        double frequency = 1000;
        double frequencyEnd = 0;  // 0: fixed
        double time = 0;          // seconds of the cutoff sweep; 0: the gate
        double q = 0.707;
        bool track = false;  // the cutoff follows the note's pitch
    };
    struct Formant {
        double frequency = 1000;
        double q = 5;
        float gain = 1;
    };
    struct Repeat {
        int count = 1;
        double interval = 0.1;
        float gain = 1;    // multiplied per repeat
        double pitch = 0;  // semitones added per repeat
    };
    struct Scatter {
        int count = 0;
        double from = 0;
        double to = -1;    // -1: the clip's end
        double pitch = 0;  // ± semitones
        float gainLow = 1, gainHigh = 1;
        double stretch = 0;  // ± fraction of the duration
    };

    /// Throws std::runtime_error naming the bad field.
    static SynthLayer Parse(const nlohmann::json& json);

    /// Adds the event's sound to `out` (room for `room` samples from the event's start).
    void Render(const SynthEvent& event, float* out, std::size_t room, int sampleRate) const;

    Wave wave = Wave::Sine;
    double frequency = 0;  // fixed Hz; 0: the note's pitch times `ratio`
    double ratio = 1;
    double frequencyEnd = 0;
    double sweep = 0;
    double sweepTime = 0;
    bool sweepLinear = false;
    std::vector<std::pair<double, double>> bend;  // (fraction of the gate, semitones)
    double vibratoRate = 0, vibratoDepth = 0, vibratoDelay = 0;
    double detune = 0;  // cents
    double duty = 0.5;
    double fmRatio = 0, fmIndex = 0, fmIndexEnd = -1, fmTime = 0;
    double amRate = 0, amRateEnd = 0, amDepth = 0, amSharpness = 1;
    double drive = 0;
    double density = 200;  // crackle: clicks per second
    double start = 0;
    double duration = -1;  // gate seconds; -1: as long as the note, or the whole clip
    float gain = 1;
    SynthEnvelope envelope;
    std::vector<FilterStage> filters;
    std::vector<Formant> formants;
    Repeat repeat;
    Scatter scatter;
};

}  // namespace engine
