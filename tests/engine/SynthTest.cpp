/*
 * Checks the sound synthesizer from recipe text to samples, cache files, sound lists and WAV
 * output. Most tests parse a small JSON recipe, render it, and measure the samples by count,
 * loudness or the steps between neighbours, so they state what must be heard and not exact
 * waveforms. The tables of cases feed parameterized tests, with expected values worked out by hand
 * from the recipe. The cache tests share a fixture that points the engine at a private folder and
 * restores the old one afterwards.
 */
#include "engine/AudioClip.h"
#include "engine/GamePaths.h"
#include "engine/Log.h"
#include "engine/Synth.h"
#include "engine/SynthBank.h"
#include "engine/SynthCache.h"
#include "engine/SynthFilter.h"
#include "engine/SynthNote.h"
#include "engine/SynthRecipe.h"
#include "engine/WavWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A recipe that Parse refuses throws from here and fails the calling test. Callers that measure
// long stretches pass 8000 as the rate to keep rendering cheap.
std::vector<float> RenderText(const std::string& recipe, int rate = 44100) {
    return Synth::Render(*SynthRecipe::Parse(json::parse(recipe)), rate);
}

// Root mean square over samples from up to, but not including, to. The end is clamped to the clip,
// so the default covers all of it, and an empty range gives 0 instead of dividing by zero. The sum
// is kept in double because adding tens of thousands of small squares in float would lose
// precision.
float Rms(const std::vector<float>& x, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    to = std::min(to, x.size());
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(x[i]) * x[i];
    return to > from ? static_cast<float>(std::sqrt(sum / static_cast<double>(to - from))) : 0.0f;
}

// A noisy, filtered recipe with a sequence: every source of randomness and state in one.
const char* kBusyRecipe = R"({
  "seed": 5, "length": 1.0,
  "layers": [{"wave": "pink", "duration": 0.5, "filters": [{"type": "bandpass", "freq": 800, "freqEnd": 3000}]},
             {"wave": "crackle", "duration": 0.3, "start": 0.2},
             {"wave": "saw", "freq": 300, "duration": 0.2, "bend": [[0, 0], [1, 5]], "vibrato": [6, 0.3],
              "scatter": {"count": 4, "pitch": 3, "gain": [0.5, 1]}}],
  "sequence": {"tempo": 240, "instruments": {"b": {"layers": [{"wave": "sine", "fm": {"ratio": 3.5, "index": 2}}]}},
               "tracks": [{"instrument": "b", "notes": "C5:1 E5+G5:1 R:1 A4:0.5@0.5"}]}
})";

TEST(Synth, TheSameRecipeRendersTheSameSamples) {
    const std::vector<float> a = RenderText(kBusyRecipe);
    const std::vector<float> b = RenderText(kBusyRecipe);
    // One second at 44100 Hz, although the layers' own durations end earlier: the explicit length
    // decides.
    ASSERT_EQ(a.size(), 44100u);
    // Exact equality without a tolerance. The cache tests rely on it too, when they compare a
    // fresh rendering with an earlier one.
    EXPECT_EQ(a, b);
    // Two silent clips would also be equal, so the sound must have some level.
    EXPECT_GT(Rms(a), 0.05f);

    json other = json::parse(kBusyRecipe);
    other["seed"] = 6;
    EXPECT_NE(Synth::Render(*SynthRecipe::Parse(other)), a) << "the seed changes the noise";
}

// One recipe and the length in seconds that follows from its fields.
struct LengthCase {
    const char* name;
    const char* recipe;
    double length;
};
// GoogleTest finds this overload through the type's namespace and uses it to show a case by name;
// without it a failure would print the raw bytes of the struct.
void PrintTo(const LengthCase& c, std::ostream* os) { *os << c.name; }

class SynthLength : public ::testing::TestWithParam<LengthCase> {};

TEST_P(SynthLength, IsKnownFromTheRecipeAndRenderedExactly) {
    const LengthCase& c = GetParam();
    auto recipe = SynthRecipe::Parse(json::parse(c.recipe));
    EXPECT_NEAR(recipe->length, c.length, 1e-9);
    // Rounded and not cut off, since a product such as 0.35 * 8000 may land a hair below 2800 in
    // floating point.
    EXPECT_EQ(Synth::Render(*recipe, 8000).size(), static_cast<std::size_t>(std::llround(c.length * 8000)));
}

// A layer ends at start + duration + release: 0.05 + 0.1 + 0.2 = 0.35. Without an "env" the
// release is 0.02, so the last of three repeats ends at 2 * 0.25 + 0.1 + 0.02. A loop lasts its
// whole bars, 2 * 4 beats at 120 = 4 s, however short its notes. In the last row D4 starts at 1 s
// and is held for 0.9 of its 2 s, so 1 + 1.8 + 0.5 = 3.3.
INSTANTIATE_TEST_SUITE_P(
    Synth, SynthLength,
    ::testing::Values(
        LengthCase{"Explicit", R"({"length": 0.75, "layers": [{"duration": 0.1}]})", 0.75},
        LengthCase{"LayerGateAndRelease",
                   R"({"layers": [{"duration": 0.1, "start": 0.05, "env": {"r": 0.2}}, {"duration": 0.1}]})", 0.35},
        LengthCase{"Repeats", R"({"layers": [{"duration": 0.1, "repeat": {"count": 3, "interval": 0.25}}]})",
                   0.5 + 0.1 + 0.02},
        LengthCase{"LoopOfWholeBars",
                   R"({"loop": true, "sequence": {"tempo": 120, "bars": 2, "instruments": {"i": {"layers": [{}]}},
                       "tracks": [{"instrument": "i", "notes": "C4:1"}]}})",
                   4.0},
        LengthCase{"SequenceEnd",
                   R"({"sequence": {"tempo": 60, "instruments": {"i": {"layers": [{"env": {"r": 0.5}}]}},
                       "tracks": [{"instrument": "i", "notes": "C4:1 D4:2"}]}})",
                   3.3}));

struct SeamCase {
    const char* name;
    const char* recipe;
};
void PrintTo(const SeamCase& c, std::ostream* os) { *os << c.name; }

class SynthLoop : public ::testing::TestWithParam<SeamCase> {};

// A loop joins without a click: the step from its last sample to its first is no bigger than
// the steps inside it, and the slope carries on.
TEST_P(SynthLoop, EndJoinsItsStartWithoutAJump) {
    const std::vector<float> x = RenderText(GetParam().recipe);
    // Also keeps the percentile lookups and the reads around the seam within bounds.
    ASSERT_GT(x.size(), 1000u);
    // First differences measure jumps, second differences measure kinks in the slope. Both start
    // at the third sample, the first with two neighbours before it.
    std::vector<float> steps, bends;
    for (std::size_t i = 2; i < x.size(); ++i) {
        steps.push_back(std::fabs(x[i] - x[i - 1]));
        bends.push_back(std::fabs(x[i] - 2 * x[i - 1] + x[i - 2]));
    }
    std::sort(steps.begin(), steps.end());
    std::sort(bends.begin(), bends.end());
    // The 99th percentile and not the maximum, so that a few rough spots inside the sound can't
    // raise the limit and hide a click at the seam. Multiplying before dividing keeps the integer
    // index exact enough: 88198 differences give index 87316.
    const float step99 = steps[steps.size() * 99 / 100];
    const float bend99 = bends[bends.size() * 99 / 100];
    const std::size_t n = x.size();
    // Treats the clip as a ring, where the sample after the last one is the first.
    EXPECT_LE(std::fabs(x[0] - x[n - 1]), step99) << "last " << x[n - 1] << ", first " << x[0];
    // Two second differences straddle the seam, one centred on the last sample and one on the
    // first; both must pass, or the slope breaks on one side.
    EXPECT_LE(std::fabs(x[0] - 2 * x[n - 1] + x[n - 2]), bend99);
    EXPECT_LE(std::fabs(x[1] - 2 * x[0] + x[n - 1]), bend99);
}

// The cases reach the seam in different ways. In the note case the rest lasts 3.5 beats at 120, so
// the note begins at 1.75 s of a 2 s loop and its 0.8 s release has to continue at the start.
INSTANTIATE_TEST_SUITE_P(
    Synth, SynthLoop,
    ::testing::Values(
        // Dark wind sounding throughout: cross-faded at the seam.
        SeamCase{"ContinuousWind",
                 R"({"loop": true, "length": 2, "layers": [{"wave": "brown", "filters": [{"freq": 300}]},
                     {"wave": "saw", "freq": 97, "filters": [{"freq": 400}], "am": {"rate": 3.3}}]})"},
        // A long note starting just before the end rings on into the start.
        SeamCase{"NoteRingingPastTheEnd",
                 R"({"loop": true, "sequence": {"tempo": 120, "bars": 1,
                     "instruments": {"pad": {"layers": [{"wave": "triangle", "env": {"a": 0.01, "r": 0.8}}]}},
                     "tracks": [{"instrument": "pad", "notes": "R:3.5 A3:0.5"}]}})"},
        SeamCase{"ScatteredChirps",
                 R"({"loop": true, "length": 1.5, "layers": [{"wave": "sine", "freq": 900, "duration": 0.3,
                     "env": {"a": 0.05, "r": 0.1}, "scatter": {"count": 12, "pitch": 4}}]})"}));

// Holds only the JSON array of layers; the test wraps it in a recipe that is the same for each
// case.
struct CrossfadeCase {
    const char* name;
    const char* layers;
};
void PrintTo(const CrossfadeCase& c, std::ostream* os) { *os << c.name; }

class SynthLoopCrossfade : public ::testing::TestWithParam<CrossfadeCase> {};

// Where a loop's start is cross-faded with the sound rendered past its end, the level holds:
// a steady tone (the two sides alike) must not swell, a noise (the two sides unalike) must not
// dip, and a mix of both must do neither.
TEST_P(SynthLoopCrossfade, KeepsTheLevelAcrossTheFade) {
    const std::string recipe =
        std::string(R"({"loop": true, "length": 2, "crossfade": 0.5, "layers": )") + GetParam().layers + "}";
    const int rate = 8000;
    const std::vector<float> x = RenderText(recipe, rate);
    // Half a second in samples, matching the "crossfade" of 0.5 in the recipe above; the two must
    // change together.
    const std::size_t fade = rate / 2;
    ASSERT_EQ(x.size(), 2u * rate);
    // The fade against the same length of steady sound in the middle of the loop.
    const float level = Rms(x, rate - fade / 2, rate + fade / 2);
    // The reference window runs from sample 6000 to 10000, around the middle and clear of the
    // fade. The 0.5 dB limit tells the wrong fades apart: a linear fade of two unlike noises
    // averages 2/3 of the power, about -1.8 dB, while an equal-power fade of two alike tones
    // averages about 1.64 times, +2.1 dB.
    EXPECT_NEAR(20 * std::log10(Rms(x, 0, fade) / level), 0, 0.5);
}

// The tones fit the 2 s loop in whole cycles, 100 Hz in 200 and 55 Hz in 110, so the sound past
// the end is in phase with the start. A frequency that doesn't fit would no longer make the two
// sides alike.
INSTANTIATE_TEST_SUITE_P(
    Synth, SynthLoopCrossfade,
    ::testing::Values(CrossfadeCase{"SteadyTone", R"([{"wave": "saw", "freq": 100, "filters": [{"freq": 600}]}])"},
                      CrossfadeCase{"Noise", R"([{"wave": "noise", "filters": [{"freq": 600}]}])"},
                      CrossfadeCase{"ToneOverNoise", R"([{"wave": "saw", "freq": 55, "filters": [{"freq": 300}]},
                                                         {"wave": "noise", "gain": 0.3, "filters": [{"freq": 600}]}])"}));

TEST(Synth, LoopEchoWrapsRound) {
    // A single blip at the start: its echoes are heard in a loop's tail and before the blip.
    const char* recipe = R"({"loop": true, "length": 1, "echo": {"delay": 0.3, "feedback": 0.5, "mix": 0.5},
                             "layers": [{"wave": "sine", "freq": 500, "start": 0.8, "duration": 0.05}]})";
    const std::vector<float> x = RenderText(recipe, 8000);
    // Samples 800 to 1200 are 0.1 to 0.15 s, just the blip's length. The first echo is due at 0.8
    // + 0.3 = 1.1 s, which in a 1 s loop is 0.1 s; the blip itself is silent there.
    EXPECT_GT(Rms(x, 800, 1200), 0.01f) << "the echo at 0.1 s comes from the blip at 0.8 s";
}

// Two alike bars played as a loop: the seam must sound like the bar line between them, with no
// fade into the end, no cut echo and no release lost there.
TEST(Synth, LoopSeamSoundsLikeItsBarLines) {
    const char* recipe = R"({"loop": true, "echo": {"delay": 0.375, "feedback": 0.4, "mix": 0.4},
        "sequence": {"tempo": 120, "bars": 2,
                     "instruments": {"keys": {"layers": [{"wave": "saw", "env": {"d": 0.3, "s": 0.5, "r": 0.3}}],
                                              "gate": 0.9}},
                     "tracks": [{"instrument": "keys", "notes": "C4:1 E4:1 G4:1 C5:1", "repeat": 2}]}})";
    const int rate = 8000;
    const std::vector<float> x = RenderText(recipe, rate);
    // Four beats at 120 make a bar of 2 s, 16000 samples; each window is a quarter second, long
    // enough to average over many cycles of the notes.
    const std::size_t bar = 2 * rate, window = rate / 4, n = x.size();
    ASSERT_EQ(n, 2 * bar);
    auto dB = [](float a, float b) { return 20 * std::log10(a / b); };
    // The end of the second bar against the end of the first. A fade-out at the loop's end would
    // make it quieter by more than the 0.25 dB allowed, which is about 3 percent.
    EXPECT_NEAR(dB(Rms(x, n - window, n), Rms(x, bar - window, bar)), 0, 0.25) << "the loop's tail";
    // The start of the second bar holds the release and echoes of the C5 before it. The first bar
    // matches only if the loop's own tail is carried round to its start.
    EXPECT_NEAR(dB(Rms(x, 0, window), Rms(x, bar, bar + window)), 0, 0.25) << "the loop's head";
}
// A frequency of 0 can mark a refused name because no real note has it.
struct NoteCase {
    const char* name;
    double frequency;  // 0: not a note
};
void PrintTo(const NoteCase& c, std::ostream* os) { *os << c.name; }

class SynthNoteName : public ::testing::TestWithParam<NoteCase> {};

TEST_P(SynthNoteName, GivesItsFrequency) {
    std::optional<double> f = SynthNote::Frequency(GetParam().name);
    if (GetParam().frequency == 0) {
        EXPECT_FALSE(f);
    } else {
        // Stops the test before an empty optional is dereferenced.
        ASSERT_TRUE(f);
        EXPECT_NEAR(*f, GetParam().frequency, 0.01);
    }
}

// Equal temperament counted from A4 = 440 Hz: C4 is nine semitones lower, 440 * 2^(-9/12) =
// 261.63, and C#5 four higher, 554.37. The refused names have an unknown letter, lack the octave
// or the letter, or carry a character too many.
INSTANTIATE_TEST_SUITE_P(Synth, SynthNoteName,
                         ::testing::Values(NoteCase{"A4", 440}, NoteCase{"C4", 261.63}, NoteCase{"C#5", 554.37},
                                           NoteCase{"Bb3", 233.08}, NoteCase{"E2", 82.41}, NoteCase{"B7", 3951.07},
                                           NoteCase{"H4", 0}, NoteCase{"C", 0}, NoteCase{"4", 0}, NoteCase{"C4x", 0},
                                           NoteCase{"", 0}));

TEST(Synth, NoteLinesCarryBeatsChordsAndGains) {
    std::vector<SynthNote::Step> steps = SynthNote::ParseLine("C4:2 E4+G4 R:0.5 A4@0.3");
    // Four steps, not five: the notes joined by a plus sign form one chord. The assertion also
    // guards the indexing below.
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_EQ(steps[0].beats, 2);
    EXPECT_EQ(steps[1].beats, 2) << "a step without beats keeps the previous length";
    EXPECT_EQ(steps[1].frequencies.size(), 2u);
    // A rest is a step of its own that takes up beats but has no frequency.
    EXPECT_TRUE(steps[2].frequencies.empty());
    // The length carries over from the rest before it, so rests set the running length just as
    // notes do.
    EXPECT_EQ(steps[3].beats, 0.5);
    EXPECT_FLOAT_EQ(steps[3].gain, 0.3f);
}

// The type is the name as a recipe spells it; the frequencies are in Hz.
struct FilterCase {
    const char* type;
    double cutoff;
    double passed;   // a tone the filter lets through
    double stopped;  // a tone it holds back
};
void PrintTo(const FilterCase& c, std::ostream* os) { *os << c.type; }

class SynthFilterResponse : public ::testing::TestWithParam<FilterCase> {};

TEST_P(SynthFilterResponse, PassesOneSideAndHoldsBackTheOther) {
    const FilterCase& c = GetParam();
    SynthFilter::Type type;
    // Fills in type, which is uninitialized until then, so a name it doesn't know must end the
    // test here.
    ASSERT_TRUE(SynthFilter::TypeFromName(c.type, type));
    // Measures the gain at one frequency by sending a second of sine through the filter. Each call
    // builds a new filter, so no state rings over from the previous tone.
    auto gain = [&](double frequency) {
        SynthFilter f(type, 44100);
        f.Tune(c.cutoff, 2);
        double in = 0, out = 0;
        for (int i = 0; i < 44100; ++i) {
            const auto x = static_cast<float>(std::sin(2 * std::numbers::pi * frequency * i / 44100));
            const float y = f.Process(x);
            // Skips the first tenth of a second, where the filter is still settling and its output
            // isn't yet the steady response.
            if (i > 4410) {
                in += x * x;
                out += y * y;
            }
        }
        // The sums are energies, so the root of their ratio is the gain in amplitude.
        return std::sqrt(out / in);
    };
    // In decibels, the passed tone may lose about 3 and the stopped one must lose at least 20.
    EXPECT_GT(gain(c.passed), 0.7);
    EXPECT_LT(gain(c.stopped), 0.1);
}

// The stopped tone for lowpass1 lies at 50 times its cutoff, against 16 times for lowpass, so that
// row asks for a less steep slope.
INSTANTIATE_TEST_SUITE_P(Synth, SynthFilterResponse,
                         ::testing::Values(FilterCase{"lowpass", 500, 100, 8000},
                                           FilterCase{"highpass", 2000, 9000, 150},
                                           FilterCase{"bandpass", 1000, 1000, 8000},
                                           FilterCase{"lowpass1", 300, 30, 15000}));

// The error is the complete message, so rewording one in the parser means changing its row here.
struct BadRecipeCase {
    const char* name;
    const char* recipe;
    const char* error;
};
void PrintTo(const BadRecipeCase& c, std::ostream* os) { *os << c.name; }

class SynthBadRecipe : public ::testing::TestWithParam<BadRecipeCase> {};

TEST_P(SynthBadRecipe, IsRefusedWithAReason) {
    try {
        SynthRecipe::Parse(json::parse(GetParam().recipe));
        // Records the failure and returns from the test; it doesn't throw, so the handler below
        // can't swallow it.
        FAIL() << "accepted";
    } catch (const std::runtime_error& e) {
        // Only runtime errors are compared. A row whose text isn't valid JSON throws the JSON
        // library's own exception type, which passes this handler and fails the test.
        EXPECT_EQ(std::string(e.what()), GetParam().error);
    }
}

// Each row should break one rule only, or another check may answer first. CountsTooMany shows the
// care needed: 3 notes * 1000 track repeats * 1000 layer repeats make 3000000 sounds, yet 3000
// beats at tempo 1000 last 180 s, so the 600 second limit isn't what refuses it.
INSTANTIATE_TEST_SUITE_P(
    Synth, SynthBadRecipe,
    ::testing::Values(
        BadRecipeCase{"UnknownWave", R"({"layers": [{"wave": "kazoo", "duration": 1}]})", "unknown wave \"kazoo\""},
        BadRecipeCase{"Typo", R"({"layers": [{"frq": 440, "duration": 1}]})", "unknown field \"frq\" in a layer"},
        BadRecipeCase{"WrongType", R"({"layers": [{"freq": "high", "duration": 1}]})", "\"freq\" must be a number"},
        BadRecipeCase{"LoopWithoutLength", R"({"loop": true, "layers": [{}]})",
                      "a loop needs a \"length\" or a sequence with bars"},
        BadRecipeCase{"OpenLayerWithoutLength", R"({"layers": [{"wave": "sine"}]})",
                      "a layer without \"duration\" needs a clip \"length\""},
        BadRecipeCase{"BadNote",
                      R"({"sequence": {"tempo": 100, "instruments": {"i": {"layers": [{}]}},
                          "tracks": [{"instrument": "i", "notes": "C4 X9"}]}})",
                      "bad note \"X9\""},
        BadRecipeCase{"UnknownInstrument",
                      R"({"sequence": {"tempo": 100, "tracks": [{"instrument": "tuba", "notes": "C4"}]}})",
                      "unknown instrument \"tuba\""},
        BadRecipeCase{"Silent", R"({})", "the recipe makes no sound"},
        // Numbers that would have it render gigabytes or for hours are refused before any sample.
        BadRecipeCase{"HugeDuration", R"({"layers": [{"duration": 1e12}]})",
                      "a sound of the recipe lasts past 600 seconds"},
        BadRecipeCase{"HugeStart", R"({"layers": [{"start": 1e9, "duration": 1}]})",
                      "a sound of the recipe lasts past 600 seconds"},
        BadRecipeCase{"HugeCrossfade", R"({"loop": true, "length": 1, "crossfade": 1e12, "layers": [{}]})",
                      "a sound of the recipe lasts past 600 seconds"},
        BadRecipeCase{"HugeBars",
                      R"({"loop": true, "sequence": {"tempo": 100, "bars": 1e12, "instruments": {"i": {"layers":
                          [{"duration": 0.1}]}}, "tracks": [{"instrument": "i", "notes": "C4"}]}})",
                      "the recipe lasts more than 600 seconds"},
        BadRecipeCase{"HugeRepeatInterval",
                      R"({"layers": [{"duration": 1, "repeat": {"count": 5, "interval": 1e12}}]})",
                      "a sound of the recipe lasts past 600 seconds"},
        BadRecipeCase{"CountsTooMany",
                      R"({"length": 10, "sequence": {"tempo": 1000, "instruments": {"i": {"layers":
                          [{"duration": 0.01, "repeat": {"count": 1000, "interval": 0}}]}},
                          "tracks": [{"instrument": "i", "notes": "C4 C4 C4", "repeat": 1000}]}})",
                      "the recipe makes more than 200000 sounds"},
        BadRecipeCase{"HugeFrequency", R"({"layers": [{"freq": 1e300, "duration": 1}]})",
                      "frequencies must be at most 100000 Hz"},
        BadRecipeCase{"HugeFilterFrequency",
                      R"({"layers": [{"duration": 1, "filters": [{"type": "lowpass", "freq": 1e300}]}]})",
                      "filter frequencies must be at most 100000 Hz"},
        // Pitches out of reach and formants that cannot be tuned would fill the sound with NaN
        // samples.
        BadRecipeCase{"HugeBend", R"({"layers": [{"duration": 1, "bend": [[1, 1e300]]}]})",
                      "\"bend\" semitones must be from -120 to 120"},
        BadRecipeCase{"HugeVibratoDepth", R"({"layers": [{"duration": 1, "vibrato": [6, 1e30]}]})",
                      "\"vibrato\" semitones must be from -120 to 120"},
        BadRecipeCase{"HugeVibratoRate", R"({"layers": [{"duration": 1, "vibrato": [1e300, 0.3]}]})",
                      "\"vibrato\" rate must be from 0 to 100000 Hz"},
        BadRecipeCase{"ZeroFormantFrequency", R"({"layers": [{"duration": 1, "formants": [[0, 5, 1]]}]})",
                      "formant frequencies must be above 0 and at most 100000 Hz"},
        BadRecipeCase{"ZeroFormantQ", R"({"layers": [{"duration": 1, "formants": [[800, 0, 1]]}]})",
                      "a formant's q must be above 0"},
        BadRecipeCase{"HugeFormantGain", R"({"layers": [{"duration": 1, "formants": [[800, 5, 1e300]]}]})",
                      "a formant's gain must be from -1000 to 1000"}));

// ---- the cache ------------------------------------------------------------------------------

class SynthCacheTest : public ::testing::Test {
protected:
    // The old folder is saved before it is replaced. The process id keeps test processes running
    // side by side out of each other's files, and the removal clears what an earlier process with
    // the same id may have left.
    void SetUp() override {
        saved = GamePaths::CacheDir();
        dir = fs::temp_directory_path() / ("hamfall-sound-cache-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        GamePaths::SetCacheDir(dir.string());
        Log::SetEchoToStderr(false);
    }
    // The engine is pointed back at its old folder before the private one is deleted, so it never
    // holds a path that is gone.
    void TearDown() override {
        GamePaths::SetCacheDir(saved);
        fs::remove_all(dir);
        Log::SetEchoToStderr(true);
    }

    // Noise with a fixed seed: irregular samples that still come out the same in each rendering,
    // which the comparisons below need.
    const json recipe = json::parse(R"({"seed": 3, "layers": [{"wave": "noise", "duration": 0.05}]})");
    std::string saved;
    fs::path dir;
};

TEST_F(SynthCacheTest, ASecondLoadReadsTheFile) {
    // The first request finds an empty cache, so it renders the sound and writes the file that the
    // next lines look for.
    const AudioClip::Samples rendered = Synth::MakeClip("HISS", recipe)->Pcm();
    const std::string path = SynthCache::PathFor(Synth::CacheKey(recipe));
    ASSERT_TRUE(fs::exists(path));
    EXPECT_EQ(fs::path(path).parent_path(), dir / "sounds");

    // Other samples under the same key: a fresh clip must take them from the file.
    AudioClip::Samples marked(rendered.size(), 1234);
    // Constant samples can't come from rendering noise, so getting them back proves that the file
    // was read. They are as many as the recipe renders, because a load checks for the expected
    // count.
    ASSERT_TRUE(SynthCache::Store(Synth::CacheKey(recipe), marked));
    EXPECT_EQ(Synth::MakeClip("HISS", recipe)->Pcm(), marked);
}

// The damage is done to a valid cache file, given by its path.
struct DamageCase {
    const char* name;
    std::function<void(const std::string& path)> damage;
};
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

// Adds the parameter through WithParamInterface, as the fixture already derives from Test;
// TestWithParam would bring in that base a second time.
class SynthCacheDamage : public SynthCacheTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(SynthCacheDamage, IsRenderedAgainAndRewritten) {
    const AudioClip::Samples rendered = Synth::MakeClip("HISS", recipe)->Pcm();
    const std::string path = SynthCache::PathFor(Synth::CacheKey(recipe));
    GetParam().damage(path);
    // The caller must get the right samples whatever has become of the file.
    EXPECT_EQ(Synth::MakeClip("HISS", recipe)->Pcm(), rendered);
    // Reads the cache directly, without the synthesizer, which could hide a file still damaged by
    // rendering once more.
    EXPECT_EQ(SynthCache::Load(Synth::CacheKey(recipe), rendered.size()), rendered) << "the file was written anew";
}

// Each case defeats a different shortcut: the truncated and empty files have the wrong size, the
// missing one can't be opened, and the flipped byte leaves the size intact, so only a check of the
// content notices it.
INSTANTIATE_TEST_SUITE_P(
    Synth, SynthCacheDamage,
    ::testing::Values(DamageCase{"Truncated", [](const std::string& p) { fs::resize_file(p, fs::file_size(p) - 9); }},
                      DamageCase{"FlippedSample",
                                 [](const std::string& p) {
                                     // Opening for reading as well keeps the old content; with out
                                     // alone the stream would empty the file.
                                     std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
                                     f.seekp(100);
                                     f.put('\x55');
                                 }},
                      DamageCase{"Empty", [](const std::string& p) { std::ofstream(p, std::ios::trunc); }},
                      DamageCase{"Missing", [](const std::string& p) { fs::remove(p); }}));

TEST_F(SynthCacheTest, ARecipeChangeIsANewKey) {
    json louder = recipe;
    louder["level"] = 0.9;
    // A single added field must give another key, or an edited recipe would go on playing its old
    // sound.
    EXPECT_NE(Synth::CacheKey(recipe), Synth::CacheKey(louder));
    // The key depends on the recipe's values: writing it out and parsing it again must still find
    // the same file.
    EXPECT_EQ(Synth::CacheKey(recipe), Synth::CacheKey(json::parse(recipe.dump())));
}

// ---- banks and files -------------------------------------------------------------------------

TEST(SynthBank, PresetsAndSharedInstrumentsResolveIntoEachRecipe) {
    LogCapture log;
    Log::SetEchoToStderr(false);
    // Two good sounds and three faulty ones. A overrides a field of its preset, B reaches the
    // preset through a shared instrument, and the rest have an unknown preset, an id already taken
    // and no id at all.
    const json document = json::parse(R"({
      "presets": {"blip": {"wave": "square", "freq": 800, "duration": 0.1}},
      "instruments": {"bell": {"layers": [{"use": "blip", "freq": 0, "ratio": 2}]}},
      "sounds": [
        {"id": "A", "group": "SFX", "layers": [{"use": "blip", "duration": 0.2}]},
        {"id": "B", "group": "MUSIC", "loop": true,
         "sequence": {"tempo": 120, "bars": 1, "tracks": [{"instrument": "bell", "notes": "C5:4"}]}},
        {"id": "C", "group": "SFX", "layers": [{"use": "nothing"}]},
        {"id": "A", "group": "SFX", "layers": [{"duration": 1}]},
        {"group": "SFX"}
      ]})");
    std::vector<SynthBank::Entry> entries = SynthBank::FromJson(document, "test.json");
    // Turned on again before the first assertion, since a failing ASSERT leaves the test at once
    // and would keep later tests silent.
    Log::SetEchoToStderr(true);
    // A faulty sound is dropped alone; the others in the list still load.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].id, "A");
    // The layer's own duration wins over the preset's 0.1, and "use" is gone from the result.
    EXPECT_EQ(entries[0].recipe["layers"][0], json::parse(R"({"wave": "square", "freq": 800, "duration": 0.2})"));
    // The duration of 0.2 plus the default release of 0.02.
    EXPECT_NEAR(entries[0].clip->Length(), 0.22, 1e-9);
    EXPECT_EQ(entries[1].group, "MUSIC");
    // The shared instrument is copied into the sound's own recipe with its preset filled in, so
    // the recipe can be rendered without the document.
    EXPECT_EQ(entries[1].recipe["sequence"]["instruments"]["bell"]["layers"][0]["wave"], "square");
    EXPECT_NEAR(entries[1].clip->Length(), 2.0, 1e-9);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Sound C in test.json skipped: unknown preset \"nothing\""));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Sound A in test.json is there twice; the second is skipped"));
    // Sounds without an id are named by their place in the list, counted from one.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Sound number 5 in test.json has no id; skipped"));
}

TEST(SynthBank, AMissingOrBrokenFileGivesNoSounds) {
    const std::string path = ::testing::TempDir() + "/hamfall-broken-sounds.json";
    // The temporary stream closes at the end of this statement, so the cut-off JSON is on disk
    // before it is loaded.
    std::ofstream(path) << "{\"sounds\": [";
    LogCapture log;
    Log::SetEchoToStderr(false);
    // Both failures give an empty list and a logged error; an exception here would fail the test.
    EXPECT_TRUE(SynthBank::Load(path).empty());
    EXPECT_TRUE(SynthBank::Load(path + ".missing").empty());
    Log::SetEchoToStderr(true);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "The sound list " + path + " is not valid JSON"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Cannot read the sound list " + path + ".missing"));
    std::remove(path.c_str());
}

TEST(Synth, WavFilesCarryTheSamplesAfterAStandardHeader) {
    const std::string path = ::testing::TempDir() + "/hamfall-test.wav";
    std::string error;
    ASSERT_TRUE(WavWriter::Write(path, {0, 1000, -1000, 32767}, 44100, 1, error)) << error;
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses keep this from being read as a function declaration. Unsigned bytes
    // matter below, where a negative char would spoil the values joined from two bytes.
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A 44-byte header and four samples of two bytes each.
    ASSERT_EQ(bytes.size(), 44u + 8u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(bytes[22], 1);                                // one channel
    // WAV numbers are little-endian, low byte first: 44100 is 0xAC44, stored as 44 AC. The rate
    // takes four bytes, of which two are compared.
    EXPECT_EQ(bytes[24] | bytes[25] << 8, 44100 & 0xFFFF);  // rate, low half
    EXPECT_EQ(bytes[34], 16);                               // bits
    EXPECT_EQ(std::string(bytes.begin() + 36, bytes.begin() + 40), "data");
    // The size of the sample data in bytes, not in samples.
    EXPECT_EQ(bytes[40], 8);
    // Sample i starts at byte 44 + 2 * i, so 1000 is at 46 and 32767 at 50. The negative sample at
    // 48 is left out, as two unsigned bytes joined this way would read 64536.
    EXPECT_EQ(bytes[46] | bytes[47] << 8, 1000);
    EXPECT_EQ(bytes[50] | bytes[51] << 8, 32767);
    // A folder that doesn't exist must be reported by the return value.
    EXPECT_FALSE(WavWriter::Write("/nonexistent-folder/x.wav", {}, 44100, 1, error));
    std::remove(path.c_str());
}

}  // namespace
}  // namespace engine
