#pragma once

namespace hamfall {

/// The resource paths of the achievements list and of one of its rows.
inline constexpr const char* kAchievementsPanelPath = "Panels/AchievementsPanel";
inline constexpr const char* kAchievementItemPath = "Panels/AchievementItem";

/// Registers the achievements panel (a frame, a title band in front of the list's top edge,
/// the list holder and the close button "ButtonHideAchievements") and its row (background,
/// "Badge" and "Label"), drawn with the "achievements" art; the title comes from
/// content/panel_captions.json. Registering again changes nothing.
void RegisterAchievementsTemplates();

}  // namespace hamfall
