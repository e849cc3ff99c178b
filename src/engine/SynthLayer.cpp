/*
 * Turns a JSON recipe into a layer and mixes that layer's sound into a float buffer. Parse refuses
 * or clamps out-of-range values, and Render relies on those limits for its divisions and powers.
 * Render keeps phases, filter state and random numbers in locals, so one layer can serve many
 * events. Pitch, cutoffs and modulation rates are worked out every kControlStep samples; source,
 * filters, formants, drive, tremolo and envelope then run per sample in that order. Render does
 * not read start, duration, repeat or scatter: timing, pitch offset and gain reach it through the
 * event.
 */
#include "engine/SynthLayer.h"

#include "engine/SynthJson.h"
#include "engine/SynthNote.h"
#include "engine/SynthRandom.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

using nlohmann::json;
constexpr double kTwoPi = 2 * std::numbers::pi;
// Pitch, filters and modulation move every few samples: smooth to the ear, a fraction of the cost.
constexpr std::size_t kControlStep = 8;
// Far above hearing; beyond it a typo, whose filters and oscillators would only make noise.
constexpr double kMaxFrequency = 100000;

// Names match exactly, including case; an unknown one throws rather than falling back to a sine.
SynthLayer::Wave WaveFromName(const std::string& name) {
    using W = SynthLayer::Wave;
    if (name == "sine") return W::Sine;
    if (name == "triangle") return W::Triangle;
    if (name == "saw") return W::Saw;
    if (name == "square") return W::Square;
    if (name == "pulse") return W::Pulse;
    if (name == "noise") return W::Noise;
    if (name == "pink") return W::Pink;
    if (name == "brown") return W::Brown;
    if (name == "crackle") return W::Crackle;
    throw std::runtime_error("unknown wave \"" + name + "\"");
}

// The array and size tests must come before the element tests, since indexing past the end of a
// const array is undefined. Callers give the two numbers their meaning: fraction and semitones,
// rate and depth, or low and high gain.
std::pair<double, double> NumberPair(const json& v, const char* what) {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
        throw std::runtime_error(std::string("\"") + what + "\" must be a pair of numbers");
    return {v[0].get<double>(), v[1].get<double>()};
}

// Ten octaves either way: more would take the pitch past any frequency (to infinity).
constexpr double kMaxSemitones = 120;

// The limit itself passes: 120 semitones is a factor of 2^10 = 1024.
void CheckSemitones(double semitones, const char* what) {
    if (std::fabs(semitones) > kMaxSemitones)
        throw std::runtime_error(std::string("\"") + what + "\" semitones must be from -120 to 120");
}

// Band-limited step correction for saw and pulse edges: keeps high notes free of harsh aliasing.
double PolyBlep(double t, double dt) {
    // A standing phase has no edge to smooth, and dividing by a zero step would give NaN.
    if (dt <= 0) return 0;
    // Just after the wrap the correction runs from -1 at the edge to 0 one step later; with dt =
    // 0.1 and t = 0.05 it is -0.25.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    // Just before the wrap it climbs from 0 to 1, so the two halves meet the jump from both sides.
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

// Uses floor, not truncation, so a negative phase wraps upwards: -0.25 becomes 0.75. Frequency
// modulation can push the phase below zero.
double Fraction(double x) { return x - std::floor(x); }

}  // namespace

SynthLayer SynthLayer::Parse(const json& j) {
    // "comment" is accepted but not read. "use" is not in the list, so presets must be resolved
    // before a layer gets here.
    SynthJson::CheckObject(
        j, "a layer",
        {"wave",     "freq",         "note",   "ratio",   "freqEnd",  "sweep",  "sweepTime", "sweepCurve", "bend",
         "vibrato",  "vibratoDelay", "detune", "duty",    "fm",       "am",     "drive",     "density",    "start",
         "duration", "gain",         "env",    "filters", "formants", "repeat", "scatter",   "comment"});
    SynthLayer l;
    l.wave = WaveFromName(SynthJson::Text(j, "wave", "sine"));
    l.frequency = SynthJson::Number(j, "freq", 0);
    // A note overrides "freq" and, like it, fixes the pitch, so the event's own frequency no
    // longer sets the oscillator.
    if (j.contains("note")) {
        const std::string note = SynthJson::Text(j, "note", "");
        std::optional<double> f = SynthNote::Frequency(note);
        if (!f) throw std::runtime_error("bad note \"" + note + "\"");
        l.frequency = *f;
    }
    l.ratio = SynthJson::Number(j, "ratio", 1);
    l.frequencyEnd = SynthJson::Number(j, "freqEnd", 0);
    l.sweep = SynthJson::Number(j, "sweep", 0);
    l.sweepTime = SynthJson::Number(j, "sweepTime", 0);
    const std::string curve = SynthJson::Text(j, "sweepCurve", "exp");
    if (curve != "exp" && curve != "lin") throw std::runtime_error("\"sweepCurve\" must be \"exp\" or \"lin\"");
    l.sweepLinear = curve == "lin";
    // Zero is allowed for the two frequencies because it is a marker: play the event's pitch, or
    // have no end frequency. A ratio has no such marker and must be positive.
    if (l.frequency < 0 || l.ratio <= 0 || l.frequencyEnd < 0) throw std::runtime_error("frequencies must be above 0");
    if (l.frequency > kMaxFrequency || l.frequencyEnd > kMaxFrequency || l.ratio > kMaxFrequency)
        throw std::runtime_error("frequencies must be at most 100000 Hz");
    if (auto it = j.find("bend"); it != j.end()) {
        if (!it->is_array()) throw std::runtime_error("\"bend\" must be a list of [fraction, semitones]");
        for (const json& p : *it) {
            l.bend.push_back(NumberPair(p, "bend"));
            CheckSemitones(l.bend.back().second, "bend");
        }
        // Render walks neighbouring points and needs them in order of fraction; the recipe may
        // list them in any order.
        std::sort(l.bend.begin(), l.bend.end());
    }
    if (auto it = j.find("vibrato"); it != j.end()) {
        std::tie(l.vibratoRate, l.vibratoDepth) = NumberPair(*it, "vibrato");
        CheckSemitones(l.vibratoDepth, "vibrato");
        if (l.vibratoRate < 0 || l.vibratoRate > kMaxFrequency)
            throw std::runtime_error("\"vibrato\" rate must be from 0 to 100000 Hz");
    }
    l.vibratoDelay = SynthJson::Number(j, "vibratoDelay", 0);
    l.detune = SynthJson::Number(j, "detune", 0);
    // The limits keep both edges inside the cycle, so a pulse cannot flatten into a constant.
    l.duty = std::clamp(SynthJson::Number(j, "duty", 0.5), 0.02, 0.98);
    // Without this object fmIndex stays 0 and Render skips the modulation; an empty object turns
    // it on with index 1. An indexEnd below 0 means the index holds still.
    if (auto it = j.find("fm"); it != j.end()) {
        SynthJson::CheckObject(*it, "\"fm\"", {"ratio", "index", "indexEnd", "time"});
        l.fmRatio = SynthJson::Number(*it, "ratio", 1);
        l.fmIndex = SynthJson::Number(*it, "index", 1);
        l.fmIndexEnd = SynthJson::Number(*it, "indexEnd", -1);
        l.fmTime = SynthJson::Number(*it, "time", 0);
    }
    if (auto it = j.find("am"); it != j.end()) {
        SynthJson::CheckObject(*it, "\"am\"", {"rate", "rateEnd", "depth", "sharpness"});
        // The rate has no fallback, so an "am" object without one is an error. Depth defaults to 1
        // here, but to 0 when the object is absent.
        l.amRate = SynthJson::Number(*it, "rate");
        l.amRateEnd = SynthJson::Number(*it, "rateEnd", 0);
        l.amDepth = std::clamp(SynthJson::Number(*it, "depth", 1), 0.0, 1.0);
        l.amSharpness = std::max(0.1, SynthJson::Number(*it, "sharpness", 1));
    }
    l.drive = std::max(0.0, SynthJson::Number(j, "drive", 0));
    l.density = std::max(0.0, SynthJson::Number(j, "density", 200));
    l.start = std::max(0.0, SynthJson::Number(j, "start", 0));
    // Not clamped like its neighbours, since a negative duration is the marker for a length
    // decided elsewhere.
    l.duration = SynthJson::Number(j, "duration", -1);
    l.gain = static_cast<float>(SynthJson::Number(j, "gain", 1));
    if (auto it = j.find("env"); it != j.end()) {
        SynthJson::CheckObject(*it, "\"env\"", {"a", "d", "s", "r"});
        // The fallbacks are the envelope's own defaults, so a recipe can change one stage and
        // leave the rest alone.
        l.envelope.attack = std::max(0.0, SynthJson::Number(*it, "a", l.envelope.attack));
        l.envelope.decay = std::max(0.0, SynthJson::Number(*it, "d", l.envelope.decay));
        l.envelope.sustain = std::clamp(SynthJson::Number(*it, "s", l.envelope.sustain), 0.0, 1.0);
        l.envelope.release = std::max(0.0, SynthJson::Number(*it, "r", l.envelope.release));
    }
    if (auto it = j.find("filters"); it != j.end()) {
        if (!it->is_array()) throw std::runtime_error("\"filters\" must be a list");
        for (const json& f : *it) {
            SynthJson::CheckObject(f, "a filter", {"type", "freq", "freqEnd", "time", "q", "track"});
            FilterStage s;
            const std::string type = SynthJson::Text(f, "type", "lowpass");
            if (!SynthFilter::TypeFromName(type, s.type)) throw std::runtime_error("unknown filter \"" + type + "\"");
            s.frequency = SynthJson::Number(f, "freq");
            s.frequencyEnd = SynthJson::Number(f, "freqEnd", 0);
            s.time = SynthJson::Number(f, "time", 0);
            s.q = SynthJson::Number(f, "q", 0.707);
            s.track = SynthJson::Flag(f, "track", false);
            // The start must be above 0 because Render divides by it to sweep the cutoff; an end
            // of 0 means a fixed filter.
            if (s.frequency <= 0 || s.frequencyEnd < 0) throw std::runtime_error("filter frequencies must be above 0");
            if (s.frequency > kMaxFrequency || s.frequencyEnd > kMaxFrequency)
                throw std::runtime_error("filter frequencies must be at most 100000 Hz");
            l.filters.push_back(s);
        }
    }
    if (auto it = j.find("formants"); it != j.end()) {
        if (!it->is_array()) throw std::runtime_error("\"formants\" must be a list of [freq, q, gain]");
        for (const json& f : *it) {
            if (!f.is_array() || f.size() != 3 || !f[0].is_number() || !f[1].is_number() || !f[2].is_number())
                throw std::runtime_error("a formant must be [freq, q, gain]");
            // Like a filter's: no frequency to tune to, or a gain past a float, gives NaN samples.
            if (f[0].get<double>() <= 0 || f[0].get<double>() > kMaxFrequency)
                throw std::runtime_error("formant frequencies must be above 0 and at most 100000 Hz");
            if (f[1].get<double>() <= 0) throw std::runtime_error("a formant's q must be above 0");
            if (std::fabs(f[2].get<double>()) > 1000)
                throw std::runtime_error("a formant's gain must be from -1000 to 1000");
            l.formants.push_back({f[0].get<double>(), f[1].get<double>(), f[2].get<float>()});
        }
    }
    if (auto it = j.find("repeat"); it != j.end()) {
        SynthJson::CheckObject(*it, "\"repeat\"", {"count", "interval", "gain", "pitch"});
        SynthJson::Number(*it, "count");  // must be there
        // Count would accept a missing field and use its fallback, so the strict read above is
        // what refuses it. A count of 5000 becomes 1000.
        l.repeat.count = static_cast<int>(SynthJson::Count(*it, "count", 1, 1, 1000));
        l.repeat.interval = SynthJson::Number(*it, "interval");
        l.repeat.gain = static_cast<float>(SynthJson::Number(*it, "gain", 1));
        l.repeat.pitch = SynthJson::Number(*it, "pitch", 0);
    }
    if (auto it = j.find("scatter"); it != j.end()) {
        SynthJson::CheckObject(*it, "\"scatter\"", {"count", "from", "to", "pitch", "gain", "stretch"});
        SynthJson::Number(*it, "count");  // must be there
        l.scatter.count = static_cast<int>(SynthJson::Count(*it, "count", 0, 0, 5000));
        l.scatter.from = SynthJson::Number(*it, "from", 0);
        l.scatter.to = SynthJson::Number(*it, "to", -1);
        l.scatter.pitch = SynthJson::Number(*it, "pitch", 0);
        // Here "gain" is a low and high pair, unlike the single factor in "repeat".
        if (auto g = it->find("gain"); g != it->end()) {
            auto [lo, hi] = NumberPair(*g, "gain");
            l.scatter.gainLow = static_cast<float>(lo);
            l.scatter.gainHigh = static_cast<float>(hi);
        }
        // Capped at 0.9, so even the largest cut leaves a tenth of the duration.
        l.scatter.stretch = std::clamp(SynthJson::Number(*it, "stretch", 0), 0.0, 0.9);
    }
    return l;
}

// Samples are added to what `out` already holds, so the caller clears the buffer and layers can
// overlap. All randomness comes from one generator seeded by the event.
void SynthLayer::Render(const SynthEvent& e, float* out, std::size_t room, int sampleRate) const {
    const double rate = sampleRate;
    // Rounded up so a partial last sample is kept, then cut to the room left: 0.0101 s at 48000 Hz
    // is 484.8, hence 485 samples.
    const std::size_t n = std::min(room, static_cast<std::size_t>(std::ceil(e.Length() * rate)));
    // The gate is a divisor below, so an event without one stays silent.
    if (n == 0 || e.gate <= 0) return;
    SynthRandom rng(e.seed);

    // The end of the sweep is held as a factor on the starting pitch, and freqEnd and sweep
    // multiply. A fixed 400 Hz with freqEnd 200 and sweep -12 gives 0.5 * 0.5 = 0.25, ending at
    // 100 Hz.
    double endRatio = 1;
    if (frequencyEnd > 0 && frequency > 0)
        endRatio = frequencyEnd / frequency;
    else if (frequencyEnd > 0 && e.frequency > 0)
        endRatio = frequencyEnd / e.frequency;
    if (sweep != 0) endRatio *= std::exp2(sweep / 12);
    const double sweepSeconds = sweepTime > 0 ? sweepTime : e.gate;
    // A note of 440 Hz gives about 1.68, moving a tracked cutoff of 1000 Hz to about 1682 Hz. A
    // layer with its own frequency does not track.
    const double noteScale = frequency > 0 ? 1.0 : e.frequency / 261.6255653;  // tracking relative to C4

    // Built in the order of `filters`, because the tuning loop pairs the two by index. They get
    // their first tuning at sample 0.
    std::vector<SynthFilter> stages;
    stages.reserve(filters.size());
    for (const FilterStage& s : filters) stages.emplace_back(s.type, rate);
    std::vector<SynthFilter> bank;
    bank.reserve(formants.size());
    // Formants do not move, so they are tuned once here.
    for (const Formant& f : formants) {
        bank.emplace_back(SynthFilter::Type::BandPass, rate);
        bank.back().Tune(f.frequency, f.q);
    }
    // Absolute values count, so a negative gain cannot cancel the sum. Gains 1, 0.5 and 0.5 give a
    // factor of 0.5; with no formants or only zero gains it stays 1, avoiding a division by zero.
    float formantNorm = 0;
    for (const Formant& f : formants) formantNorm += std::fabs(f.gain);
    formantNorm = formantNorm > 0 ? 1.0f / formantNorm : 1.0f;

    // Brings a full-scale input back to full scale after tanh: for drive 2, tanh(2) is about 0.964
    // and the factor about 1.037.
    const double driveNorm = drive > 0 ? 1.0 / std::tanh(drive) : 1.0;
    // Clicks per second become a chance per sample: 200 at 48000 Hz is one in 240.
    const double crackleChance = density / rate;
    const float level = gain * e.gain;
    double phase = 0, modPhase = 0, amPhase = 0;
    double inc = 0, fm = 0, amInc = 0;
    double pink[7] = {0, 0, 0, 0, 0, 0, 0};
    double brown = 0;

    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / rate;
        // Sample 0 always enters here, so the steps and filter tunings are set before their first
        // use.
        if (i % kControlStep == 0) {
            // Progress through the gate stays at 1 during the release, so a bend holds its last
            // value.
            const double u = std::min(t / e.gate, 1.0);
            double semis = e.pitch + detune / 100;
            if (!bend.empty()) {
                // Before the first point and after the last, the nearest value holds.
                if (u <= bend.front().first) {
                    semis += bend.front().second;
                } else if (u >= bend.back().first) {
                    semis += bend.back().second;
                } else {
                    for (std::size_t k = 1; k < bend.size(); ++k) {
                        if (u <= bend[k].first) {
                            const auto& [u0, s0] = bend[k - 1];
                            const auto& [u1, s1] = bend[k];
                            // Between [0, 0] and [0.5, 12], u = 0.25 gives 6 semitones. Two points
                            // at one fraction make a sudden step, and the guard keeps their zero
                            // width out of the division.
                            semis += s0 + (s1 - s0) * (u1 > u0 ? (u - u0) / (u1 - u0) : 1);
                            break;
                        }
                    }
                }
            }
            // Time counts from the end of the delay, so the sine starts at 0 and the pitch does
            // not jump.
            if (vibratoDepth != 0 && t > vibratoDelay)
                semis += vibratoDepth * std::sin(kTwoPi * vibratoRate * (t - vibratoDelay));
            double ratioNow = 1;
            if (endRatio != 1) {
                const double s = std::min(t / sweepSeconds, 1.0);
                // With an end factor of 4, halfway is 2.5 on the linear curve but 2, an even
                // musical interval, on the exponential one.
                ratioNow = sweepLinear ? 1 + (endRatio - 1) * s : std::pow(endRatio, s);
            }
            const double base = frequency > 0 ? frequency : e.frequency * ratio;
            // The step is in cycles per sample: 440 Hz at 48000 Hz is about 0.00917.
            inc = base * ratioNow * std::exp2(semis / 12) / rate;
            for (std::size_t k = 0; k < stages.size(); ++k) {
                const FilterStage& s = filters[k];
                if (i > 0 && s.frequencyEnd <= 0) continue;  // a fixed filter is tuned once
                double f = s.frequency * (s.track ? noteScale : 1.0);
                if (s.frequencyEnd > 0) {
                    const double span = s.time > 0 ? s.time : e.gate;
                    // The sweep is even in octaves: from 8000 to 500 Hz, halfway is 2000 Hz.
                    // Tracking scales the whole path, including its end.
                    f *= std::pow(s.frequencyEnd / s.frequency, std::min(t / span, 1.0));
                }
                stages[k].Tune(f, s.q);
            }
            if (fmIndex != 0) {
                const double span = fmTime > 0 ? fmTime : e.gate;
                const double v = std::min(t / span, 1.0);
                fm = fmIndexEnd < 0 ? fmIndex : fmIndex + (fmIndexEnd - fmIndex) * v;
            }
            if (amDepth > 0) {
                // The tremolo rate glides in a straight line over the gate, then stays at its end
                // value.
                const double r = amRateEnd > 0 ? amRate + (amRateEnd - amRate) * u : amRate;
                amInc = r / rate;
            }
        }

        double p = phase;
        if (fm != 0) {
            // The index is in radians and the phase in cycles, hence the division: index 2 swings
            // the phase by about 0.32 cycles either way. Only the copy `p` is shifted, so the
            // carrier's own phase does not drift.
            p = Fraction(phase + fm * std::sin(kTwoPi * modPhase) / kTwoPi);
            // Stepping by a multiple of `inc` keeps the modulator in proportion to the pitch
            // through sweeps and bends.
            modPhase = Fraction(modPhase + inc * fmRatio);
        }
        double x = 0;
        switch (wave) {
            case Wave::Sine:
                x = std::sin(kTwoPi * p);
                break;
            case Wave::Triangle: {
                // The quarter-cycle shift makes the triangle start at 0 and rise, as the sine
                // does, so it begins without a jump.
                const double q = Fraction(p + 0.25);
                x = q < 0.5 ? 4 * q - 1 : 3 - 4 * q;
                break;
            }
            case Wave::Saw:
                // At p = 0 the raw value is -1 and the correction -1, giving 0, the middle of the
                // jump.
                x = 2 * p - 1 - PolyBlep(p, inc);
                break;
            case Wave::Square:
            case Wave::Pulse: {
                const double d = wave == Wave::Square ? 0.5 : duty;
                // The rising edge is at 0 and the falling one at d; the second correction measures
                // phase from d, wrapped into one cycle.
                x = (p < d ? 1.0 : -1.0) + PolyBlep(p, inc) - PolyBlep(Fraction(p + 1 - d), inc);
                // A duty of 0.1 averages -0.8, so its levels become 1.8 and -0.2.
                x -= 2 * d - 1;  // no offset for narrow pulses
                break;
            }
            case Wave::Noise:
                x = rng.Bipolar();
                break;
            case Wave::Pink: {
                // Paul Kellet's filter: -3 dB per octave, close enough for wind and surf.
                const double w = rng.Bipolar();
                pink[0] = 0.99886 * pink[0] + w * 0.0555179;
                pink[1] = 0.99332 * pink[1] + w * 0.0750759;
                pink[2] = 0.96900 * pink[2] + w * 0.1538520;
                pink[3] = 0.86650 * pink[3] + w * 0.3104856;
                pink[4] = 0.55000 * pink[4] + w * 0.5329522;
                pink[5] = -0.7616 * pink[5] - w * 0.0168980;
                // pink[6] still holds the previous sample's noise here, so it must be updated
                // after this sum.
                x = (pink[0] + pink[1] + pink[2] + pink[3] + pink[4] + pink[5] + pink[6] + w * 0.5362) * 0.11;
                pink[6] = w * 0.115926;
                break;
            }
            case Wave::Brown:
                // The division leaks a little of the sum each step, so noise within -1 to 1 keeps
                // it within -1 to 1 instead of wandering off.
                brown = (brown + 0.02 * rng.Bipolar()) / 1.02;
                x = brown * 3.5;
                break;
            case Wave::Crackle:
                x = rng.Unit() < crackleChance ? rng.Bipolar() : 0.0;
                break;
        }
        phase = Fraction(phase + inc);

        float y = static_cast<float>(x);
        // Stages run in series, each taking the output of the one before, so their order in the
        // recipe matters.
        for (SynthFilter& s : stages) y = s.Process(y);
        if (!bank.empty()) {
            float sum = 0;
            // Formants run side by side: each hears the same input and their outputs are summed by
            // gain.
            for (std::size_t k = 0; k < bank.size(); ++k) sum += bank[k].Process(y) * formants[k].gain;
            y = sum * formantNorm * 2.0f;
        }
        // Drive comes after the filters, so the harmonics it adds are not filtered away.
        if (drive > 0) y = static_cast<float>(std::tanh(drive * y) * driveNorm);
        if (amDepth > 0) {
            // The cosine starts the tremolo at full level; half a cycle later c is 0 and the level
            // is 1 - amDepth. A higher sharpness narrows the peaks.
            const double c = std::pow(0.5 + 0.5 * std::cos(kTwoPi * amPhase), amSharpness);
            y *= static_cast<float>(1 - amDepth * (1 - c));
            amPhase = Fraction(amPhase + amInc);
        }
        // A continuous event skips the envelope, since a fade at its ends would be heard where the
        // loop joins.
        out[i] += y * level * static_cast<float>(e.continuous ? 1.0 : envelope.Level(t, e.gate));
    }
}

}  // namespace engine
