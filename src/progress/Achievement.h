#pragma once

#include <string>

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
};

}  // namespace hamfall
