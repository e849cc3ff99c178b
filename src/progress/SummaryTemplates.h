#pragma once

#include <map>
#include <string>

namespace hamfall {

/// The resource paths of the day summaries.
inline constexpr const char* kNextDayPanelPath = "Panels/NextDayPanel";
inline constexpr const char* kGameOverPanelPath = "Panels/GameOverPanel";
/// The particle effect whose stars fall behind the running line.
inline constexpr const char* kSummaryStarsEffect = "SUMMARY_STARS";

/// The designer's captions of the summaries (the "NextDayPanel" and "GameOverPanel" objects of
/// the panel captions file), by object name.
struct SummaryCaptions {
    std::map<std::string, std::map<std::string, std::string>> panels;

    /// The caption of `object` on `panel`, else `fallback`.
    std::string Get(const std::string& panel, const std::string& object, const std::string& fallback) const;

    /// Reads the captions; a bad file or entry is logged and the built-in captions stay.
    static SummaryCaptions Parse(const std::string& text, const std::string& path);
    static SummaryCaptions Load(const std::string& path);
};

/// Registers the day summary ("NextDayPanel": a title, five counted lines "Line0" … "Line4"
/// each with its number "Value", the buttons "ButtonMenuNextDay", "ButtonRestartNextDay" and
/// "ButtonNext") and the lost-day panel ("GameOverPanel": the reason "Reason", the coin line's
/// "CoinValue", the buttons "ButtonMenuGameOver" and "ButtonRestartGameOver"), drawn with the
/// "ui" and "summary" art. Registering again changes nothing.
void RegisterSummaryTemplates();

}  // namespace hamfall
