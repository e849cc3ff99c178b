#pragma once

namespace hamfall {

/// Registers "_ingame", the scene every day is played in.
void RegisterInGameScene();

}  // namespace hamfall
