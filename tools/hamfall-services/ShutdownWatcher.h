#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <thread>

namespace hamfall::services {

/// Ends the emulator on SIGINT, SIGTERM or SIGHUP, and when a watched parent process is gone.
/// The signals are taken synchronously on a thread of its own (blocked everywhere else), so
/// stopping the server never happens inside a signal handler.
class ShutdownWatcher {
public:
    /// Blocks the signals for this thread and every thread started after it; construct it
    /// before any other thread.
    ShutdownWatcher();
    ~ShutdownWatcher();

    /// `stop` is called with the reason, then again every tick until Finish(): a stop that
    /// came before the server ran its loop would otherwise be lost.
    void Start(int parentPid, std::function<void(const std::string& reason)> stop);
    void Finish();

private:
    void Run(int parentPid, std::function<void(const std::string&)> stop);

    std::atomic<bool> finished{false};
    std::thread thread;
};

}  // namespace hamfall::services
