#pragma once

// Entering a scene as the game builds it, for benchmarks that measure whole frames.

#include "app/Scenes.h"
#include "app/Services.h"
#include "engine/GamePaths.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/World.h"
#include "game/PrefKeys.h"

#include <filesystem>
#include <string>

namespace hamfall::bench {

// A store of a player who has seen every help panel and practice, so a day opens straight into
// play.
inline void OpenSeasonedStore() {
    namespace fs = std::filesystem;
    using engine::PlayerPrefs;
    const fs::path dir = fs::temp_directory_path() / "hamfall-bench-scenes";
    fs::remove_all(dir);
    fs::create_directories(dir);
    PlayerPrefs::Open((dir / PlayerPrefs::kFileName).string());
    for (const char* panel : PrefKeys::helpPanels) PlayerPrefs::SetInt(panel, 1);
    for (const char* flag :
         {PrefKeys::gunPractice, PrefKeys::fluffyPractice, PrefKeys::veryFirstRun, PrefKeys::arrowShopOnDay2})
        PlayerPrefs::SetInt(flag, 1);
    PlayerPrefs::Save();
}

// Loads `scene` and runs it until its wipe and opening are over.
inline void EnterScene(const std::string& scene) {
    using namespace engine;
    World::Reset();
    Log::SetEchoToStderr(false);
    GamePaths::SetRoot(HAMFALL_SOURCE_DIR);
    Screen::SetSize(1920, 1080);
    OpenSeasonedStore();
    static bool registered = false;
    InstallServices();
    if (!registered) RegisterScenes();
    registered = true;
    SceneManager::LoadSceneNow(scene);
    for (int i = 0; i < 300; ++i) World::Get().Step(1.0 / 60);
}

}  // namespace hamfall::bench
