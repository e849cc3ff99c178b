#pragma once

namespace hamfall {

/// The tags the combat code finds objects by; every template and scene object that takes part
/// in a fight carries one of these exactly.
namespace tags {

inline constexpr const char* kBalloon = "balloon";
inline constexpr const char* kPig = "pig";
inline constexpr const char* kBossPig = "bosspig";
inline constexpr const char* kArrow = "arrow";
inline constexpr const char* kFly = "fly";
inline constexpr const char* kShield = "shield";
/// The small bodies that the strings of a formation are tied to.
inline constexpr const char* kJoin = "join";
inline constexpr const char* kObstacle = "obstacle";
inline constexpr const char* kTriggerArea = "triggerarea";
inline constexpr const char* kPlatform = "platform";
/// Effects parented to an enemy; they are detached, not destroyed, when it goes.
inline constexpr const char* kParticle = "particle";
/// A sound playing on an object (the gas leak of a hit balloon).
inline constexpr const char* kAudioClip = "audioclip";
inline constexpr const char* kTreasure = "treasure";
/// The root of every formation, pickup carrier and boss ship.
inline constexpr const char* kComplexRoot = "complexroot";
inline constexpr const char* kFinalBoss = "finalboss";
inline constexpr const char* kMightyHand = "mightyhand";
inline constexpr const char* kDemon = "demon";

}  // namespace tags

}  // namespace hamfall
