// The web layer's cost to the game: a real idle-day frame with no request, with eight requests
// in flight to a server that never answers, and with eight that are answered and sent again
// at once; then how long quitting takes with eight requests in flight.
// Goals: a frame with requests in flight at most 1.05x one without; quitting under 0.2 s.
#include "SceneEntry.h"
#include "engine/HttpClient.h"
#include "engine/PlayerPrefs.h"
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

enum Traffic { kNone, kHanging, kAnswered };

void BM_IdleDayFrameWithRequests(benchmark::State& state) {
    const auto traffic = static_cast<Traffic>(state.range(0));
    hamfall::bench::EnterScene("_ingame");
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
    state.counters["answers"] = static_cast<double>(answers);
    HttpClient::ShutdownDefault();
    World::Reset();
    PlayerPrefs::Close();
}
BENCHMARK(BM_IdleDayFrameWithRequests)
    ->ArgName("traffic")
    ->Arg(kNone)
    ->Arg(kHanging)
    ->Arg(kAnswered)
    ->Unit(benchmark::kMicrosecond);

void BM_QuitWithEightRequestsInFlight(benchmark::State& state) {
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
