#pragma once

namespace hamfall {

/// Registers the scene "_daycycle": day 1's world behind the day-start wipe, to look at the wipe
/// closing and opening (headless screenshots at chosen frames).
void RegisterDayCycleGallery();

}  // namespace hamfall
