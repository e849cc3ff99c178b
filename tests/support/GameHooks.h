#pragma once

#include "game/GameManager.h"

namespace hamfall::testing {

/// Every hook between the game's parts back to empty, so nothing a test plugged (or a part it
/// made left behind) reaches the next test.
inline void ResetGameHooks() { GameManager::Hooks::Reset(); }

}  // namespace hamfall::testing
