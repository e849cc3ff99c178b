#pragma once

namespace hamfall {

/// The game-wide state, held in `GameManager::State`.
enum class GameState : int {
    /// The main menu or the intro is on screen and takes input.
    MENU = 0,
    /// A panel or the day set-up holds the game; the time scale is usually 0.
    PAUSED = 1,
    /// A day (or a practice) runs: the spawner and the gun act.
    PLAYING = 2,
    /// A wipe or a scene load is under way; buttons ignore touches.
    TRANSITION = 3,
};

}  // namespace hamfall
