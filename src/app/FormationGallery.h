#pragma once

namespace hamfall {

/// Registers the scene "_formations": the nine kinds of formation side by side, rising on a
/// plain sky under a spawner that lets balloons climb (for looking at the formations while
/// tuning them). HAMFALL_FORMATION_VARIANT picks plain (0, the default), tough (1) or swift (2);
/// with HAMFALL_FORMATION_POP set, each formation loses its first balloon after two seconds.
void RegisterFormationGallery();

}  // namespace hamfall
