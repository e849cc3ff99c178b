// One frame of the main menu and one of a day with nothing in the air, as the game builds them:
// the whole runtime with every component of those scenes; then the same with the frame drawn by
// the software renderer of headless runs (an upper bound for a window's GPU renderer).
#include "SceneEntry.h"
#include "engine/Graphics.h"
#include "engine/PlayerPrefs.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "game/GameManager.h"
#include "game/GameState.h"
#include "game/PlayState.h"
#include "game/Spawn.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace engine;

// A day is measured only while it is played: left alone it ends (the castle falls, or a
// panel stops time), and frames after that are a paused screen's, far cheaper.
bool DayInPlay() {
    const hamfall::GameManager* gm = hamfall::GameManager::GetInstance();
    const hamfall::Spawn* spawn = hamfall::Spawn::GetInstance();
    return gm && spawn && gm->GetState() == hamfall::GameState::PLAYING &&
           spawn->currentPlayState == hamfall::PlayState::PLAYING && Time::TimeScale() > 0;
}

void Run(benchmark::State& state, const std::string& scene, bool draw = false) {
    if (draw && !Graphics::OpenOffscreen()) {
        state.SkipWithError("no offscreen device");
        return;
    }
    const bool day = scene == "_ingame";
    hamfall::bench::EnterScene(scene);
    if (day && !DayInPlay()) state.SkipWithError("the day is not in play after its opening");
    int newDays = 0;
    for (auto _ : state) {
        World::Get().Step(1.0 / 60);
        if (draw) Graphics::DrawFrame();
        if (day && !DayInPlay()) {
            // A fresh day, out of the clock, for the frames still to measure.
            state.PauseTiming();
            hamfall::bench::EnterScene(scene);
            ++newDays;
            const bool inPlay = DayInPlay();
            state.ResumeTiming();
            if (!inPlay) {
                state.SkipWithError("a new day is not in play after its opening");
                break;
            }
        }
    }
    const hamfall::GameManager* gm = hamfall::GameManager::GetInstance();
    state.counters["state"] = gm ? static_cast<double>(gm->GetState()) : -1;
    state.counters["objects"] = static_cast<double>(World::Get().ObjectCount());
    if (day) state.counters["new_days"] = newDays;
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
