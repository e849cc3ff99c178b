#pragma once

namespace hamfall {

/// The state of play inside a day, held by the spawner. Score counts only in `PLAYING`, `BOSS`
/// and `FINAL_BOSS`.
enum class PlayState : int {
    PAUSED = 0,
    PLAYING = 1,
    PRACTICE_GUN = 2,
    PRACTICE_FLUFFY = 3,
    BOSS = 4,
    NEXTDAY = 5,
    GAMEOVER = 6,
    INGAMEPANEL = 7,
    HELPSCREEN = 8,
    FINAL_BOSS = 9,
};

}  // namespace hamfall
