// Drawing a busy frame, and the time from launch to the first drawn frame.
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/GamePaths.h"
#include "engine/Graphics.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/Sprite.h"
#include "engine/SpriteCollection.h"
#include "engine/TextLabel.h"
#include "engine/World.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using namespace engine;
namespace fs = std::filesystem;

constexpr int kSprites = 400;
constexpr int kLabels = 40;

// 400 sprites spread over a 1920 × 1080 view, 40 labels of which a few change every frame,
// as score counters do.
void BuildScene(std::vector<TextLabel*>& counters) {
    World::Reset();
    GamePaths::SetRoot(std::string(HAMFALL_SOURCE_DIR) + "/tests/data");
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->GetTransform().SetPosition({1024, 576, -1000});
    cam->AddComponent<Camera>()->fitWidth = 2048;
    const char* names[] = {"red_square", "blue_square", "wide_bar"};
    for (int i = 0; i < kSprites; ++i) {
        GameObject* o = GameObject::Create("Sprite");
        o->GetTransform().SetPosition(
            {static_cast<float>((i * 97) % 2048), static_cast<float>((i * 53) % 1152), static_cast<float>(i % 50)});
        o->GetTransform().SetLocalEulerAngles({0, 0, static_cast<float>(i * 7 % 360)});
        o->GetTransform().SetLocalScale({1.5f, 1.5f, 1});
        o->AddComponent<Sprite>()->SetSprite("testsprites", names[i % 3]);
    }
    counters.clear();
    for (int i = 0; i < kLabels; ++i) {
        GameObject* o = GameObject::Create("Label");
        o->GetTransform().SetPosition({100.0f + (i % 8) * 250.0f, 100.0f + (i / 8) * 200.0f, -10});
        auto* t = o->AddComponent<TextLabel>();
        t->size = 56;
        t->SetText(i % 2 ? "^0Score 12,345" : "Day 12");
        if (i < 4) counters.push_back(t);
    }
}

void RunFrames(benchmark::State& state, bool present = true) {
    // The filtering the window sets, chosen here over any other: the hint is process-wide, and
    // a scene run before (its quality level) or the environment would otherwise decide how this
    // one's textures are sampled, a factor of three in software.
    SDL_SetHintWithPriority(SDL_HINT_RENDER_SCALE_QUALITY, "1", SDL_HINT_OVERRIDE);
    std::vector<TextLabel*> counters;
    BuildScene(counters);
    int n = 0;
    for (auto _ : state) {
        for (TextLabel* t : counters) t->SetText("^0" + std::to_string(n++));
        Graphics::DrawFrame();
        if (present) {
            SDL_RenderPresent(Graphics::Renderer());
        } else {
            state.PauseTiming();
            SDL_RenderPresent(Graphics::Renderer());
            state.ResumeTiming();
        }
    }
    state.counters["sprites"] = kSprites;
    state.counters["labels"] = kLabels;
    World::Reset();
}

// The window's renderer, as players see it. Needs a display (scripts/bench uses Xvfb when
// there is none; its GL is then software, so figures there are an upper bound).
void DrawAccelerated(benchmark::State& state, bool present) {
    Log::SetEchoToStderr(false);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("no display");
        return;
    }
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, 1920, 1080, SDL_WINDOW_HIDDEN);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!renderer) {
        state.SkipWithError("no accelerated renderer");
        if (window) SDL_DestroyWindow(window);
        return;
    }
    SDL_RendererInfo info;
    SDL_GetRendererInfo(renderer, &info);
    state.SetLabel(info.name);
    Screen::SetSize(1920, 1080);
    Graphics::UseRenderer(renderer);
    RunFrames(state, present);
    Graphics::Close();
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
}
void BM_DrawFrameAccelerated(benchmark::State& state) { DrawAccelerated(state, true); }
// The game's own share of a frame: sorting, culling, text and queuing the renderer's commands;
// the device's rasterising at present is left out (with a software GL it dominates the above).
void BM_DrawFrameSubmitOnly(benchmark::State& state) { DrawAccelerated(state, false); }
BENCHMARK(BM_DrawFrameAccelerated)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawFrameSubmitOnly)->Unit(benchmark::kMillisecond);

// The headless screenshot path: the software renderer over memory.
void BM_DrawFrameSoftware(benchmark::State& state) {
    Log::SetEchoToStderr(false);
    Screen::SetSize(1920, 1080);
    if (!Graphics::OpenOffscreen()) {
        state.SkipWithError("no offscreen device");
        return;
    }
    RunFrames(state);
    Graphics::Close();
}
BENCHMARK(BM_DrawFrameSoftware)->Unit(benchmark::kMillisecond);

// Launch to the first drawn frame of the gallery, written as a screenshot; cold empties the
// raster cache first.
void StartUp(benchmark::State& state, bool cold) {
    const fs::path cache = fs::temp_directory_path() / "hamfall-bench-cache";
    const fs::path data = fs::temp_directory_path() / "hamfall-bench-data";
    const std::string command = "HAMFALL_CACHE_DIR=" + cache.string() + " " + HAMFALL_BINARY +
                                " --headless --frames 1 --scene _gallery --data-dir " + data.string() +
                                " --screenshot " + (data / "shot.png").string() + " >/dev/null 2>&1";
    if (!cold && std::system(command.c_str()) != 0) {
        state.SkipWithError("the game did not run");
        return;
    }
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            fs::remove_all(cache);
            state.ResumeTiming();
        }
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("the game did not run");
            break;
        }
    }
    fs::remove_all(data);
}
void BM_StartUpToFirstFrameCold(benchmark::State& state) { StartUp(state, true); }
void BM_StartUpToFirstFrameWithCache(benchmark::State& state) { StartUp(state, false); }
BENCHMARK(BM_StartUpToFirstFrameCold)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StartUpToFirstFrameWithCache)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
