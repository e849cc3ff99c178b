// The web layer's cost to a frame, and to quitting.
//
// Frames: the real in-game scene as a seasoned player's day opens it (a light frame, so the
// poll's share shows most) and a busy stand-in (2000 components each doing a little work), each
// with no request, with eight in flight to a server that never answers, and with eight that are
// answered and sent again at once (their callbacks and log lines run in the frame).
// Quitting: Shutdown with eight requests in flight to a server that never answers.
// Goals: a frame with eight in flight at most 1.05x one with none; quitting under 0.2 s.
#include "Drifter.h"
#include "SceneEntry.h"
#include "engine/GameObject.h"
#include "engine/HttpClient.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "support/LocalHttpServer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>

namespace {

using namespace engine;
using hamfall::testing::LocalHttpServer;
using hamfall::testing::SilentServer;

enum Scene { kIdleDay, kBusyStandIn };
enum Traffic { kNone, kHanging, kAnswered };

void BM_FrameWithRequests(benchmark::State& state) {
    const auto scene = static_cast<Scene>(state.range(0));
    const auto traffic = static_cast<Traffic>(state.range(1));
    if (scene == kIdleDay) {
        hamfall::bench::EnterScene("_ingame");
    } else {
        World::Reset();
        Log::SetEchoToStderr(false);
        for (int i = 0; i < 2000; ++i) GameObject::Create("Worker")->AddComponent<hamfall::bench::Drifter>();
        World::Get().Step(1.0 / 60);
    }
    SilentServer silent;
    LocalHttpServer local;
    local.server.Get("/config", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"interstitial_timer":60,"interstitial":["admob"],"rewarded":["admob"]})",
                        "application/json");
    });
    local.Start();
    long answers = 0;
    std::function<void(const HttpResponse&)> again;
    auto send = [&] { HttpClient::Default().Send(HttpRequest::Get(local.Url("/config")), again); };
    again = [&](const HttpResponse&) {
        ++answers;
        send();
    };
    for (int i = 0; i < 8; ++i) {
        if (traffic == kHanging) HttpClient::Default().Send(HttpRequest::Get(silent.Url("/config")), nullptr);
        if (traffic == kAnswered) send();
    }
    for (auto _ : state) World::Get().Step(1.0 / 60);
    state.counters["in_flight"] = static_cast<double>(HttpClient::Default().Pending());
    state.counters["answers_per_frame"] = static_cast<double>(answers) / static_cast<double>(state.iterations());
    HttpClient::ShutdownDefault();
    World::Reset();
    PlayerPrefs::Close();
}
BENCHMARK(BM_FrameWithRequests)
    ->ArgNames({"scene", "traffic"})
    ->ArgsProduct({{kIdleDay, kBusyStandIn}, {kNone, kHanging, kAnswered}})
    ->Unit(benchmark::kMicrosecond);

void BM_QuitWithEightRequestsInFlight(benchmark::State& state) {
    Log::SetEchoToStderr(false);
    SilentServer silent;
    for (auto _ : state) {
        auto client = std::make_unique<HttpClient>();
        for (int i = 0; i < 8; ++i) client->Send(HttpRequest::Get(silent.Url("/never")), nullptr);
        // Give the worker the time to open the connections, so quitting has them to drop.
        client->WaitForOutcome(std::chrono::milliseconds(20));
        const auto start = std::chrono::steady_clock::now();
        client->Shutdown();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}
BENCHMARK(BM_QuitWithEightRequestsInFlight)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
