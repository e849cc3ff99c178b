/*
 * Turns the JSON of a sound recipe into clip settings and a flat list of timed events, without
 * rendering a sample. Parse reads the settings, has ParseSequence lay out the notes, then lays out
 * the free-standing layers, and last works out the length of a one-shot clip that gave none. Both
 * paths end in AddEvents, which expands a layer's repeats and enforces the limits on count and
 * time. Events hold plain pointers to layers owned by the recipe, so they are valid only while it
 * lives. The event seeds all derive from the recipe's one seed, so the same JSON gives the same
 * events.
 */
#include "engine/SynthRecipe.h"

#include "engine/SynthJson.h"
#include "engine/SynthNote.h"
#include "engine/SynthRandom.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

using nlohmann::json;

// A recipe is rendered whole into memory: beyond these it would take gigabytes or minutes,
// which no sound of the game needs.
constexpr double kMaxSeconds = 600;
// The exception text in AddEvents spells this number out, so the two have to change together.
constexpr std::size_t kMaxEvents = 200000;

// Derives a child seed from a parent and an index. Only `a` is multiplied, so swapping the
// arguments gives another seed; the unsigned product may wrap, which is well defined.
std::uint64_t Mix(std::uint64_t a, std::uint64_t b) { return SynthRandom(a * 0x100000001B3ull ^ b).Next(); }

// A text or a list of texts, joined: long note lines read better split into bars.
std::string JoinedText(const json& v, const char* what) {
    if (v.is_string()) return v.get<std::string>();
    if (!v.is_array()) throw std::runtime_error(std::string("\"") + what + "\" must be a text or a list of texts");
    std::string all;
    for (const json& part : v) {
        if (!part.is_string()) throw std::runtime_error(std::string("\"") + what + "\" must hold texts");
        all += part.get<std::string>();
        // The space keeps the last token of one part apart from the first of the next: ["C4:1",
        // "E4:1"] becomes "C4:1 E4:1 ". The pattern reader skips spaces, so it is harmless there.
        all += ' ';
    }
    return all;
}

// Lives only while ParseSequence runs. The layers belong to the recipe, which holds each through a
// unique_ptr, so these pointers survive the growth of its list. `gate` is the share of a note's
// written length that is held.
struct Instrument {
    std::vector<const SynthLayer*> layers;
    double gate = 0.9;
    float gain = 1;
    double transpose = 0;
};

}  // namespace

// `event` is a template taken by value: the caller fills in start, gate, frequency, pitch and
// gain, while layer, release and seed are set here.
void SynthRecipe::AddEvents(const SynthLayer& layer, SynthEvent event, std::uint64_t seed) {
    event.layer = &layer;
    event.release = layer.envelope.release;
    // Tested for the whole set of repeats before the first is added, so a huge count fails without
    // filling memory.
    if (events.size() + static_cast<std::size_t>(layer.repeat.count) > kMaxEvents)
        throw std::runtime_error("the recipe makes more than 200000 sounds");
    for (int r = 0; r < layer.repeat.count; ++r) {
        SynthEvent e = event;
        // Each repeat is worked out from the template and not from the one before. With an
        // interval of 0.25 and a repeat gain of 0.5, the third (r = 2) starts 0.5 s later at a
        // quarter of the gain.
        e.start += r * layer.repeat.interval;
        e.gain *= std::pow(layer.repeat.gain, static_cast<float>(r));
        e.pitch += r * layer.repeat.pitch;
        e.seed = Mix(seed, static_cast<std::uint64_t>(r) + 1);
        // Written as a negated "<=" so that a NaN time is refused too; a plain ">" would let it
        // through.
        if (!(e.start + e.Length() <= kMaxSeconds))
            throw std::runtime_error("a sound of the recipe lasts past 600 seconds");
        events.push_back(e);
    }
}

std::shared_ptr<const SynthRecipe> SynthRecipe::Parse(const json& j) {
    SynthJson::CheckObject(
        j, "a recipe",
        {"id", "group", "comment", "length", "loop", "level", "seed", "crossfade", "echo", "layers", "sequence"});
    auto recipe = std::make_shared<SynthRecipe>();
    SynthRecipe& r = *recipe;
    const double explicitLength = SynthJson::Number(j, "length", 0);
    if (explicitLength < 0 || explicitLength > 600) throw std::runtime_error("\"length\" must be 0 to 600 seconds");
    r.loop = SynthJson::Flag(j, "loop", false);
    r.level = static_cast<float>(std::clamp(SynthJson::Number(j, "level", 0.8), 0.0, 1.0));
    r.crossfade = std::max(0.0, SynthJson::Number(j, "crossfade", 0.5));
    const auto seed = static_cast<std::uint64_t>(SynthJson::Count(j, "seed", 1, 0, 1LL << 52));
    if (auto it = j.find("echo"); it != j.end()) {
        SynthJson::CheckObject(*it, "\"echo\"", {"delay", "feedback", "mix", "damp"});
        r.echo.delay = std::clamp(SynthJson::Number(*it, "delay"), 0.0, 2.0);
        r.echo.feedback = std::clamp(SynthJson::Number(*it, "feedback", 0.3), 0.0, 0.95);
        r.echo.mix = std::clamp(SynthJson::Number(*it, "mix", 0.3), 0.0, 1.0);
        r.echo.damp = std::max(100.0, SynthJson::Number(*it, "damp", 4000));
    }

    // Read ahead of the layers because a loop without a "length" takes its length from here.
    double sequenceLength = 0;
    if (auto it = j.find("sequence"); it != j.end()) r.ParseSequence(*it, Mix(seed, 0xC0FFEE), sequenceLength);

    // The clip's length decides where whole-clip layers and scatters end, so it comes first.
    double length = explicitLength;
    // Only a loop takes the bare sequence length. A one-shot clip stays at 0 here and is measured
    // from its events further down, so sounds that outlast the last beat are not cut.
    if (length <= 0 && r.loop) length = sequenceLength;
    if (r.loop && length <= 0) throw std::runtime_error("a loop needs a \"length\" or a sequence with bars");

    std::vector<const SynthLayer*> open;  // layers without a duration, in a clip of unknown length
    if (auto it = j.find("layers"); it != j.end()) {
        if (!it->is_array()) throw std::runtime_error("\"layers\" must be a list");
        std::uint64_t index = 0;
        for (const json& lj : *it) {
            ++index;
            r.layers.push_back(std::make_unique<SynthLayer>(SynthLayer::Parse(lj)));
            const SynthLayer& layer = *r.layers.back();
            // `index` is the layer's place in the list, so inserting or moving a layer changes the
            // seeds of those after it.
            const std::uint64_t layerSeed = Mix(seed, index);
            SynthEvent e;
            e.frequency = layer.frequency > 0 ? layer.frequency : 440.0 * layer.ratio;
            if (layer.scatter.count > 0) {
                // A negative "to" stands for the end of the clip. In a one-shot clip without
                // "length" that end is still 0 here, which the next test refuses.
                const double to = layer.scatter.to >= 0 ? layer.scatter.to : length;
                if (to <= 0) throw std::runtime_error("a scatter needs \"to\" or a clip \"length\"");
                if (layer.duration <= 0) throw std::runtime_error("a scattered layer needs a \"duration\"");
                SynthRandom rng(layerSeed);
                for (int k = 0; k < layer.scatter.count; ++k) {
                    SynthEvent s = e;
                    // The draws come from one generator in a fixed order: start, gate, pitch,
                    // gain. Reordering them or adding one changes how existing recipes sound. With
                    // a duration of 0.2 and a stretch of 0.5, the gate falls between 0.1 and 0.3
                    // s.
                    s.start = rng.Range(layer.scatter.from, to) + layer.start;
                    s.gate = layer.duration * (1 + layer.scatter.stretch * rng.Bipolar());
                    s.pitch = layer.scatter.pitch * rng.Bipolar();
                    s.gain = static_cast<float>(rng.Range(layer.scatter.gainLow, layer.scatter.gainHigh));
                    r.AddEvents(layer, s, Mix(layerSeed, static_cast<std::uint64_t>(k) + 7));
                }
                continue;
            }
            e.start = layer.start;
            if (layer.duration > 0) {
                e.gate = layer.duration;
            } else if (r.loop) {
                // Sounds through the whole loop and is cross-faded at the seam.
                e.start = 0;
                // The extra time gives the seam material to fade with: a loop of 8 s with a
                // crossfade of 0.5 holds the layer for 8.5 s. The layer's own start is ignored.
                e.gate = length + r.crossfade;
                e.continuous = true;
            } else if (length > 0) {
                e.gate = std::max(0.0, length - layer.start);
            } else {
                // The end is not known until every other event is laid out, so this layer waits
                // for the second pass below.
                open.push_back(&layer);
                continue;
            }
            r.AddEvents(layer, e, layerSeed);
        }
    }

    // Reached only by one-shot clips, as a loop without a length has already thrown. The clip
    // lasts until the latest event or the sequence ends, whichever is later, plus the echo's tail.
    if (length <= 0) {
        for (const SynthEvent& e : r.events) length = std::max(length, e.start + e.Length());
        length = std::max(length, sequenceLength);
        if (r.echo.delay > 0 && r.echo.feedback > 0) {
            // Until the echo has died away to 1 %.
            const double repeats = std::ceil(std::log(0.01) / std::log(std::max(r.echo.feedback, 0.05)));
            length += std::min(3.0, r.echo.delay * repeats);
        }
        if (!open.empty() && length <= 0)
            throw std::runtime_error("a layer without \"duration\" needs a clip \"length\"");
        for (const SynthLayer* layer : open) {
            SynthEvent e;
            e.layer = layer;
            e.frequency = layer->frequency > 0 ? layer->frequency : 440.0 * layer->ratio;
            e.start = layer->start;
            // The release is taken off the gate so the fade fits inside the clip: 3 s long, start
            // 0.5 and release 0.4 leave a gate of 2.1 s. A start too near the end gives 0, not a
            // negative gate.
            e.gate = std::max(0.0, length - layer->start - layer->envelope.release);
            // The seed depends on how many events exist already, so adding a note or a repeat
            // elsewhere also changes this layer's seed.
            r.AddEvents(*layer, e, Mix(seed, 0x0DE5 + r.events.size()));
        }
    }
    if (length <= 0) throw std::runtime_error("the recipe makes no sound");
    // An explicit length was checked at the top; this catches a computed one. 1000 bars of 4 beats
    // at tempo 120 make 2000 s, however few notes they hold.
    if (length > kMaxSeconds) throw std::runtime_error("the recipe lasts more than 600 seconds");
    r.length = length;
    return recipe;
}

// Appends to the recipe's layers and events, and returns the musical length in seconds through
// `sequenceLength`. Instruments are read before tracks because tracks look them up by name.
void SynthRecipe::ParseSequence(const json& s, std::uint64_t seed, double& sequenceLength) {
    SynthJson::CheckObject(s, "\"sequence\"", {"tempo", "beatsPerBar", "bars", "instruments", "tracks", "comment"});
    const double tempo = SynthJson::Number(s, "tempo");
    if (tempo < 10 || tempo > 1000) throw std::runtime_error("\"tempo\" must be 10 to 1000 beats a minute");
    // Seconds in one beat: tempo 120 gives 0.5. Positions stay in beats until an event is made.
    const double beat = 60.0 / tempo;
    const double beatsPerBar = SynthJson::Number(s, "beatsPerBar", 4);
    const double bars = SynthJson::Number(s, "bars", 0);

    std::map<std::string, Instrument> instruments;
    if (auto it = s.find("instruments"); it != s.end()) {
        if (!it->is_object()) throw std::runtime_error("\"instruments\" must be an object");
        for (auto in = it->begin(); in != it->end(); ++in) {
            SynthJson::CheckObject(*in, "instrument \"" + in.key() + "\"",
                                   {"layers", "gate", "gain", "transpose", "comment"});
            Instrument inst;
            inst.gate = SynthJson::Number(*in, "gate", 0.9);
            inst.gain = static_cast<float>(SynthJson::Number(*in, "gain", 1));
            inst.transpose = SynthJson::Number(*in, "transpose", 0);
            auto ls = in->find("layers");
            if (ls == in->end() || !ls->is_array() || ls->empty())
                throw std::runtime_error("instrument \"" + in.key() + "\" needs layers");
            for (const json& lj : *ls) {
                layers.push_back(std::make_unique<SynthLayer>(SynthLayer::Parse(lj)));
                inst.layers.push_back(layers.back().get());
            }
            instruments[in.key()] = std::move(inst);
        }
    }

    auto tracks = s.find("tracks");
    if (tracks == s.end() || !tracks->is_array()) throw std::runtime_error("a sequence needs \"tracks\"");
    double endBeat = 0;
    std::uint64_t trackIndex = 0;
    for (const json& t : *tracks) {
        ++trackIndex;
        SynthJson::CheckObject(
            t, "a track",
            {"instrument", "notes", "pattern", "step", "note", "gain", "transpose", "repeat", "at", "comment"});
        const std::string name = SynthJson::Text(t, "instrument", "");
        auto found = instruments.find(name);
        if (found == instruments.end()) throw std::runtime_error("unknown instrument \"" + name + "\"");
        const Instrument& inst = found->second;
        // Track and instrument gains multiply, while their transpositions add.
        const float gain = static_cast<float>(SynthJson::Number(t, "gain", 1)) * inst.gain;
        const double transpose = SynthJson::Number(t, "transpose", 0) + inst.transpose;
        const int repeat = static_cast<int>(SynthJson::Count(t, "repeat", 1, 1, 1000));
        const double at = SynthJson::Number(t, "at", 0);

        std::vector<SynthNote::Step> steps;
        // "notes" wins when a track has both; its "pattern" is then not read.
        if (t.contains("notes")) {
            steps = SynthNote::ParseLine(JoinedText(t["notes"], "notes"));
        } else if (t.contains("pattern")) {
            const double step = SynthJson::Number(t, "step", 0.25);
            if (step <= 0) throw std::runtime_error("\"step\" must be above 0");
            const std::string pitch = SynthJson::Text(t, "note", "A4");
            std::optional<double> f = SynthNote::Frequency(pitch);
            if (!f) throw std::runtime_error("bad note \"" + pitch + "\"");
            // Each mark takes one step, rests included, while spaces and bars take no time. "X.x."
            // with a step of 0.25 fills one beat, with hits at 0 and 0.5.
            for (char c : JoinedText(t["pattern"], "pattern")) {
                if (c == ' ' || c == '|') continue;
                SynthNote::Step st;
                st.beats = step;
                if (c == 'X')
                    st.gain = 1.0f;
                else if (c == 'x')
                    st.gain = 0.7f;
                else if (c == 'o')
                    st.gain = 0.4f;
                else if (c != '.' && c != '-')
                    throw std::runtime_error(std::string("bad pattern mark '") + c + "'");
                if (c != '.' && c != '-') st.frequencies.push_back(*f);
                steps.push_back(st);
            }
        } else {
            throw std::runtime_error("a track needs \"notes\" or a \"pattern\"");
        }

        // Counted in beats and not reset between repeats, so each pass begins where the last one
        // ended.
        double pos = at;
        std::uint64_t noteIndex = 0;
        for (int rep = 0; rep < repeat; ++rep) {
            for (const SynthNote::Step& st : steps) {
                for (double f : st.frequencies) {
                    std::uint64_t layerIndex = 0;
                    for (const SynthLayer* layer : inst.layers) {
                        SynthEvent e;
                        e.start = pos * beat + layer->start;
                        // A layer's own duration overrides the written note length. Otherwise one
                        // beat at tempo 120 with a gate of 0.9 is held for 0.45 s.
                        e.gate = layer->duration > 0 ? layer->duration : st.beats * beat * inst.gate;
                        e.frequency = f;
                        // A layer with a fixed frequency is left out of transposition.
                        e.pitch = layer->frequency > 0 ? 0 : transpose;
                        e.gain = gain * st.gain;
                        // `noteIndex` advances for each layer sounded and runs on through the
                        // repeats, so no two calls within a track mix in the same number.
                        AddEvents(*layer, e, Mix(Mix(seed, trackIndex), (++noteIndex << 8) + ++layerIndex));
                    }
                }
                pos += st.beats;
            }
        }
        endBeat = std::max(endBeat, pos);
    }
    // "bars" sets the length outright: 4 bars of 4 beats at tempo 120 last 8 s, and notes beyond
    // that stay in the list. Without it the furthest track end counts, trailing rests included.
    sequenceLength = (bars > 0 ? bars * beatsPerBar : endBeat) * beat;
}

}  // namespace engine
