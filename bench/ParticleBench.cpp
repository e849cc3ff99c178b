// Particle updates: 20 busy emitters of 200 particles each, on their own and as part of a frame.
#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/World.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace engine;

constexpr int kSystems = 20;
constexpr int kParticles = 200;
constexpr double kFrame = 1.0 / 60;

// Emitters at their full 200: a steady stream that lives as long as it takes to fill them, with
// every part of the simulation in use.
std::vector<ParticleSystem*> BuildEmitters() {
    World::Reset();
    std::vector<ParticleSystem*> systems;
    for (int i = 0; i < kSystems; ++i) {
        World::BuildScope scope;
        GameObject* o = GameObject::Create("Emitter");
        o->GetTransform().SetPosition({100.0f * static_cast<float>(i), 500, 0});
        auto* ps = o->AddComponent<ParticleSystem>();
        ParticleSettings& s = ps->settings;
        s.looping = true;
        s.rateOverTime = 150;
        s.maxParticles = kParticles;
        s.lifetime = {2, 3};
        s.shape = ParticleShape::Circle;
        s.radius = 20;
        s.startSpeed = {50, 300};
        s.startSize = {10, 30};
        s.angularVelocity = {-180, 180};
        s.gravity = 300;
        s.drag = 0.5f;
        systems.push_back(ps);
    }
    for (int i = 0; i < 240; ++i) World::Get().Step(kFrame);  // filled
    return systems;
}

void BM_ParticleSimulate(benchmark::State& state) {
    const std::vector<ParticleSystem*> systems = BuildEmitters();
    for (auto _ : state) {
        for (ParticleSystem* ps : systems) ps->Simulate(static_cast<float>(kFrame));
    }
    int live = 0;
    for (const ParticleSystem* ps : systems) live += ps->ParticleCount();
    state.counters["particles"] = live;
    state.counters["per_particle"] =
        benchmark::Counter(static_cast<double>(live) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    World::Reset();
}
BENCHMARK(BM_ParticleSimulate)->Unit(benchmark::kMicrosecond);

// The same through the world's frame, as the game runs them.
void BM_ParticleFrame(benchmark::State& state) {
    const std::vector<ParticleSystem*> systems = BuildEmitters();
    for (auto _ : state) World::Get().Step(kFrame);
    int live = 0;
    for (const ParticleSystem* ps : systems) live += ps->ParticleCount();
    state.counters["particles"] = live;
    World::Reset();
}
BENCHMARK(BM_ParticleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
