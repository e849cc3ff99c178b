// One frame of a busy scene against the same work as a plain loop of virtual calls.
#include "Drifter.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "util/Tween.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using namespace engine;

constexpr int kObjects = 10000;
constexpr int kTweens = 2000;

// Starts from an empty world, so objects left by an earlier benchmark don't add to the frame. Each
// drifter gets its own x, from 0 to 9999.
void BuildScene() {
    World::Reset();
    for (int i = 0; i < kObjects; ++i) {
        GameObject* o = GameObject::Create("Drifter");
        o->GetTransform().SetLocalPosition({static_cast<float>(i), 0, 0});
        o->AddComponent<hamfall::bench::Drifter>();
    }
    // Tweens long enough to run through the whole measurement.
    for (int i = 0; i < kTweens; ++i) {
        GameObject* o = GameObject::Create("Tweened");
        hamfall::Tween::GetTween(o)->ChangeLocalPosition({0, 0, 0}, {100, 100, 0}, 1e9f, false);
    }
    World::Get().Step(1.0 / 60);  // everything started
}

// Only Step is timed, since the scene is built before the loop and cleared after it. The objects
// counter reads 12000, the 10000 drifters plus the 2000 tweened.
void BM_Frame(benchmark::State& state) {
    BuildScene();
    for (auto _ : state) World::Get().Step(1.0 / 60);
    state.counters["objects"] = kObjects + kTweens;
    World::Reset();
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);

// The same per-object work with none of the runtime around it.
struct Plain {
    // Items are deleted through unique_ptr<Plain>, which needs a virtual destructor here.
    virtual ~Plain() = default;
    virtual void Update(float dt) = 0;
};
// Does the arithmetic of Drifter::Update, so a change to that one belongs here too.
struct PlainDrifter : Plain {
    Vector3 position;
    float sum = 0;
    void Update(float dt) override {
        position.x += 0.5f * dt;
        sum += position.x;
    }
};
struct PlainTween : Plain {
    Vector3 position, from, to{100, 100, 0};
    float lifeTime = 1e9f, left = 1e9f;
    void Update(float dt) override {
        // Share of the lifetime gone by, 0 at the start and 1 when nothing is left: with lifeTime
        // 10 and left 5, (5 - 10) / (0 - 10) = 0.5.
        float t = (left - lifeTime) / (0 - lifeTime);
        position = Vector3::LerpUnclamped(from, to, t);
        left -= dt;
    }
};

void BM_PlainVirtualLoop(benchmark::State& state) {
    std::vector<std::unique_ptr<Plain>> items;
    for (int i = 0; i < kObjects; ++i) items.push_back(std::make_unique<PlainDrifter>());
    for (int i = 0; i < kTweens; ++i) items.push_back(std::make_unique<PlainTween>());
    for (auto _ : state) {
        for (auto& p : items) p->Update(1.0f / 60);
        // Makes the compiler treat the items' memory as read, so it can't drop the updates as
        // unused.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainVirtualLoop)->Unit(benchmark::kMicrosecond);

class RoutineHost : public Component {
public:
    int finished = 0;
    // Suspends once, so the count goes up only when a later Step resumes it.
    Routine Short() {
        co_await NextFrame();
        ++finished;
    }
};

// Starting 10 000 routines and running them to their end.
void BM_StartAndFinishRoutines(benchmark::State& state) {
    World::Reset();
    auto* host = GameObject::Create("Host")->AddComponent<RoutineHost>();
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i) host->StartCoroutine(host->Short());
        World::Get().Step(1.0 / 60);
    }
    // Reads the count before Reset clears the world that host belongs to.
    benchmark::DoNotOptimize(host->finished);
    World::Reset();
}
BENCHMARK(BM_StartAndFinishRoutines)->Unit(benchmark::kMicrosecond);

}  // namespace
