#pragma once

// Servers on this machine's loopback for the web layer's tests: a cpp-httplib server, and one
// that takes connections and never answers.

#include "engine/HttpClient.h"

#include <httplib.h>
#include <netinet/in.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace hamfall::testing {

/// A cpp-httplib server on 127.0.0.1 at a free port, plain or (given a certificate and its key)
/// https; add handlers to `server`, then Start.
class LocalHttpServer {
public:
    LocalHttpServer() : LocalHttpServer(std::make_unique<httplib::Server>()) {}
    LocalHttpServer(const std::string& certFile, const std::string& keyFile)
        : LocalHttpServer(std::make_unique<httplib::SSLServer>(certFile.c_str(), keyFile.c_str())) {}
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
    std::string Url(const std::string& path) const {
        return (secure ? "https" : "http") + std::string("://127.0.0.1:") + std::to_string(port) + path;
    }

private:
    explicit LocalHttpServer(std::unique_ptr<httplib::Server> made)
        : owned(std::move(made)), server(*owned), secure(dynamic_cast<httplib::SSLServer*>(owned.get())) {
        // One answer per connection: a kept-alive one would hold stop() up for its idle timeout.
        server.set_keep_alive_max_count(1);
        port = server.bind_to_any_port("127.0.0.1");
    }
    std::unique_ptr<httplib::Server> owned;

public:
    httplib::Server& server;
    int port = 0;

private:
    bool secure = false;
    std::thread thread;
};

/// A self-signed certificate for 127.0.0.1 and localhost, made fresh (key and certificate as
/// PEM files in `folder`), so no test ships a key.
struct TestCertificate {
    std::string certFile, keyFile;

    static std::optional<TestCertificate> Make(const std::string& folder) {
        EVP_PKEY* key = EVP_RSA_gen(2048);
        X509* cert = X509_new();
        bool ok = key && cert;
        if (ok) {
            X509_set_version(cert, 2);
            ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
            X509_gmtime_adj(X509_getm_notBefore(cert), -60);
            X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
            X509_set_pubkey(cert, key);
            X509_NAME* name = X509_get_subject_name(cert);
            X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("localhost"),
                                       -1, -1, 0);
            X509_set_issuer_name(cert, name);
            X509V3_CTX ctx;
            X509V3_set_ctx_nodb(&ctx);
            X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
            for (auto [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost"},
                                      std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
                X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
                ok = ok && ext && X509_add_ext(cert, ext, -1);
                X509_EXTENSION_free(ext);
            }
            ok = ok && X509_sign(cert, key, EVP_sha256()) > 0;
        }
        TestCertificate made{folder + "/cert.pem", folder + "/key.pem"};
        if (ok) {
            FILE* c = std::fopen(made.certFile.c_str(), "w");
            FILE* k = std::fopen(made.keyFile.c_str(), "w");
            ok = c && k && PEM_write_X509(c, cert) &&
                 PEM_write_PrivateKey(k, key, nullptr, nullptr, 0, nullptr, nullptr);
            if (c) std::fclose(c);
            if (k) std::fclose(k);
        }
        X509_free(cert);
        EVP_PKEY_free(key);
        if (!ok) return std::nullopt;
        return made;
    }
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
