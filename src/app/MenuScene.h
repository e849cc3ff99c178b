#pragma once

namespace hamfall {

/// Registers the main menu "_menu": the title, the three levels of menu buttons (play;
/// continue, new game, back; start, reset all, back) and the round buttons for help,
/// options, credits and the intro.
void RegisterMenuScene();

}  // namespace hamfall
