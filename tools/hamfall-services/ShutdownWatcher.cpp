#include "ShutdownWatcher.h"

#include <errno.h>
#include <pthread.h>
#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

#include <ctime>

namespace hamfall::services {

namespace {

sigset_t StopSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);
    return set;
}

bool ParentGone(int parentPid, bool wasOurParent) {
    if (wasOurParent && getppid() != parentPid) return true;
    return kill(parentPid, 0) != 0 && errno == ESRCH;
}

}  // namespace

ShutdownWatcher::ShutdownWatcher() {
    // A shell starts background jobs with SIGINT ignored; take the default back so that
    // Ctrl-C ends the emulator whoever started it. Blocked, the signals wait for Run().
    signal(SIGINT, SIG_DFL);
    signal(SIGTERM, SIG_DFL);
    signal(SIGHUP, SIG_DFL);
    signal(SIGPIPE, SIG_IGN);
    sigset_t set = StopSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

ShutdownWatcher::~ShutdownWatcher() { Finish(); }

void ShutdownWatcher::Start(int parentPid, std::function<void(const std::string&)> stop) {
    thread = std::thread([this, parentPid, stop = std::move(stop)] { Run(parentPid, stop); });
}

void ShutdownWatcher::Finish() {
    finished = true;
    if (thread.joinable()) thread.join();
}

void ShutdownWatcher::Run(int parentPid, std::function<void(const std::string&)> stop) {
    const sigset_t set = StopSignals();
    const bool wasOurParent = parentPid > 0 && getppid() == parentPid;
    std::string reason;
    while (!finished) {
        const timespec tick{0, 200 * 1000 * 1000};
        siginfo_t info;
        const int sig = sigtimedwait(&set, &info, &tick);
        if (reason.empty()) {
            if (sig == SIGINT) reason = "SIGINT";
            if (sig == SIGTERM) reason = "SIGTERM";
            if (sig == SIGHUP) reason = "SIGHUP";
            if (reason.empty() && parentPid > 0 && ParentGone(parentPid, wasOurParent))
                reason = "parent process " + std::to_string(parentPid) + " is gone";
        }
        if (!reason.empty()) stop(reason);
    }
}

}  // namespace hamfall::services
