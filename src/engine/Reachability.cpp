#include "engine/Reachability.h"

#include "engine/HttpClient.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace engine {

namespace {
struct State {
    bool reachable = true;
    std::string probeUrl;
    bool probeOut = false;
    float lastProbe = -1e9f;
    // Reset while a probe is out makes its late answer one of an older state: ignored.
    unsigned generation = 0;
};
State state;
}  // namespace

bool Reachability::IsReachable() { return state.reachable; }

void Reachability::SetProbeUrl(std::string url) { state.probeUrl = std::move(url); }

void Reachability::Report(const HttpResponse& response) {
    bool now = state.reachable;
    if (response.Answered() || response.failure == HttpFailure::TooLarge) {
        now = true;
    } else if (response.failure == HttpFailure::Network || response.failure == HttpFailure::Timeout) {
        now = false;
    }
    if (now == state.reachable) return;
    state.reachable = now;
    Log::Info(now ? "Network reachable again" : "Network unreachable: " + response.error);
}

void Reachability::Update() {
    if (state.reachable || state.probeOut || state.probeUrl.empty()) return;
    const float now = Time::UnscaledTime();
    if (now - state.lastProbe < kProbeInterval) return;
    state.lastProbe = now;
    state.probeOut = true;
    HttpRequest probe = HttpRequest::Get(state.probeUrl);
    // Any answer will do, so a short wait and a small body are enough.
    probe.connectTimeout = std::chrono::milliseconds(3000);
    probe.totalTimeout = std::chrono::milliseconds(5000);
    probe.maxBodyBytes = 64 * 1024;
    probe.logged = false;  // the state changes are logged here instead
    const unsigned generation = state.generation;
    HttpClient::Default().Send(std::move(probe), [generation](const HttpResponse&) {
        if (generation == state.generation) state.probeOut = false;
    });
}

void Reachability::Reset() {
    const unsigned generation = state.generation + 1;
    state = State{};
    state.generation = generation;
}

}  // namespace engine
