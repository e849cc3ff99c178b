/*
 * Turns note text into data: pitch names become frequencies, and whole note lines become lists of
 * steps. ParseLine cuts a token into gain, length and pitches, and passes each pitch to Frequency.
 * Frequency answers a bad name with nothing, which ParseLine turns into an exception quoting the
 * whole token.
 */
#include "engine/SynthNote.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

namespace engine {

namespace {

double ParseNumber(const std::string& text, const std::string& token) {
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // The empty check is needed because strtod leaves `end` on the terminator for "", which would
    // pass as a clean 0. The finite check refuses "inf" and "nan", which strtod accepts.
    if (text.empty() || *end != '\0' || !std::isfinite(v)) throw std::runtime_error("bad note \"" + token + "\"");
    return v;
}

}  // namespace

std::optional<double> SynthNote::Frequency(std::string_view name) {
    if (name.size() < 2) return std::nullopt;
    static constexpr int kSemitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    // Case is folded for the letter alone, so "bb3" reads as B flat: a note letter, then a flat
    // sign.
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G') return std::nullopt;
    int semitone = kSemitones[letter - 'A'];
    std::size_t i = 1;
    while (i < name.size() && (name[i] == '#' || name[i] == 'b')) semitone += name[i++] == '#' ? 1 : -1;
    if (i >= name.size()) return std::nullopt;
    bool negative = false;
    if (name[i] == '-') {
        negative = true;
        ++i;
    }
    if (i >= name.size()) return std::nullopt;
    int octave = 0;
    for (; i < name.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(name[i]))) return std::nullopt;
        octave = octave * 10 + (name[i] - '0');
        // Checked per digit, so a long run of digits cannot overflow the int.
        if (octave > 10) return std::nullopt;
    }
    if (negative) octave = -octave;
    // "C#5" gives (5 + 1) * 12 + 1 = 73, four semitones above A4 at 69, so about 554.37 Hz.
    const int midi = (octave + 1) * 12 + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

std::vector<SynthNote::Step> SynthNote::ParseLine(std::string_view line) {
    std::vector<Step> steps;
    std::istringstream in{std::string(line)};
    std::string token;
    double beats = 1;
    while (in >> token) {
        Step step;
        std::string pitches = token;
        if (std::size_t at = pitches.find('@'); at != std::string::npos) {
            step.gain = static_cast<float>(ParseNumber(pitches.substr(at + 1), token));
            pitches.resize(at);
        }
        if (std::size_t colon = pitches.find(':'); colon != std::string::npos) {
            beats = ParseNumber(pitches.substr(colon + 1), token);
            if (beats <= 0) throw std::runtime_error("bad note \"" + token + "\"");
            pitches.resize(colon);
        }
        step.beats = beats;
        if (pitches != "R" && pitches != "r") {
            std::size_t from = 0;
            // `<=` lets a trailing "+" or an empty pitch part yield an empty name, which is then
            // refused.
            while (from <= pitches.size()) {
                std::size_t plus = pitches.find('+', from);
                std::string name = pitches.substr(from, plus == std::string::npos ? std::string::npos : plus - from);
                std::optional<double> f = Frequency(name);
                if (!f) throw std::runtime_error("bad note \"" + token + "\"");
                step.frequencies.push_back(*f);
                if (plus == std::string::npos) break;
                from = plus + 1;
            }
        }
        steps.push_back(std::move(step));
    }
    return steps;
}

}  // namespace engine
