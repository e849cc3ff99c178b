#pragma once

#include "ui/MenuButtonBase.h"

#include <string>

namespace hamfall {

class GameManager;

/// The second menu level's continue button: unavailable, with its disabled image, when there is nothing to continue
/// (before the first day was played, after a lost game, after the last day).
class MenuButtonContinue : public MenuButtonBase {
public:
    /// The image of the unavailable button (a setting).
    std::string imageDisabled;
    /// Its id, -1 for an empty name.
    int disabledId = -1;

    /// Stolen treasures up to this leave a game to continue (the eighth ends it).
    static constexpr int kLastTreasure = 7;
    /// The last day there is to continue (0-based; 40 is the final battle).
    static constexpr int kLastDay = 40;

    /// Whether the saved game can be continued: a day was played, the game was not lost and
    /// the final battle not yet won.
    static bool CanContinue(const GameManager* gm);

    void Awake() override;
    void Start() override;
    void ReportFields(engine::Fields& f) const override;

    /// Continues the saved game (`ContinueGame`); menu only.
    void OnButtonPress() override;
};

}  // namespace hamfall
