#pragma once

#include "engine/Vector3.h"

#include <cstdint>
#include <vector>

namespace hamfall {

class Carelessness;

/// A person playing the game for the first time, as the autoplayer can play it: it looks at the
/// sky, picks the balloon it would pick, watches it for a moment and pulls from the gun towards
/// where it thinks the balloon will be. It knows nothing a player cannot see (no hit points still
/// to come, no exact speeds, no arrow speeds), and its hand is a person's: slow to react, a few
/// degrees off, pulls of varying length. Every slip is drawn from the autoplayer's own seeded
/// source, so a seed plays the same newcomer every time.
class Newcomer {
public:
    // A person needs about a quarter to a third of a second to react to a new target (simple
    // visual reaction on a touch screen), and watching it that long is also how it judges where
    // the target is going.
    float reactionMin = 0.25f;
    float reactionMax = 0.35f;
    // A thumb's pull on a small screen is a few degrees off the line it meant, and a far target
    // is harder to line up: the error grows with the distance (degrees at most, spread around
    // zero, most often about a third of that).
    float aimErrorDegrees = 5;
    float aimErrorPerThousand = 4;
    // It leads a moving balloon by feel, from the motion it watched: from not at all to most of
    // the way, never the exact intercept (it does not know how fast an arrow flies; it guesses
    // this).
    float leadSenseMin = 0;
    float leadSenseMax = 0.7f;
    float feltArrowSpeed = 2500;
    // The gun turns all the way only for a pull of 250 or more (a shorter one turns it part of the
    // way from where it was); a newcomer does not know that and pulls a length that varies from
    // shot to shot, most often a little short.
    float pullMin = 160;
    float pullMax = 280;
    // A drag by a hand takes about a third of a second (the pause before each of its three steps,
    // in seconds), and the balloon moves on meanwhile.
    float pullStepPause = 7.0f / 60;
    // After a shot it watches the arrow for a moment before the next one.
    float pauseMin = 0.4f;
    float pauseMax = 0.9f;

    /// A balloon as the newcomer sees it: where it is and what it lifts.
    struct Seen {
        std::uint64_t id = 0;
        engine::Vector3 position;
        bool treasure = false;  // lifts a pig holding a treasure
        bool boss = false;      // a boss ship's balloon or its board
        bool pickup = false;    // carries a pickup
    };
    /// The one it would shoot at from `gun`, -1 for none: a boss first, then the treasure highest
    /// up (the nearest to getting away, as a person sees it), then a pickup, then the highest of
    /// the rest; it keeps to the one it watches (`watched`) while that is still worth it.
    static int Choose(const std::vector<Seen>& seen, std::uint64_t watched);
    /// Where it sends the arrow from `gun` at a balloon seen at `position` moving at `motion` (as
    /// it judged it by watching), with its own lead and aim error.
    engine::Vector3 AimPoint(engine::Vector3 gun, engine::Vector3 position, engine::Vector3 motion,
                             Carelessness& slips) const;
    float Reaction(Carelessness& slips) const;
    float PullLength(Carelessness& slips) const;
    float Pause(Carelessness& slips) const;

    /// What it watches now: the balloon, where and when it first saw it (real and game time).
    struct Watch {
        std::uint64_t id = 0;
        engine::Vector3 firstSeen;
        float firstSeenAt = 0;  // game time, for the motion
        float readyAt = 0;      // real time its reaction is over
    };
    Watch watch;
};

}  // namespace hamfall
