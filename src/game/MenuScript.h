#pragma once

#include "engine/Component.h"

namespace hamfall {

/// The main menu's logic on the scene object "MenuScript": its music, and the three ways into a
/// day that the menu buttons call (they act only while the game state is MENU).
class MenuScript : public engine::Component {
public:
    /// Plays the menu music, drops arrows held back from the last day, wipes the black mask
    /// away and enters MENU.
    void Start() override;

    /// Continues the saved game in the in-game scene.
    void ContinueGame();
    /// A new game that keeps coins, arrows, upgrades, flies, achievements and help flags.
    void NewGame();
    /// A new game with progress reset (a larger fortune than 5000 coins is kept).
    void NewGameReset();

    /// The menu scene's object that holds the script, or nullptr.
    static MenuScript* Find();

    static constexpr float kMusicFade = 0.8f;
};

}  // namespace hamfall
