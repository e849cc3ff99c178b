// The busiest moment of a day, one frame at a time, and a whole day played by the autoplayer.
//
// The busy frame: the in-game scene in play with the master ship, eight formations in the air,
// 40 arrows in flight through them (fired by the scene's own gun code) and particle effects
// going off, all from the game's own templates. Only game logic and physics, nothing drawn.
//
// The day: the real binary, headless with --autoplay, for one day's length of frames; timed from
// outside, so start-up, content loading and the save at the end count too.
#include "app/Scenes.h"
#include "app/Services.h"
#include "combat/Arrow.h"
#include "combat/CombatTags.h"
#include "combat/GunHandler.h"
#include "engine/GameObject.h"
#include "engine/GamePaths.h"
#include "engine/Handle.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/World.h"
#include "game/GameManager.h"
#include "game/ParticleFX.h"
#include "game/PrefKeys.h"
#include "game/Spawn.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace engine;
namespace fs = std::filesystem;

// A player who has seen every help panel and practice, so a day opens straight into play.
void WriteSeasonedStore(const fs::path& dir) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    PlayerPrefs::Open((dir / PlayerPrefs::kFileName).string());
    for (const char* panel : hamfall::PrefKeys::helpPanels) PlayerPrefs::SetInt(panel, 1);
    for (const char* flag : {hamfall::PrefKeys::gunPractice, hamfall::PrefKeys::fluffyPractice,
                             hamfall::PrefKeys::veryFirstRun, hamfall::PrefKeys::arrowShopOnDay2})
        PlayerPrefs::SetInt(flag, 1);
    PlayerPrefs::Save();
}

// ---- the busiest frame ------------------------------------------------------------------------------

constexpr double kDt = 1.0 / 60;
constexpr int kArrowsInFlight = 40;
// One of each formation kind but the plainest, tough and swift variants among them.
constexpr int kFormations[8] = {1, 2, 3, 13, 5, 15, 7, 26};
// Steps (untimed) for the formations and the ship to come up into the view.
constexpr int kRiseSteps = 300;
// Steps timed before the fight is set up afresh: by then arrows have thinned the formations out.
constexpr int kFightSteps = 420;
// Stuck arrows at which the fight is set up afresh as well. The barrage keeps 40 arrows in the
// air, many times the gun's rate (three arrows every half second at best), so on formations that
// climb slowly it would pile up stuck arrows no sky of the game ever carries; a day's heaviest
// moment holds well under this many.
constexpr double kMostStuckArrows = 150;
// The scene's gun sits at the bottom right; arrows leave it fanned up and leftwards across the
// view, from this many degrees above the horizontal.
constexpr float kArrowLowestFlight = 95;
constexpr float kArrowSpreadDegrees = 70;
const char* const kEffects[] = {"BALLEXPL_SMALL", "BALLEXPL_BIG_NORM_MULTI", "GAS_LEAK",
                                "BLOOD_FOUNTAIN", "BALLEXPL_BOSS",           "PICKUP_AMMO"};

struct Fight {
    hamfall::GunHandler* gun = nullptr;
    std::vector<const Template*> arrowKinds;
    std::vector<Handle<hamfall::Arrow>> arrows;
    int launches = 0;
    int effects = 0;
};

bool InFlight(const Handle<hamfall::Arrow>& h) {
    const hamfall::Arrow* a = h.Get();
    if (!a || !a->isActive) return false;
    const Vector3 p = a->GetTransform().Position();
    return p.x > -300 && p.x < 2350 && p.y > -300 && p.y < 1850;
}

// Fires one arrow from the gun as FireArrow does: along the gun's axis, flying against it.
hamfall::Arrow* Launch(Fight& f) {
    const int n = f.launches++;
    const float flight = kArrowLowestFlight + std::fmod(static_cast<float>(n) * 23.0f, kArrowSpreadDegrees);
    const float rotation = flight + 180;
    const float r = rotation * 3.14159265f / 180;
    const Vector3 axis{std::cos(r), std::sin(r), 0};
    const Template* kind = f.arrowKinds[static_cast<std::size_t>(n) % f.arrowKinds.size()];
    Transform* t = f.gun->LaunchArrow(kind, axis, f.gun->GetTransform().Position(), rotation);
    return t ? t->GetGameObject().GetComponent<hamfall::Arrow>() : nullptr;
}

void KeepArrowsFlying(Fight& f) {
    for (auto& h : f.arrows)
        if (!InFlight(h)) {
            // A stuck arrow stays where it stuck, as in play; one that left the view goes.
            if (hamfall::Arrow* a = h.Get(); a && a->isActive) Destroy(&a->GetGameObject());
            h = Launch(f);
        }
}

void PlayEffects(Fight& f, int step) {
    if (step % 10 != 0) return;
    hamfall::ParticleFX* fx = hamfall::ParticleFX::GetInstance();
    if (!fx) return;
    const int n = f.effects++;
    const float x = 200 + static_cast<float>((n * 397) % 1650);
    const float y = 300 + static_cast<float>((n * 211) % 1000);
    fx->PlayParticleEffect(kEffects[static_cast<std::size_t>(n) % std::size(kEffects)], {x, y, -5});
}

// Loads the day, stops its own spawning so the set-up below is what flies, and sends the ship,
// the formations and the arrows in.
bool SetUpFight(Fight& f, std::string& error) {
    World::Reset();
    Log::SetEchoToStderr(false);
    GamePaths::SetRoot(HAMFALL_SOURCE_DIR);
    Screen::SetSize(1920, 1080);
    WriteSeasonedStore(fs::temp_directory_path() / "hamfall-bench-combat");
    static bool registered = false;
    hamfall::InstallServices();
    if (!registered) hamfall::RegisterScenes();
    registered = true;
    SceneManager::LoadSceneNow("_ingame");
    for (int i = 0; i < 300; ++i) World::Get().Step(kDt);

    hamfall::Spawn* spawn = hamfall::Spawn::GetInstance();
    const hamfall::GameManager* gm = hamfall::GameManager::GetInstance();
    if (!spawn || !gm || gm->GetState() != hamfall::GameState::PLAYING ||
        spawn->currentPlayState != hamfall::PlayState::PLAYING) {
        error = "the day did not open into play";
        return false;
    }
    spawn->nextUnit = spawn->nextAddon = spawn->nextFly = 1e9f;
    for (GameObject* o : GameObject::FindGameObjectsWithTag(hamfall::tags::kComplexRoot)) Destroy(o);

    GameObject* handle = GameObject::Find("GunHandle");
    f = Fight{};
    f.gun = handle ? handle->GetComponent<hamfall::GunHandler>() : nullptr;
    for (const char* path : {"Arrows/normal", "Arrows/fire", "Arrows/metal", "Arrows/heavy", "Arrows/normal"})
        if (const Template* t = Resources::Load(path)) f.arrowKinds.push_back(t);
    const Template* boss = Resources::Load("Bosses/BigBossMaster");
    if (!f.gun || f.arrowKinds.empty() || !boss) {
        error = "no gun, arrows or boss in the scene";
        return false;
    }
    Instantiate(boss, {700, -150, -1}, {});
    for (int i = 0; i < 8; ++i) {
        const Template* t = Resources::Load("Formations/" + std::to_string(kFormations[i]));
        if (!t) {
            error = "no formation " + std::to_string(kFormations[i]);
            return false;
        }
        Instantiate(t, {150 + 240.0f * static_cast<float>(i), -150.0f - 60.0f * static_cast<float>(i % 3), -1}, {});
    }
    for (int i = 0; i < kRiseSteps; ++i) World::Get().Step(kDt);
    for (int i = 0; i < kArrowsInFlight; ++i) f.arrows.emplace_back(Launch(f));
    return true;
}

void BM_HeaviestSceneFrame(benchmark::State& state) {
    Fight fight;
    std::string error;
    if (!SetUpFight(fight, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    int step = 0;
    double objects = 0, bodies = 0, joints = 0, touching = 0, inFlight = 0, stuck = 0, samples = 0;
    bool crowded = false;
    for (auto _ : state) {
        if (++step % kFightSteps == 0 || crowded) {
            crowded = false;
            state.PauseTiming();
            if (!SetUpFight(fight, error)) {
                state.SkipWithError(error.c_str());
                break;
            }
            state.ResumeTiming();
        }
        KeepArrowsFlying(fight);
        PlayEffects(fight, step);
        World::Get().Step(kDt);
        if (step % 16 == 0) {
            state.PauseTiming();
            objects += static_cast<double>(World::Get().ObjectCount());
            const Physics::Stats physics = Physics::GetStats();
            bodies += static_cast<double>(physics.bodies);
            joints += static_cast<double>(physics.joints);
            touching += static_cast<double>(physics.triggerPairs);
            int flying = 0;
            for (const auto& h : fight.arrows) flying += InFlight(h) ? 1 : 0;
            inFlight += flying;
            // Arrows that hit stay on what they hit, each its own body welded to it.
            const double stuckNow =
                static_cast<double>(GameObject::FindGameObjectsWithTag(hamfall::tags::kArrow).size()) - flying;
            stuck += stuckNow;
            crowded = stuckNow > kMostStuckArrows;
            samples += 1;
            state.ResumeTiming();
        }
    }
    const hamfall::Spawn* spawn = hamfall::Spawn::GetInstance();
    state.counters["playing"] = spawn && spawn->currentPlayState == hamfall::PlayState::PLAYING ? 1 : 0;
    if (samples > 0) {
        state.counters["objects"] = objects / samples;
        state.counters["bodies"] = bodies / samples;
        state.counters["joints"] = joints / samples;
        state.counters["trigger_pairs"] = touching / samples;
        state.counters["arrows"] = inFlight / samples;
        state.counters["stuck_arrows"] = stuck / samples;
    }
    World::Reset();
    PlayerPrefs::Close();
}
BENCHMARK(BM_HeaviestSceneFrame)->Unit(benchmark::kMicrosecond);

// ---- a whole day -------------------------------------------------------------------------------------

// Day 1 lasts 45 s and its boss comes at the end: 60 s of game time at 60 frames a second.
constexpr int kDayFrames = 3600;

void BM_AutoplayedDay(benchmark::State& state) {
    const fs::path dir = fs::temp_directory_path() / "hamfall-bench-day";
    const std::string command = std::string("\"") + HAMFALL_BINARY +
                                "\" --headless --autoplay --scene _ingame --frames " + std::to_string(kDayFrames) +
                                " --data-dir \"" + dir.string() + "\" >/dev/null 2>&1";
    double wall = 0;
    for (auto _ : state) {
        state.PauseTiming();
        WriteSeasonedStore(dir);
        PlayerPrefs::Close();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        const int rc = std::system(command.c_str());
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (rc != 0) {
            state.SkipWithError(("the game exited with " + std::to_string(rc)).c_str());
            break;
        }
    }
    const double gameSeconds = kDayFrames / 60.0 * static_cast<double>(state.iterations());
    if (wall > 0) state.counters["realtime_x"] = gameSeconds / wall;
}
BENCHMARK(BM_AutoplayedDay)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
