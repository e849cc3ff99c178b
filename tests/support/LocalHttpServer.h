#pragma once

// Servers on this machine's loopback for the web layer's tests: a cpp-httplib server, and one
// that takes connections and never answers.

#include "engine/HttpClient.h"

#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

namespace hamfall::testing {

/// A cpp-httplib server on 127.0.0.1 at a free port; add handlers to `server`, then Start.
class LocalHttpServer {
public:
    LocalHttpServer() {
        // One answer per connection: a kept-alive one would hold stop() up for its idle timeout.
        server.set_keep_alive_max_count(1);
        port = server.bind_to_any_port("127.0.0.1");
    }
    ~LocalHttpServer() {
        if (thread.joinable()) {
            // stop() only reaches a server already in its accept loop.
            while (!server.is_running()) std::this_thread::yield();
            server.stop();
            thread.join();
        }
    }
    void Start() {
        thread = std::thread([this] { server.listen_after_bind(); });
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

    httplib::Server server;
    int port = 0;

private:
    std::thread thread;
};

/// A loopback port whose connections the kernel accepts into the backlog and nobody ever
/// answers: a server that hangs.
class SilentServer {
public:
    SilentServer() {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd, 64);
        socklen_t len = sizeof a;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
    }
    ~SilentServer() { ::close(fd); }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }
    int port = 0;

private:
    int fd = -1;
};

/// A loopback port with nothing listening: connections are refused at once.
inline std::string ClosedPortUrl(const std::string& path) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    return "http://127.0.0.1:" + std::to_string(ntohs(a.sin_port)) + path;
}

/// Sends one request and waits (on the client's outcome signal, bounded) for its callback.
inline std::optional<engine::HttpResponse> Fetch(engine::HttpClient& client, engine::HttpRequest request) {
    std::optional<engine::HttpResponse> got;
    client.Send(std::move(request), [&](const engine::HttpResponse& r) { got = r; });
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!got && std::chrono::steady_clock::now() < until) {
        client.Poll();
        if (!got) client.WaitForOutcome(std::chrono::milliseconds(200));
    }
    return got;
}

}  // namespace hamfall::testing
