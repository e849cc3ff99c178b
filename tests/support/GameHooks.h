#pragma once

#include "combat/Arrow.h"
#include "combat/Balloon.h"
#include "combat/BottomTrigger.h"
#include "combat/GunHandler.h"
#include "game/BackgroundManager.h"
#include "game/Spawn.h"
#include "progress/ArrowShopPanel.h"
#include "ui/CommandHooks.h"
#include "ui/InterstitialHooks.h"
#include "ui/OptionsPanel.h"

namespace hamfall::testing {

/// Every hook between the game's parts back to empty, so nothing a test plugged (or a part it
/// made left behind) reaches the next test.
inline void ResetGameHooks() {
    BackgroundManager::Hooks::Reset();
    Spawn::Hooks::Reset();
    CommandHooks::Reset();
    InterstitialHooks::Reset();
    Arrow::Hooks::Reset();
    GunHandler::Hooks::Reset();
    Balloon::Hooks::Reset();
    BottomTrigger::Hooks::Reset();
    OptionsPanel::Hooks::Reset();
    ArrowShopPanel::Hooks::Reset();
}

}  // namespace hamfall::testing
