// One frame of the main menu and one of a day with nothing in the air, as the game builds them:
// the whole runtime with every component of those scenes; then the same with the frame drawn by
// the software renderer of headless runs (an upper bound for a window's GPU renderer).
#include "SceneEntry.h"
#include "engine/Graphics.h"
#include "engine/PlayerPrefs.h"
#include "engine/World.h"
#include "game/GameManager.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace engine;

void Run(benchmark::State& state, const std::string& scene, bool draw = false) {
    if (draw && !Graphics::OpenOffscreen()) {
        state.SkipWithError("no offscreen device");
        return;
    }
    hamfall::bench::EnterScene(scene);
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
