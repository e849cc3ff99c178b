#pragma once

// The services emulator run as the real program, for tests that query it over loopback.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <regex>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace hamfall::testing {

/// Starts build/hamfall-services with the given arguments (and environment over the test's
/// own), reads its output on a thread of its own and waits, bounded, for its first line. The
/// port comes from that line, so tests run it with --port 0 side by side.
class ServicesEmulator {
public:
    explicit ServicesEmulator(std::vector<std::string> args, std::map<std::string, std::string> env = {}) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) {
            ADD_FAILURE() << "no pipe for the emulator's output";
            return;
        }
        std::vector<std::string> argText{HAMFALL_SERVICES_BINARY};
        argText.insert(argText.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& a : argText) argv.push_back(a.data());
        argv.push_back(nullptr);
        // Its platform state, unless a test names one, in the test's own folder and never in
        // the developer's.
        if (!env.count("XDG_STATE_HOME")) env["XDG_STATE_HOME"] = ::testing::TempDir() + "/services-state";
        std::vector<std::string> envText;
        for (char** e = environ; *e; ++e) {
            std::string entry = *e;
            if (!env.count(entry.substr(0, entry.find('=')))) envText.push_back(entry);
        }
        for (const auto& [name, value] : env) envText.push_back(name + "=" + value);
        std::vector<char*> envp;
        for (auto& e : envText) envp.push_back(e.data());
        envp.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
        const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        if (rc != 0) {
            ADD_FAILURE() << "cannot start " << argv[0];
            ::close(fds[0]);
            pid = -1;
            return;
        }
        reader = std::thread([this, fd = fds[0]] { Read(fd); });
        std::unique_lock lock(mutex);
        changed.wait_for(lock, std::chrono::seconds(20),
                         [this] { return ended || output.find('\n') != std::string::npos; });
        const auto nl = output.find('\n');
        if (nl != std::string::npos) firstLine = output.substr(0, nl);
        static const std::regex listening(R"(listening on http://127\.0\.0\.1:([0-9]+))");
        std::smatch m;
        if (std::regex_match(firstLine, m, listening)) port = std::stoi(m[1].str());
    }

    ~ServicesEmulator() {
        if (pid > 0 && !reaped) {
            ::kill(pid, SIGKILL);
            Reap();
        }
        if (reader.joinable()) reader.join();
    }

    ServicesEmulator(const ServicesEmulator&) = delete;
    ServicesEmulator& operator=(const ServicesEmulator&) = delete;

    bool Listening() const { return port > 0; }
    int Port() const { return port; }
    pid_t Pid() const { return pid; }
    const std::string& FirstLine() const { return firstLine; }

    /// A client of it that gives up after `readTimeoutMs` without an answer.
    httplib::Client Client(int readTimeoutMs = 10000) const {
        httplib::Client client("127.0.0.1", port);
        client.set_connection_timeout(5, 0);
        client.set_read_timeout(readTimeoutMs / 1000, (readTimeoutMs % 1000) * 1000);
        return client;
    }

    /// Sends the signal and waits for the program to end (at most `timeoutMs`); its exit code,
    /// or -1 when it did not end in time or ended by a signal.
    int Stop(int signal = SIGTERM, int timeoutMs = 10000) {
        if (pid > 0 && !reaped) ::kill(pid, signal);
        return WaitExit(timeoutMs);
    }

    /// Waits for the end of its output (it has ended) for at most `timeoutMs`.
    int WaitExit(int timeoutMs = 10000) {
        {
            std::unique_lock lock(mutex);
            if (!changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return ended; })) return -1;
        }
        return Reap();
    }

    /// Waits (at most `timeoutMs`) until its output holds `text`; whether it does. A line it
    /// writes while answering may reach the pipe's reader a moment after the answer.
    bool WaitForOutput(const std::string& text, int timeoutMs = 10000) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
            return ended || output.find(text) != std::string::npos;
        }) && output.find(text) != std::string::npos;
    }

    /// Everything it wrote so far, standard output and errors together.
    std::string Output() {
        std::lock_guard lock(mutex);
        return output;
    }

private:
    void Read(int fd) {
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            std::lock_guard lock(mutex);
            if (n <= 0) {
                ended = true;
                changed.notify_all();
                break;
            }
            output.append(buffer, static_cast<size_t>(n));
            changed.notify_all();
        }
        ::close(fd);
    }

    int Reap() {
        if (reaped) return exitCode;
        int status = 0;
        if (::waitpid(pid, &status, 0) == pid) {
            reaped = true;
            exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        return exitCode;
    }

    pid_t pid = -1;
    bool reaped = false;
    int exitCode = -1;
    int port = 0;
    std::string firstLine;
    std::thread reader;
    std::mutex mutex;
    std::condition_variable changed;
    std::string output;
    bool ended = false;
};

}  // namespace hamfall::testing
