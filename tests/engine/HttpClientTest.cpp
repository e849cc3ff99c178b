// The HTTP client against servers on this machine's loopback: exchanges, failures, the safety
// rules as the transport keeps them, quitting while a server hangs, and the main thread.

#include "engine/HttpClient.h"
#include "engine/HttpSafety.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "support/LocalHttpServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

using namespace engine;
using hamfall::testing::ClosedPortUrl;
using hamfall::testing::Fetch;
using hamfall::testing::LocalHttpServer;
using hamfall::testing::SilentServer;
using hamfall::testing::TestCertificate;
using namespace std::chrono_literals;

namespace {

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Echoes what came: method, body, content type and one custom header, and answers with a
// header given twice.
void AddEcho(httplib::Server& s) {
    // Joins method, body, content type and X-Game with bars, so a GET with neither body nor type
    // comes back as GET|||hamfall. The lambda captures nothing, so the copies the server keeps may
    // outlive this function.
    auto echo = [](const httplib::Request& req, httplib::Response& res) {
        res.set_header("X-Echo-Method", req.method);
        res.set_header("X-Echo-Method", "second");
        res.set_content(req.method + "|" + req.body + "|" + req.get_header_value("Content-Type") + "|" +
                            req.get_header_value("X-Game"),
                        "text/plain");
    };
    s.Get("/echo", echo);
    s.Post("/echo", echo);
    s.Put("/echo", echo);
}

}  // namespace

TEST(HttpClient, GetPostAndPutCarryHeadersAndTypedBodies) {
    LocalHttpServer local;
    AddEcho(local.server);
    local.Start();
    HttpClient client;
    struct Case {
        HttpRequest request;
        std::string expectBody;
    };
    const Case cases[] = {
        {HttpRequest::Get(local.Url("/echo")), "GET|||hamfall"},
        {HttpRequest::Post(local.Url("/echo"), R"({"code":"AB12"})", "application/json"),
         R"(POST|{"code":"AB12"}|application/json|hamfall)"},
        {HttpRequest::Put(local.Url("/echo"), "a=1&b=2", "application/x-www-form-urlencoded"),
         "PUT|a=1&b=2|application/x-www-form-urlencoded|hamfall"},
        // A body over a kilobyte goes at once, with no wait for a "100 Continue".
        {HttpRequest::Post(local.Url("/echo"), std::string(5000, 'z'), "text/plain"),
         "POST|" + std::string(5000, 'z') + "|text/plain|hamfall"},
    };
    // By value, because the loop adds a header to the request and the table is const.
    for (Case c : cases) {
        c.request.headers.push_back({"X-Game", "hamfall"});
        const std::string method = HttpRequest::MethodName(c.request.method);
        // Two steps of success: Fetch gives a response at all, and Answered says that a server's
        // status came with it. A failed request passes the first and not the second.
        auto r = Fetch(client, c.request);
        ASSERT_TRUE(r) << method;
        EXPECT_TRUE(r->Answered()) << method << ": " << r->error;
        EXPECT_EQ(r->status, 200) << method;
        EXPECT_EQ(r->Text(), c.expectBody) << method;
        EXPECT_EQ(r->Bytes().size(), c.expectBody.size()) << method;
        // Header names in any case, the first value of a repeated one.
        EXPECT_EQ(r->Header("x-echo-method"), method);
        EXPECT_EQ(r->Header("X-ECHO-METHOD"), method);
        EXPECT_EQ(r->Header("content-type"), "text/plain");
        EXPECT_EQ(r->Header("X-Not-Sent"), std::nullopt);
    }
}

// Whether a server answered and what it answered are kept apart: a 404 or 503 is Answered with its
// status, while a refused connection or a timeout has status 0, a failure kind and an error text
// that is not empty.
TEST(HttpClient, StatusesOtherThan200AreAnswersAndTransportFailuresHaveNone) {
    LocalHttpServer local;
    local.server.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        res.status = std::stoi(req.matches[1]);
        // A 204 has no body by definition, so none is set and the client must give an empty text.
        if (res.status != 204) res.set_content("status " + std::string(req.matches[1]), "text/plain");
    });
    local.Start();
    HttpClient client;
    for (int status : {201, 204, 301, 400, 403, 404, 500, 503}) {
        auto r = Fetch(client, HttpRequest::Get(local.Url("/status/" + std::to_string(status))));
        ASSERT_TRUE(r) << status;
        EXPECT_TRUE(r->Answered()) << status << ": " << r->error;
        EXPECT_EQ(r->status, status);
        EXPECT_EQ(r->Text(), status == 204 ? "" : "status " + std::to_string(status));
    }

    SilentServer silent;
    // The silent server sends no answer, so the 300 ms are what ends this request.
    HttpRequest slow = HttpRequest::Get(silent.Url("/never"));
    slow.totalTimeout = 300ms;
    struct Case {
        const char* name;
        HttpRequest request;
        HttpFailure failure;
    };
    const Case failures[] = {
        {"nothing listens", HttpRequest::Get(ClosedPortUrl("/x")), HttpFailure::Network},
        {"the total timeout runs out", slow, HttpFailure::Timeout},
    };
    for (const auto& c : failures) {
        auto r = Fetch(client, c.request);
        ASSERT_TRUE(r) << c.name;
        EXPECT_FALSE(r->Answered()) << c.name;
        EXPECT_EQ(r->failure, c.failure) << c.name << ": " << r->error;
        EXPECT_EQ(r->status, 0) << c.name;
        EXPECT_FALSE(r->error.empty()) << c.name;
    }
}

// Refusals come in two places: an address or header breaking the rules is stopped inside Send,
// before a connection, and a forbidden redirect is stopped during the transfer, so its failure is
// Protocol and not Refused. /target counts its visits, and the count must stay 0 for the request
// with the split header as well as for the hop.
TEST(HttpClient, ForbiddenAddressesAndRedirectsAreRefusedWithALogLine) {
    // Atomic, because handlers run on the server's threads while the test reads the count.
    std::atomic<int> targetHits = 0;
    LocalHttpServer local;
    local.server.Get("/hop",
                     [&](const httplib::Request&, httplib::Response& res) { res.set_redirect(local.Url("/target")); });
    local.server.Get("/target", [&](const httplib::Request&, httplib::Response& res) {
        ++targetHits;
        res.set_content("should not be reached", "text/plain");
    });
    local.Start();
    HttpClient client;
    LogCapture log;

    struct Case {
        const char* name;
        HttpRequest request;
        std::string logLine;
    };
    HttpRequest injected = HttpRequest::Get(local.Url("/target"));
    // Sent as it stands, the line break would end this header and begin a second one, so the
    // request has to be refused whole.
    injected.headers.push_back({"X-Note", "a\r\nX-Evil: 1"});
    const Case refused[] = {
        {"plain http elsewhere", HttpRequest::Get("http://hamfall.invalid/config"),
         "HTTP GET http://hamfall.invalid/config refused: plain http is allowed only to this machine"},
        {"another scheme", HttpRequest::Post("ftp://127.0.0.1/up", "x", "text/plain"),
         "HTTP POST ftp://127.0.0.1/up refused: only https is allowed"},
        {"a header that would start another", injected,
         "HTTP GET " + local.Url("/target") + " refused: a header name or value is not a single line"},
    };
    for (const auto& c : refused) {
        bool sentBack = false;
        HttpResponse got;
        // Send is used instead of Fetch to see the order: the log line is there when Send returns,
        // the callback has not run, and a single Poll runs it. The callback writes to locals of
        // this loop turn, so it has to run before the turn ends.
        client.Send(c.request, [&](const HttpResponse& r) {
            sentBack = true;
            got = r;
        });
        // Refused at once, before any transfer exists; the caller hears of it in the next poll.
        EXPECT_TRUE(log.Contains(LogLevel::Warning, c.logLine)) << c.name;
        EXPECT_FALSE(sentBack) << c.name;
        client.Poll();
        ASSERT_TRUE(sentBack) << c.name;
        EXPECT_EQ(got.failure, HttpFailure::Refused) << c.name;
        EXPECT_EQ(got.status, 0) << c.name;
    }

    // Redirects may lead to https only, so a hop back to plain http ends the request.
    auto hop = Fetch(client, HttpRequest::Get(local.Url("/hop")));
    ASSERT_TRUE(hop);
    EXPECT_EQ(hop->failure, HttpFailure::Protocol) << hop->error;
    EXPECT_EQ(hop->status, 0);
    EXPECT_EQ(targetHits.load(), 0);
}

// The same HTTPS server is asked with and without its certificate as caFile: without it the
// request ends as a Tls failure. A redirect may only lead to another https address, so the count
// of the plain server has to stay 0 at the end.
TEST(HttpClient, HttpsIsAlwaysVerifiedAndRedirectsStayOnIt) {
    const auto cert = TestCertificate::Make(::testing::TempDir());
    ASSERT_TRUE(cert);
    std::atomic<int> plainHits = 0;
    LocalHttpServer plain;
    plain.server.Get("/target", [&](const httplib::Request&, httplib::Response& res) {
        ++plainHits;
        res.set_content("plain", "text/plain");
    });
    plain.Start();
    LocalHttpServer secure(cert->certFile, cert->keyFile);
    secure.server.Get("/ok",
                      [](const httplib::Request&, httplib::Response& res) { res.set_content("secure", "text/plain"); });
    // Counts down by redirecting: /hops/3 leads to 2, 1 and 0, three redirects, and lands. /hops/4
    // needs a fourth, one more than a request follows by default, and ends as a Protocol failure.
    secure.server.Get(R"(/hops/(\d+))", [&](const httplib::Request& req, httplib::Response& res) {
        const int left = std::stoi(req.matches[1]);
        if (left > 0) {
            res.set_redirect(secure.Url("/hops/" + std::to_string(left - 1)));
        } else {
            res.set_content("landed", "text/plain");
        }
    });
    secure.server.Get("/down",
                      [&](const httplib::Request&, httplib::Response& res) { res.set_redirect(plain.Url("/target")); });
    secure.Start();
    HttpClient client;
    struct Case {
        const char* name;
        const char* path;
        bool trusted;
        HttpFailure failure;
        const char* body;
    };
    const Case cases[] = {
        {"a certificate nobody vouches for", "/ok", false, HttpFailure::Tls, ""},
        {"a trusted certificate", "/ok", true, HttpFailure::None, "secure"},
        {"three redirects", "/hops/3", true, HttpFailure::None, "landed"},
        {"four redirects", "/hops/4", true, HttpFailure::Protocol, ""},
        {"a redirect down to plain http", "/down", true, HttpFailure::Protocol, ""},
    };
    for (const auto& c : cases) {
        HttpRequest request = HttpRequest::Get(secure.Url(c.path));
        if (c.trusted) request.caFile = cert->certFile;
        auto r = Fetch(client, request);
        ASSERT_TRUE(r) << c.name;
        EXPECT_EQ(r->failure, c.failure) << c.name << ": " << r->error;
        EXPECT_EQ(r->Text(), c.body) << c.name;
        if (c.failure == HttpFailure::None) {
            EXPECT_EQ(r->status, 200) << c.name;
        }
    }
    // A request that follows no redirect has the 3xx for its answer.
    HttpRequest direct = HttpRequest::Get(secure.Url("/hops/1"));
    direct.caFile = cert->certFile;
    // With no redirects allowed, the first 302 is not a failure but the answer, Location included;
    // going over the default limit above ends in a failure instead.
    direct.maxRedirects = 0;
    auto r = Fetch(client, direct);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->Answered()) << r->error;
    EXPECT_EQ(r->status, 302);
    EXPECT_EQ(r->Header("Location"), secure.Url("/hops/0"));
    EXPECT_EQ(plainHits.load(), 0);
}

// The bound counts body bytes and is inclusive: 256 KiB under a bound of 256 KiB fits, under 64
// KiB it fails as TooLarge. What is left of a cut body may not be over the bound either.
TEST(HttpClient, BodiesOverTheBoundAreCutOffAndTheRequestFails) {
    LocalHttpServer local;
    const std::string quarter(256 * 1024, 'q');
    local.server.Get("/fixed",
                     [&](const httplib::Request&, httplib::Response& res) { res.set_content(quarter, "text/plain"); });
    // Chunked without end: no length tells the client in advance.
    local.server.Get("/endless", [](const httplib::Request&, httplib::Response& res) {
        // Writes 16 KiB at a time for as long as the connection takes them; once the client has
        // cut it off, write fails and its false result ends the provider.
        res.set_chunked_content_provider("text/plain", [](std::size_t, httplib::DataSink& sink) {
            static const std::string chunk(16 * 1024, 'e');
            return sink.write(chunk.data(), chunk.size());
        });
    });
    local.Start();
    HttpClient client;
    struct Case {
        const char* path;
        std::size_t bound;
        bool fits;
    };
    const Case cases[] = {
        {"/fixed", 64 * 1024, false},
        {"/fixed", 256 * 1024, true},
        {"/endless", 64 * 1024, false},
        {"/endless", 1024 * 1024, false},  // the default bound
    };
    for (const auto& c : cases) {
        LogCapture log;
        HttpRequest request = HttpRequest::Get(local.Url(c.path));
        request.maxBodyBytes = c.bound;
        auto r = Fetch(client, request);
        ASSERT_TRUE(r) << c.path;
        if (c.fits) {
            EXPECT_TRUE(r->Answered()) << c.path << ": " << r->error;
            EXPECT_EQ(r->body.size(), quarter.size());
            continue;
        }
        EXPECT_EQ(r->failure, HttpFailure::TooLarge) << c.path << " " << c.bound << ": " << r->error;
        EXPECT_LE(r->body.size(), c.bound);
        const std::string line = "HTTP GET " + local.Url(c.path) + " failed: the answer went over " +
                                 std::to_string(c.bound) + " bytes and was cut off";
        EXPECT_TRUE(log.Contains(LogLevel::Warning, line)) << line;
    }
}

// Eight requests hang at a server that never answers. Thirty steps of the world must go on around
// them without a long wait, all eight must still be pending after that, and shutting down must
// drop them quickly without running a single callback.
TEST(HttpClient, AHangingServerHoldsUpNoFrameAndQuittingDoesNotWaitForIt) {
    SilentServer silent;
    bool anyCallback = false;
    HttpClient& client = HttpClient::Default();
    for (int i = 0; i < 8; ++i) {
        HttpRequest r = i % 2 ? HttpRequest::Post(silent.Url("/reward"), "{}", "application/json")
                              : HttpRequest::Get(silent.Url("/config"));
        client.Send(r, [&](const HttpResponse&) { anyCallback = true; });
    }
    double slowestFrame = 0;
    for (int frame = 0; frame < 30; ++frame) {
        const auto start = std::chrono::steady_clock::now();
        World::Get().Step(1.0 / 60);
        slowestFrame = std::max(slowestFrame, SecondsSince(start));
    }
    EXPECT_EQ(client.Pending(), 8u);
    const auto start = std::chrono::steady_clock::now();
    HttpClient::ShutdownDefault();
    const double quit = SecondsSince(start);
    // Generous bounds for a shared machine; bench/ measures the real figures.
    EXPECT_LT(slowestFrame, 0.5);
    EXPECT_LT(quit, 1.0);
    EXPECT_FALSE(anyCallback);
    RecordProperty("slowest_frame_s", std::to_string(slowestFrame));
    RecordProperty("quit_s", std::to_string(quit));

    // A client that is shut down sends nothing more and says so.
    HttpClient closed;
    closed.Shutdown();
    // Fetch still gets a response here: a client that is shut down reports Refused and does not
    // leave its caller waiting.
    auto r = Fetch(closed, HttpRequest::Get(silent.Url("/late")));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->failure, HttpFailure::Refused);
}

// Five requests go out: three counted, one cancelled before the first frame and one whose callback
// throws. Outcomes are delivered as the world steps, so ran is still 0 after the last Send and 3
// at the end; the thread id is compared in each counted callback.
TEST(HttpClient, CallbacksRunOnTheMainThreadInAFrameOrNotAtAll) {
    LocalHttpServer local;
    AddEcho(local.server);
    local.server.Get("/throw", [](const httplib::Request&, httplib::Response& res) { res.set_content("x", "a/b"); });
    local.Start();
    const std::thread::id main = std::this_thread::get_id();
    HttpClient& client = HttpClient::Default();
    int ran = 0, offMain = 0, cancelledRan = 0;
    const auto check = [&](const HttpResponse& r) {
        EXPECT_TRUE(r.Answered()) << r.error;
        ++ran;
        if (std::this_thread::get_id() != main) ++offMain;
    };
    const auto cancelled =
        client.Send(HttpRequest::Get(local.Url("/echo")), [&](const HttpResponse&) { ++cancelledRan; });
    // Five connections at once at most: the server's listen backlog drops more, and the
    // kernel would retry them a second later.
    for (int i = 0; i < 3; ++i) client.Send(HttpRequest::Get(local.Url("/echo")), check);
    client.Cancel(cancelled);
    LogCapture log;
    client.Send(HttpRequest::Get(local.Url("/throw")), [](const HttpResponse&) { throw std::runtime_error("boom"); });
    EXPECT_EQ(ran, 0);  // never inside Send
    // The loop normally ends when nothing is pending; the 20 s are a stop for a request that
    // hangs, and the checks below then report what did not arrive.
    const auto until = std::chrono::steady_clock::now() + 20s;
    while (client.Pending() > 0 && std::chrono::steady_clock::now() < until) {
        // Waits up to 100 ms for a transfer to finish, so the loop does not spin; the callbacks
        // themselves run in the Step after it.
        client.WaitForOutcome(100ms);
        World::Get().Step(1.0 / 60);
    }
    EXPECT_EQ(ran, 3);
    EXPECT_EQ(offMain, 0);
    EXPECT_EQ(cancelledRan, 0);
    // A callback's exception stays out of the frame.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "HTTP GET " + local.Url("/throw") + ": its callback failed: boom"));
}

// The four values travel by different ways: two in the path and in the secrets list, one in the
// Authorization header, one in a token header. The last two are not in the list, so they have to
// be hidden by the header that carries them. Four requests cover four outcomes: success, status
// 500, a closed port and a refusal before sending.
TEST(HttpClient, SecretsNeverReachTheLog) {
    // One value has characters that EscapeSegment changes, so its written form in the path differs
    // from its plain one; the search at the end looks for both.
    const std::string key = "k3y-Q81Z", secret = "s3cr+t/Ω", bearer = "tok-7731", token = "tok-5520";
    LocalHttpServer local;
    local.server.Get(R"(/api/mediation/.*)", [](const httplib::Request& req, httplib::Response& res) {
        res.status = req.get_header_value("X-Fail").empty() ? 200 : 500;
        res.set_content("{}", "application/json");
    });
    local.Start();
    const std::string logPath = ::testing::TempDir() + "/web-secrets.log";
    ASSERT_TRUE(Log::OpenFile(logPath));
    LogCapture log;
    HttpClient client;
    const std::string path =
        "/api/mediation/1/" + HttpSafety::EscapeSegment(key) + "/" + HttpSafety::EscapeSegment(secret);
    auto marked = [&](std::string url) {
        HttpRequest r = HttpRequest::Get(std::move(url));
        r.headers = {{"Authorization", "Bearer " + bearer}, {"X-Stamora-Token", token}, {"X-Echo", secret}};
        r.secrets = {key, secret};
        return r;
    };
    HttpRequest failing = marked(local.Url(path));
    failing.headers.push_back({"X-Fail", "1"});
    const HttpRequest requests[] = {marked(local.Url(path)), failing, marked(ClosedPortUrl(path)),
                                    marked("http://hamfall.invalid" + path)};
    for (const auto& r : requests) ASSERT_TRUE(Fetch(client, r));
    // Closed before it is read back, so that what was logged is in the file.
    Log::CloseFile();

    std::ifstream in(logPath);
    std::stringstream file;
    file << in.rdbuf();
    std::string all = file.str();
    // The file and the captured lines are searched as one text, so neither way out of the log is
    // missed.
    for (const auto& line : log.Lines()) all += line.text + "\n";
    // First the masks must be there: an empty log would also hold no secret, and the search below
    // would pass for nothing.
    EXPECT_NE(all.find("/api/mediation/1/***/***"), std::string::npos) << all;
    EXPECT_NE(all.find("Authorization: ***"), std::string::npos) << all;
    for (const std::string& s : {key, secret, HttpSafety::EscapeSegment(secret), bearer, token})
        EXPECT_EQ(all.find(s), std::string::npos) << s << " in:\n" << all;
}
