#pragma once

#include "engine/HttpRequest.h"
#include "engine/HttpResponse.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

/// HTTP on libcurl, off the main thread. Requests go to one worker thread that drives all of
/// them at once through a curl multi handle; their outcomes wait there until the main thread
/// calls Poll (the world does, once per frame), which runs the callbacks. A callback never runs
/// on the worker, nor inside Send.
///
/// The rules it keeps: https only, plain http only to loopback, checked before anything is
/// opened; TLS always verified; at most HttpRequest::maxRedirects redirects (3 unless
/// the request says otherwise), to https only; connect and total
/// timeouts and a bound on the body per request; secrets masked in every log line.
/// Shutdown cancels whatever is in flight and returns without waiting on any server.
class HttpClient {
public:
    using RequestId = std::uint64_t;
    using Callback = std::function<void(const HttpResponse&)>;

    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    /// The runtime's client, made on first use.
    static HttpClient& Default();
    /// Polls the runtime's client if it exists, then lets Reachability probe. Called once per frame.
    static void PollDefault();
    /// Shuts the runtime's client down and forgets it (quitting, or a fresh start for a test).
    static void ShutdownDefault();

    /// Starts a request; `done` runs in a later Poll with its outcome, a refused one included.
    RequestId Send(HttpRequest request, Callback done);
    /// Forgets a request: its callback will not run. Unknown or finished ids are ignored.
    void Cancel(RequestId id);
    /// Runs the callbacks of every request that ended since the last Poll. Main thread only.
    void Poll();
    /// Cancels everything in flight (no callbacks run) and ends the worker. Later requests are
    /// refused. Returns as soon as the worker has let go of its connections.
    void Shutdown();

    /// Requests sent whose callback has not run yet (cancelled ones not counted).
    std::size_t Pending() const;
    /// Blocks until an outcome is ready for Poll or `limit` passes; false on the limit. For
    /// tests and tools that wait on a real server: never call it from a frame.
    bool WaitForOutcome(std::chrono::milliseconds limit);

private:
    struct Shared;
    std::unique_ptr<Shared> shared;
};

}  // namespace engine
