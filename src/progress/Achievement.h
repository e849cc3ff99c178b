#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace hamfall {

/// One named goal with a target and a progress kept in the preference store under its id.
/// Levels chain through `nextLevel`: progress given to one level is given to the next as well.
struct Achievement {
    std::string id;
    std::string name;
    std::string description;
    float targetProgress = 1;
    /// Id of the next level, or empty.
    std::string nextLevel;
    float currentProgress = 0;
    bool reached = false;

    float GetCurrentProgress() const { return currentProgress; }
    /// min(100, progress ÷ target × 100).
    float GetCurrentProgressInPercent() const;
    bool IsReached() const { return reached; }

    /// Adds `amount` while below the target, stores it and reaches (badge) when the target is
    /// met. Answers whether a next level exists, also when nothing was added.
    bool AddToProgress(float amount);
    /// Raises the progress to `amount` when that is higher, stores it and reaches as above.
    /// Answers whether a next level exists.
    bool SetToValue(float amount);
    /// Back to 0 and not reached, stored.
    void Reset();
    /// Sets the progress without storing; reached when it meets the target.
    void SetProgress(float progress);
    /// Back to 0 and not reached, not stored.
    void ResetProgress();

private:
    /// Reached once the target is met: the badge shows and a log line tells.
    void ReachIfMet(bool clamp);
    void Store() const;
};

/// The achievements the game ships, from content/achievements.json, in display order.
struct AchievementList {
    std::vector<Achievement> achievements;

    /// The achievements of a document; an entry that is unusable is logged and left out, a
    /// document that is not a list of achievements is logged and gives none.
    static AchievementList Parse(std::string_view text, const std::string& source);
    /// The achievements of a file; a missing or unreadable one is logged and gives none.
    static AchievementList Load(const std::string& path);
    /// The list a new manager takes (read from the game's content on first use).
    static const AchievementList& Current();
    /// Replaces the list in use (tests, content reloads).
    static void SetCurrent(AchievementList list);
};

}  // namespace hamfall
