#pragma once

namespace engine {
class GameObject;
}

namespace hamfall {

/// The resource path of the big alert text: a "display" label, white with a dark outline, on the
/// root or a child of it (the display moves, turns and scales the root).
inline constexpr const char* kAlertLabelPath = "Alerts/Label";
/// The resource path of the achievement badge: the plate "alert_plate" (a sliced sprite on the
/// root) with the medal badge_on on a child "Medal" and the name on a child "Label".
inline constexpr const char* kAchievementBadgePath = "Alerts/AchievementBadge";
/// The widest the badge's plate grows, in world units; a longer name is drawn smaller.
inline constexpr float kAchievementBadgeMaxWidth = 1200;

/// Registers the alert label and the achievement badge. Registering again changes nothing.
void RegisterAlertTemplates();
/// Sizes the badge's plate to the text of its "Label" and sets the medal and the name on it.
void FitAchievementBadge(engine::GameObject& badge);

}  // namespace hamfall
