#pragma once

#include <string>

namespace engine {

struct HttpResponse;

/// Whether the game's services can be reached, as a desktop can honestly tell.
///
/// A desktop has no signal that means "the service answers": NetworkManager may not run (or be
/// reachable over D-Bus in a container), and a link that is up says nothing about the route or
/// the service behind it. So the answer comes from the network itself: every request's outcome
/// sets it (an HTTP answer of any status: reachable; no connection or a timeout: not), and
/// while it says "not", a cheap GET of the probe address (the configured service address) is
/// sent every few seconds of real time until one is answered. Before anything is known it says
/// reachable, so the first real request is what finds out.
class Reachability {
public:
    static bool IsReachable();
    /// The address that the probe asks while unreachable; empty: no probe, only requests tell.
    static void SetProbeUrl(std::string url);
    /// Seconds of unscaled time between probes while unreachable.
    static constexpr float kProbeInterval = 3.0f;

    /// One request's outcome (HttpClient reports every one).
    static void Report(const HttpResponse& response);
    /// Sends the probe when one is due. Once per frame, after the client's Poll.
    static void Update();
    /// Back to the start: reachable, no probe address, no probe out.
    static void Reset();
};

}  // namespace engine
