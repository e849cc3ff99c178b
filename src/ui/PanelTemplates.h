#pragma once

namespace hamfall {

/// The resource paths of the panels drawn here.
inline constexpr const char* kConfirmPanelPath = "Panels/ConfirmPanel";
inline constexpr const char* kConfirmPanelGunPath = "Panels/ConfirmPanelGun";
inline constexpr const char* kConfirmPanelFluffyPath = "Panels/ConfirmPanelFluffy";
inline constexpr const char* kPausePanelPath = "Panels/PausePanel";
/// The practice's ready button (a "ReadyButton" carrying ButtonPracticeDone under its root).
inline constexpr const char* kPracticeDoneButtonPath = "PracticeDoneButton";
/// The captions of these panels, by panel and object name (under content/).
inline constexpr const char* kPanelCaptionsFile = "panel_captions.json";

/// Registers the question panels (the general one and the practice offers of the first and the
/// fourth day: small panels with a text "Label" and the buttons "ConfirmYes" and "ConfirmNo"),
/// the pause panel with its command buttons (each named after its class) and the practice's
/// ready button, drawn with the "ui" art. Registering again changes nothing, unless
/// `replaceExisting` puts these templates back over others registered under their paths
/// (stand-ins that a test swapped in).
void RegisterPanelTemplates(bool replaceExisting = false);

}  // namespace hamfall
