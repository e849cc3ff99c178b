#pragma once

namespace hamfall {

/// The resource paths of the panels and pieces drawn here.
inline constexpr const char* kMainMenuHelpPanelPath = "Panels/MainMenuHelpPanel";
inline constexpr const char* kPracticeGunCtrlPath = "Panels/practice_gun_ctrl";
inline constexpr const char* kOptionsPanelPath = "Panels/OptionsPanel";
inline constexpr const char* kCreditsPanelPath = "Panels/CreditsPanel";
inline constexpr const char* kCreditsLinePath = "Panels/CreditsLine";
/// The pointing hand (the panel manager's `theHand`) and its hand sprite.
inline constexpr const char* kPointingHandPath = "Panels/PointingHand";
inline constexpr const char* kPointingHandSpritePath = "Panels/PointingHandSprite";

/// Registers the paged main-menu help, the daily help panels (one per id of
/// PrefKeys::helpPanels), the control-mode help after the gun practice, the options, the
/// credits (texts from content/help.json and content/credits.json, read when the first of them
/// is built) and the pointing hand, drawn with the "ui" art and the "help" illustrations.
/// Registering again changes nothing.
void RegisterHelpTemplates();

}  // namespace hamfall
