// One frame of the main menu and one of a day with nothing in the air, as the game builds them:
// the whole runtime with every component of those scenes; then the same with the frame drawn by
// the software renderer of headless runs (an upper bound for a window's GPU renderer).
#include "app/Scenes.h"
#include "app/Services.h"
#include "engine/GameObject.h"
#include "engine/GamePaths.h"
#include "engine/Graphics.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/World.h"
#include "game/GameManager.h"
#include "game/PrefKeys.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

using namespace engine;
namespace fs = std::filesystem;

// A store of a player who has seen every help panel and practice, so a day opens straight into
// play.
void OpenSeasonedStore() {
    const fs::path dir = fs::temp_directory_path() / "hamfall-bench-scenes";
    fs::remove_all(dir);
    fs::create_directories(dir);
    PlayerPrefs::Open((dir / PlayerPrefs::kFileName).string());
    for (const char* panel : hamfall::PrefKeys::helpPanels) PlayerPrefs::SetInt(panel, 1);
    for (const char* flag : {hamfall::PrefKeys::gunPractice, hamfall::PrefKeys::fluffyPractice,
                             hamfall::PrefKeys::veryFirstRun, hamfall::PrefKeys::arrowShopOnDay2})
        PlayerPrefs::SetInt(flag, 1);
    PlayerPrefs::Save();
}

// Loads `scene` and runs it until its wipe and opening are over.
void Enter(const std::string& scene) {
    World::Reset();
    Log::SetEchoToStderr(false);
    GamePaths::SetRoot(HAMFALL_SOURCE_DIR);
    Screen::SetSize(1920, 1080);
    OpenSeasonedStore();
    static bool registered = false;
    hamfall::InstallServices();
    if (!registered) hamfall::RegisterScenes();
    registered = true;
    SceneManager::LoadSceneNow(scene);
    for (int i = 0; i < 300; ++i) World::Get().Step(1.0 / 60);
}

void Run(benchmark::State& state, const std::string& scene, bool draw = false) {
    if (draw && !Graphics::OpenOffscreen()) {
        state.SkipWithError("no offscreen device");
        return;
    }
    Enter(scene);
    for (auto _ : state) {
        World::Get().Step(1.0 / 60);
        if (draw) Graphics::DrawFrame();
    }
    const hamfall::GameManager* gm = hamfall::GameManager::GetInstance();
    state.counters["state"] = gm ? static_cast<double>(gm->GetState()) : -1;
    state.counters["objects"] = static_cast<double>(World::Get().ObjectCount());
    World::Reset();
    PlayerPrefs::Close();
    if (draw) Graphics::Close();
}

void BM_MenuFrame(benchmark::State& state) { Run(state, "_menu"); }
void BM_IdleDayFrame(benchmark::State& state) { Run(state, "_ingame"); }
void BM_MenuFrameDrawn(benchmark::State& state) { Run(state, "_menu", true); }
void BM_IdleDayFrameDrawn(benchmark::State& state) { Run(state, "_ingame", true); }
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IdleDayFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MenuFrameDrawn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdleDayFrameDrawn)->Unit(benchmark::kMillisecond);

}  // namespace
