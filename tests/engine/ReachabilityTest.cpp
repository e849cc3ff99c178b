// Reachability as the game's "waiting for connection" sees it: outcomes of requests, and the
// probe of the service address while nothing gets through.

#include "engine/HttpClient.h"
#include "engine/Log.h"
#include "engine/Reachability.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "support/LocalHttpServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>

using namespace engine;
using hamfall::testing::ClosedPortUrl;
using hamfall::testing::LocalHttpServer;
using namespace std::chrono_literals;

namespace {
// Runs frames of `dt` until `done` holds; while a request is out, each frame first waits for an
// outcome (on the network, not on a clock).
bool FramesUntil(const std::function<bool()>& done, double dt) {
    const auto until = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < until) {
        if (HttpClient::Default().Pending() > 0) HttpClient::Default().WaitForOutcome(100ms);
        World::Get().Step(dt);
        if (done()) return true;
    }
    return false;
}
}  // namespace

TEST(Reachability, FollowsOutcomesAndProbesTheServiceWhileDown) {
    std::atomic<int> probes = 0;
    LocalHttpServer local;
    local.server.Get("/ping", [&](const httplib::Request&, httplib::Response& res) {
        ++probes;
        res.status = 404;  // any answer means the service is there
    });
    local.Start();
    EXPECT_TRUE(Reachability::IsReachable());  // nothing known yet
    LogCapture log;

    // Without a probe address only requests tell.
    bool done = false;
    HttpClient::Default().Send(HttpRequest::Get(ClosedPortUrl("/x")), [&](const HttpResponse&) { done = true; });
    ASSERT_TRUE(FramesUntil([&] { return done; }, 1.0 / 60));
    EXPECT_FALSE(Reachability::IsReachable());
    World::Get().Step(Reachability::kProbeInterval + 1);
    EXPECT_EQ(HttpClient::Default().Pending(), 0u);

    Reachability::SetProbeUrl(local.Url("/ping"));
    ASSERT_TRUE(FramesUntil([] { return Reachability::IsReachable(); }, 1.0 / 60));
    EXPECT_EQ(probes.load(), 1);

    // Down again: the last probe was just now, so the next waits for the interval.
    done = false;
    HttpClient::Default().Send(HttpRequest::Get(ClosedPortUrl("/x")), [&](const HttpResponse&) { done = true; });
    ASSERT_TRUE(FramesUntil([&] { return done; }, 0.1));
    EXPECT_FALSE(Reachability::IsReachable());
    const float downAt = Time::UnscaledTime();
    ASSERT_TRUE(FramesUntil([] { return Reachability::IsReachable(); }, 0.1));
    EXPECT_GE(Time::UnscaledTime() - downAt, Reachability::kProbeInterval - 1.0f);
    EXPECT_EQ(probes.load(), 2);

    // The changes are logged, the probes themselves are not: offline, they would repeat.
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Network reachable again"));
    for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find("/ping"), std::string::npos) << line.text;
}
