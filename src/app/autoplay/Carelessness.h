#pragma once

#include <random>

namespace hamfall {

/// How carelessly the autoplayer plays, and its own source of slips: `skill` 1 plays well,
/// towards 0 ever more carelessly. The source is its own so that the day's script draws the same
/// numbers from the game's source as for a good player; every part of the autoplayer draws from
/// this one, in the order it decides.
class Carelessness {
public:
    float skill = 1;

    /// A number from 0 to 1 for the careless player's slips.
    float Chance();
    /// Whether a slip of weight `w` (scaled by the carelessness) happens now; never for skill 1.
    bool Slips(float w);

private:
    std::mt19937 slips;
    bool slipsSeeded = false;
};

}  // namespace hamfall
