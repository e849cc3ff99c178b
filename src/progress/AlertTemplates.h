#pragma once

namespace hamfall {

/// The resource path of the big alert text: a "display" label, white with a dark outline, on the
/// root or a child of it (the display moves, turns and scales the root).
inline constexpr const char* kAlertLabelPath = "Alerts/Label";
/// The resource path of the achievement badge: the "ui" sprite badge_on with a child "Label".
inline constexpr const char* kAchievementBadgePath = "Alerts/AchievementBadge";

/// Registers the alert label and the achievement badge. Registering again changes nothing.
void RegisterAlertTemplates();

}  // namespace hamfall
