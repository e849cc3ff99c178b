#pragma once

namespace hamfall {

/// The resource paths of the panels drawn here.
inline constexpr const char* kConfirmPanelPath = "Panels/ConfirmPanel";
inline constexpr const char* kConfirmPanelGunPath = "Panels/ConfirmPanelGun";
inline constexpr const char* kConfirmPanelFluffyPath = "Panels/ConfirmPanelFluffy";
inline constexpr const char* kPausePanelPath = "Panels/PausePanel";

/// Registers the question panels (the general one and the practice offers of the first and the
/// fourth day: small panels with a text "Label" and the buttons "ConfirmYes" and "ConfirmNo") and
/// the pause panel's frame, drawn with the "ui" art. Registering again changes nothing.
void RegisterPanelTemplates();

}  // namespace hamfall
