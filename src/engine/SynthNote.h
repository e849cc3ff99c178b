#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Notes written by name: "A4" is 440 Hz, "C#5", "Eb3"; "R" is a rest.
class SynthNote {
public:
    /// One step of a note line: the pitches sounding together (none for a rest), the length in
    /// beats and a gain.
    struct Step {
        std::vector<double> frequencies;
        double beats = 1;
        float gain = 1;
    };

    /// The frequency of a note name, nothing when it is not one.
    static std::optional<double> Frequency(std::string_view name);
    /// Parses "C4:1 E4+G4:0.5@0.7 R:2 ...": pitches joined by "+", beats after ":" (default:
    /// the previous step's), gain after "@". Throws std::runtime_error naming a bad token.
    static std::vector<Step> ParseLine(std::string_view line);
};

}  // namespace engine
