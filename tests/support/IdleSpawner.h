#pragma once

#include "engine/GameObject.h"
#include "engine/World.h"
#include "game/DayPrefs.h"
#include "game/PlayState.h"
#include "game/Spawn.h"

#include <vector>

namespace hamfall::testing {

/// The scene's "Spawner" on forty plain days, playing, that sends nothing by itself: the test
/// puts up what flies.
inline Spawn* CreateIdleSpawner() {
    Spawn* spawn = nullptr;
    {
        engine::World::BuildScope scope;
        spawn = engine::GameObject::Create("Spawner")->AddComponent<Spawn>();
        spawn->DayDefaults = std::vector<DayPrefs>(40);
    }
    spawn->currentPlayState = PlayState::PLAYING;
    spawn->nextUnit = spawn->nextAddon = spawn->nextFly = 1e9f;
    return spawn;
}

/// A spawner that only holds the play state the test sets: idle and switched off, so it never
/// steps. While it lives a day counts as under way.
inline Spawn* CreateStandInSpawner(PlayState state) {
    Spawn* spawn = CreateIdleSpawner();
    spawn->SetEnabled(false);
    spawn->currentPlayState = state;
    return spawn;
}

}  // namespace hamfall::testing
