#pragma once

namespace hamfall {

/// Days are counted from 0: forty ordinary days (`dayCount` 0 to 39, shown as DAY 1 to DAY 40),
/// then the final battle.
constexpr int kLastOrdinaryDay = 39;
constexpr int kFinalDay = 40;
/// The length of a day, seconds, that the scenery runs by where there is no game manager
/// (galleries, the credits).
constexpr float kSceneryDayLength = 60;

}  // namespace hamfall
