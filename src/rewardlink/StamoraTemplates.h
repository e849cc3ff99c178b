#pragma once

#include <string>
#include <string_view>

namespace hamfall {

/// The platform's texts on its screens, from content/stamora.json.
struct StamoraContent {
    std::string title, info, connectQuestion, thisDevice, thisDeviceText, scanQr, scanQrText, confirmDirect, openApp,
        getApp, confirmQr, qrCaption, copy, unreachable, linkedAs, history, historyTitle, earned, unlink, close, join,
        dropped, ok, claim, disconnected;

    /// The built-in texts, used where the file has none.
    static StamoraContent Defaults();
    /// The file's texts over the defaults; a value that is not a text is logged and keeps the default.
    static StamoraContent Parse(std::string_view text, const std::string& source);
    static StamoraContent Load(const std::string& path);
    /// The game's copy, read on first use.
    static const StamoraContent& Game();
    static constexpr const char* kFileName = "stamora.json";
};

/// The resource paths of the platform's panels.
inline constexpr const char* kStamoraPanelPath = "Panels/StamoraPanel";
inline constexpr const char* kStamoraErrorPopupPath = "Panels/StamoraErrorPanel";
inline constexpr const char* kStamoraDisconnectPanelPath = "Panels/StamoraDisconnectPanel";
inline constexpr const char* kStamoraRewardPopupPath = "Panels/StamoraRewardPanel";

/// Registers the link panel, the platform's pop-ups (the dropped link, the unlinked note, the
/// rewards outside the shop) and the arrow shop again with the platform's side panel, error view
/// and reward view filled in; the link manager's error pop-up is told its error. Call after the
/// shop's templates.
void RegisterStamoraTemplates();

}  // namespace hamfall
