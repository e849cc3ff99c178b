/*
 * Reads an emitter's settings from a JSON object, one member at a time, through a table that maps
 * each member name to a small reader. FromJson looks up every key in that table and lets the
 * reader check the value and store it in a working copy. The readers share typed helpers such as
 * Number, Range and ReadColor, which receive the quoted member name so that their error text can
 * say where the problem is. A failure anywhere surfaces as an exception, which FromJson turns into
 * its error string, and the copy replaces the caller's settings only after every member has been
 * read.
 */
#include "engine/ParticleSettings.h"

#include "engine/ParticleRandom.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <map>
#include <stdexcept>

namespace engine {

// A fixed value takes no number from the generator, so changing a setting from 5 to [4, 6] also
// shifts the random values picked after it.
float FloatRange::Pick(ParticleRandom& random) const { return min == max ? min : random.Range(min, max); }

namespace {

using nlohmann::json;

// Each reader throws std::invalid_argument with a message naming what was wrong; FromJson
// turns that into its error text, so a bad file never throws past it.
[[noreturn]] void Fail(const std::string& what) { throw std::invalid_argument(what); }

// More particles than any effect could show: a typo that would stall the game emitting them.
constexpr double kMaxCount = 100000;
// Longer than any effect runs: a typo such as 1e9 would keep a system or its particles alive for
// the rest of the game.
constexpr double kMaxSeconds = 3600;

// The comparison is negated so that NaN, for which every comparison is false, is refused along
// with values that are too large.
float Number(const json& j, const std::string& what) {
    // A number past a float's range (1e39, 1e400) would be read as infinity.
    if (!j.is_number() || !(std::fabs(j.get<double>()) <= std::numeric_limits<float>::max()))
        Fail(what + " must be a number");
    return j.get<float>();
}

// A single number becomes a range with equal ends. A pair is kept in the order given, without
// sorting.
FloatRange Range(const json& j, const std::string& what) {
    if (j.is_number()) return FloatRange(Number(j, what));
    if (j.is_array() && j.size() == 2) return {Number(j[0], what), Number(j[1], what)};
    Fail(what + " must be a number or [min, max]");
}

// A time in seconds, from 0 to kMaxSeconds.
float Seconds(const json& j, const std::string& what) {
    const float v = Number(j, what);
    if (v < 0 || v > kMaxSeconds) Fail(what + " must be from 0 to 3600 seconds");
    return v;
}

// Both ends are tested against both limits because the pair may come in either order: [5000, 10]
// has its too-long time in min.
FloatRange SecondsRange(const json& j, const std::string& what) {
    const FloatRange r = Range(j, what);
    if (r.min < 0 || r.max < 0 || r.min > kMaxSeconds || r.max > kMaxSeconds)
        Fail(what + " must be from 0 to 3600 seconds");
    return r;
}

// The value of one hex digit in either case, or -1 for any other character.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A string of the wrong length, without the # or with a bad digit leaves its branch without
// returning, and so reaches the same Fail as a value of the wrong type.
Color ReadColor(const json& j, const std::string& what) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            // Alpha starts at 1 and keeps that value when the string has only six digits.
            float channels[4] = {1, 1, 1, 1};
            bool ok = true;
            // Steps over the # and then takes two characters per channel: "#ff8000" gives ff = 255
            // → 1, 80 = 128 → about 0.502 and 00 → 0. The length check above guarantees that s[i +
            // 1] exists.
            for (std::size_t i = 1, c = 0; i < s.size(); i += 2, ++c) {
                const int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
                if (hi < 0 || lo < 0) ok = false;
                // With a bad digit this computes a meaningless channel, but ok is already false
                // and the result is dropped.
                channels[c] = static_cast<float>(hi * 16 + lo) / 255.0f;
            }
            if (ok) return {channels[0], channels[1], channels[2], channels[3]};
        }
    } else if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        // Array components are used as they stand, not divided by 255, so full red is [1, 0, 0]
        // here and "#ff0000" as a string.
        return {Number(j[0], what), Number(j[1], what), Number(j[2], what), j.size() == 4 ? Number(j[3], what) : 1.0f};
    }
    Fail(what + " must be \"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a]");
}

bool Flag(const json& j, const std::string& what) {
    if (!j.is_boolean()) Fail(what + " must be true or false");
    return j.get<bool>();
}

std::string Text(const json& j, const std::string& what) {
    if (!j.is_string()) Fail(what + " must be a text");
    return j.get<std::string>();
}

// Reads keys of two or four numbers, and both kinds may appear in one list. An empty list is
// refused; a curve without keys comes from leaving the member out.
AnimationCurve Curve(const json& j, const std::string& what) {
    if (!j.is_array() || j.empty()) Fail(what + " must be a list of [time, value] keys");
    std::vector<Keyframe> keys;
    for (const json& k : j) {
        if (!k.is_array() || (k.size() != 2 && k.size() != 4))
            Fail(what + " keys are [time, value] or [time, value, in, out]");
        Keyframe key(Number(k[0], what), Number(k[1], what));
        if (k.size() == 4) {
            key.inTangent = Number(k[2], what);
            key.outTangent = Number(k[3], what);
        }
        keys.push_back(key);
    }
    AnimationCurve curve(std::move(keys));
    // Keys given without slopes pass smoothly through each other rather than easing at each.
    bool slopesGiven = false;
    // One key with slopes turns smoothing off for the whole curve, since SmoothTangents works on
    // the curve as a whole and could replace the slopes that were given.
    for (const json& k : j) slopesGiven = slopesGiven || k.size() == 4;
    if (!slopesGiven) curve.SmoothTangents();
    return curve;
}

// Each key pairs a time with a colour in any form ReadColor accepts, so hex strings and arrays can
// be mixed in one gradient.
Gradient ReadGradient(const json& j, const std::string& what) {
    if (!j.is_array() || j.empty()) Fail(what + " must be a list of [time, colour] keys");
    std::vector<GradientKey> keys;
    for (const json& k : j) {
        if (!k.is_array() || k.size() != 2) Fail(what + " keys are [time, colour]");
        keys.push_back({Number(k[0], what), ReadColor(k[1], what)});
    }
    return Gradient(std::move(keys));
}

std::vector<ParticleBurst> Bursts(const json& j, const std::string& what) {
    if (!j.is_array()) Fail(what + " must be a list of [time, count]");
    std::vector<ParticleBurst> out;
    for (const json& b : j) {
        // The size test must come before b[1] is touched, and the type test before it is converted
        // to an int.
        if (!b.is_array() || b.size() != 2 || !b[1].is_number_integer() || b[1].get<int>() < 0)
            Fail(what + " entries are [time, count] with a count of 0 or more");
        // Compared as a double because the int conversion can wrap: 4294967297 would come out as 1
        // and slip under the limit.
        if (b[1].get<double>() > kMaxCount) Fail(what + " counts must be at most 100000");
        out.push_back({Number(b[0], what), b[1].get<int>()});
    }
    return out;
}

// An empty list is accepted and leaves no colours to pick from. The result replaces the earlier
// list rather than adding to it.
std::vector<Color> Colors(const json& j, const std::string& what) {
    if (!j.is_array()) Fail(what + " must be a list of colours");
    std::vector<Color> out;
    for (const json& c : j) out.push_back(ReadColor(c, what));
    return out;
}

using Reader = std::function<void(const json&, ParticleSettings&, const std::string&)>;

// The table is built on the first call and shared by later ones. A new setting needs an entry
// here, or FromJson reports its name as unknown. Each reader gets the JSON value, the settings to
// write to and the quoted member name for messages.
const std::map<std::string, Reader>& Readers() {
    static const std::map<std::string, Reader> readers = {
        {"duration", [](const json& j, ParticleSettings& s, const std::string& w) { s.duration = Seconds(j, w); }},
        {"looping", [](const json& j, ParticleSettings& s, const std::string& w) { s.looping = Flag(j, w); }},
        {"startDelay", [](const json& j, ParticleSettings& s, const std::string& w) { s.startDelay = Seconds(j, w); }},
        {"rateOverTime",
         [](const json& j, ParticleSettings& s, const std::string& w) {
             s.rateOverTime = Number(j, w);
             // The value is already stored when this check fails, which does no harm because
             // FromJson then discards the copy it was stored in.
             if (s.rateOverTime > kMaxCount) Fail(w + " must be at most 100000 a second");
         }},
        {"bursts", [](const json& j, ParticleSettings& s, const std::string& w) { s.bursts = Bursts(j, w); }},
        {"maxParticles",
         [](const json& j, ParticleSettings& s, const std::string& w) {
             // Needs a JSON integer, so 50.0 is refused although it is whole. The limits are
             // tested as doubles before the value is narrowed to int.
             if (!j.is_number_integer() || j.get<double>() < 0) Fail(w + " must be a whole number of 0 or more");
             if (j.get<double>() > kMaxCount) Fail(w + " must be at most 100000");
             s.maxParticles = j.get<int>();
         }},
        {"shape",
         [](const json& j, ParticleSettings& s, const std::string& w) {
             const std::string name = Text(j, w);
             if (name == "point") {
                 s.shape = ParticleShape::Point;
             } else if (name == "circle" || name == "sphere") {
                 // "sphere" is a second name for the disc, as the simulation of shapes here has no
                 // separate sphere value.
                 s.shape = ParticleShape::Circle;
             } else if (name == "cone") {
                 s.shape = ParticleShape::Cone;
             } else {
                 Fail(w + " must be \"point\", \"circle\" or \"cone\"");
             }
         }},
        {"radius", [](const json& j, ParticleSettings& s, const std::string& w) { s.radius = Number(j, w); }},
        {"emitFromEdge", [](const json& j, ParticleSettings& s, const std::string& w) { s.emitFromEdge = Flag(j, w); }},
        {"coneAngle", [](const json& j, ParticleSettings& s, const std::string& w) { s.coneAngle = Number(j, w); }},
        {"coneSpread", [](const json& j, ParticleSettings& s, const std::string& w) { s.coneSpread = Number(j, w); }},
        {"lifetime", [](const json& j, ParticleSettings& s, const std::string& w) { s.lifetime = SecondsRange(j, w); }},
        {"startSpeed", [](const json& j, ParticleSettings& s, const std::string& w) { s.startSpeed = Range(j, w); }},
        {"startSize", [](const json& j, ParticleSettings& s, const std::string& w) { s.startSize = Range(j, w); }},
        {"startRotation",
         [](const json& j, ParticleSettings& s, const std::string& w) { s.startRotation = Range(j, w); }},
        {"angularVelocity",
         [](const json& j, ParticleSettings& s, const std::string& w) { s.angularVelocity = Range(j, w); }},
        {"startColors", [](const json& j, ParticleSettings& s, const std::string& w) { s.startColors = Colors(j, w); }},
        {"sizeOverLife", [](const json& j, ParticleSettings& s, const std::string& w) { s.sizeOverLife = Curve(j, w); }},
        {"colorOverLife",
         [](const json& j, ParticleSettings& s, const std::string& w) { s.colorOverLife = ReadGradient(j, w); }},
        {"gravity", [](const json& j, ParticleSettings& s, const std::string& w) { s.gravity = Number(j, w); }},
        {"drag", [](const json& j, ParticleSettings& s, const std::string& w) { s.drag = Number(j, w); }},
        {"alignToVelocity",
         [](const json& j, ParticleSettings& s, const std::string& w) { s.alignToVelocity = Flag(j, w); }},
        {"speedStretch", [](const json& j, ParticleSettings& s, const std::string& w) { s.speedStretch = Number(j, w); }},
        {"collection", [](const json& j, ParticleSettings& s, const std::string& w) { s.collection = Text(j, w); }},
        {"sprite", [](const json& j, ParticleSettings& s, const std::string& w) { s.sprite = Text(j, w); }},
        {"space",
         [](const json& j, ParticleSettings& s, const std::string& w) {
             const std::string name = Text(j, w);
             if (name == "world") {
                 s.space = ParticleSpace::World;
             } else if (name == "local") {
                 s.space = ParticleSpace::Local;
             } else {
                 Fail(w + " must be \"world\" or \"local\"");
             }
         }},
        {"useUnscaledTime",
         [](const json& j, ParticleSettings& s, const std::string& w) { s.useUnscaledTime = Flag(j, w); }},
        {"playOnAwake", [](const json& j, ParticleSettings& s, const std::string& w) { s.playOnAwake = Flag(j, w); }},
    };
    return readers;
}

}  // namespace

bool ParticleSettings::FromJson(const json& j, ParticleSettings& settings, std::string& error,
                                std::vector<std::string>* warnings) {
    // Checked before anything is read, because the loop below relies on named members.
    if (!j.is_object()) {
        error = "the settings must be an object";
        return false;
    }
    // Read into a copy, so a failure leaves the caller's settings as they were.
    ParticleSettings read = settings;
    try {
        // Only members present in the JSON are touched; the rest keep the values the caller passed
        // in, so settings can be layered by calling this repeatedly on the same object.
        for (const auto& [key, value] : j.items()) {
            auto reader = Readers().find(key);
            if (reader == Readers().end()) {
                // An unknown name is not an error: it is noted if the caller wants warnings and
                // skipped otherwise. Warnings noted before a later member fails stay in the list.
                if (warnings) warnings->push_back("unknown setting \"" + key + "\"");
                continue;
            }
            // The name is passed with its quotes, giving messages such as "radius" must be a
            // number.
            reader->second(value, read, "\"" + key + "\"");
        }
    } catch (const std::exception& e) {
        // Catching std::exception also covers what the JSON library throws itself. The first
        // failure ends the reading, so error describes one problem at a time.
        error = e.what();
        return false;
    }
    settings = std::move(read);
    return true;
}

}  // namespace engine
