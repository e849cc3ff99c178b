/*
 * Runs HTTP transfers on one worker thread and hands their results back on the thread that calls
 * Poll. Send checks a request, records its callback in `waiting` and queues a Transfer; the worker
 * drives it with curl's multi interface and puts an Outcome in a second queue, which Poll empties
 * to run the callbacks. The queues, the cancel list and `stopping` are shared under one mutex,
 * while `waiting` has no lock and belongs to the main thread. Shutdown stops and joins the worker
 * before it frees the multi handle.
 */
#include "engine/HttpClient.h"

#include "engine/HttpSafety.h"
#include "engine/Log.h"
#include "engine/Reachability.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace engine {

namespace {
// Headers beyond this are no answer the game needs; the bound keeps a hostile server from
// growing them without end.
constexpr std::size_t kMaxHeaderBytes = 64 * 1024;

// One request with the buffers curl writes into. Curl keeps raw pointers to this object, its body
// and its error text, so it stays at one heap address and is passed between the queues by
// unique_ptr.
struct Transfer {
    HttpClient::RequestId id = 0;
    HttpRequest request;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    std::string rawHeaders;
    std::string body;
    bool tooLarge = false;
    char errorText[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        // The easy handle still refers to the header list, so it is cleaned up first. Freeing a
        // null list does nothing.
        if (easy) curl_easy_cleanup(easy);
        curl_slist_free_all(headerList);
    }
};

struct Outcome {
    HttpClient::RequestId id;
    HttpResponse response;
};

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    // Compares against the room left instead of adding, so the sum cannot overflow. With a limit
    // of 100 and 90 bytes held, 10 more fit but 11 stop the transfer; the min keeps the
    // subtraction from going below zero.
    if (n > t->request.maxBodyBytes - std::min(t->request.maxBodyBytes, t->body.size())) {
        t->tooLarge = true;
        return 0;  // anything short of n makes curl stop the transfer
    }
    t->body.append(data, n);
    return n;
}

std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    // Curl also passes in status lines and the headers of followed redirects, so the bound applies
    // to their total and not to the last answer alone.
    if (t->rawHeaders.size() + n > kMaxHeaderBytes) {
        t->tooLarge = true;
        return 0;
    }
    t->rawHeaders.append(data, n);
    return n;
}

bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

// Curl sends header lines as given. A value such as "a\r\nX: b" would go out as two headers, and a
// colon inside a name would move the point where the value starts.
std::optional<std::string> HeaderRefusal(const HttpRequest& r) {
    for (const auto& [name, value] : r.headers)
        if (name.empty() || HasLineBreak(name) || HasLineBreak(value) || name.find(':') != std::string::npos)
            return "a header name or value is not a single line";
    if (HasLineBreak(r.contentType)) return "the content type is not a single line";
    return std::nullopt;
}

// Every setting that the safety rules depend on is set here, on every request.
bool Configure(Transfer& t) {
    t.easy = curl_easy_init();
    if (!t.easy) return false;
    CURL* e = t.easy;
    const HttpRequest& r = t.request;
    curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
    // Keeps curl from using signals for its timeouts, which would not suit a program with several
    // threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are held to https even when the first address was http.
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, r.maxRedirects > 0 ? 1L : 0L);
    // Curl reads -1 as no limit, so a negative count is turned into 0, and the line above then
    // switches following off.
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(std::max(r.maxRedirects, 0)));
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!r.caFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, r.caFile.c_str());
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(r.connectTimeout.count()));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(r.totalTimeout.count()));
    // This stops a transfer early when the server announces its size. OnBody counts the bytes that
    // really arrive, which covers answers without an announced length.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.maxBodyBytes));
    // Cleaning up a transfer must not wait for a name lookup still under way: quitting never
    // waits on the network.
    curl_easy_setopt(e, CURLOPT_QUICK_EXIT, 1L);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorText);
    curl_easy_setopt(e, CURLOPT_USERAGENT, "Hamfall");
    // A proxy cannot reach this machine's loopback on our behalf.
    if (r.url.starts_with("http://")) curl_easy_setopt(e, CURLOPT_NOPROXY, "*");
    switch (r.method) {
        case HttpMethod::Get:
            curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
            break;
        case HttpMethod::Put:
            // PUT goes out as a POST with its method name replaced, so both share the body
            // settings below.
            curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, "PUT");
            [[fallthrough]];
        case HttpMethod::Post:
            curl_easy_setopt(e, CURLOPT_POST, 1L);
            // Curl does not copy these bytes. They stay valid because the Transfer owns the
            // request and outlives its easy handle; the explicit size lets the body contain zero
            // bytes.
            curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.body.data());
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
            break;
    }
    for (const auto& [name, value] : r.headers)
        t.headerList = curl_slist_append(t.headerList, (name + ": " + value).c_str());
    if (r.method != HttpMethod::Get && !r.contentType.empty())
        t.headerList = curl_slist_append(t.headerList, ("Content-Type: " + r.contentType).c_str());
    // No waiting a second for "100 Continue" before a body is sent.
    t.headerList = curl_slist_append(t.headerList, "Expect:");
    // Curl keeps the pointer to this list without copying it, so the list is freed by the Transfer
    // and not here.
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headerList);
    return true;
}

// Turns curl's result into a response. Any completed exchange is parsed as an answer, a 404
// included, since curl is not told to fail on error statuses; the failure kinds are for transfers
// that did not complete.
HttpResponse Finish(Transfer& t, CURLcode code) {
    if (code == CURLE_OK) {
        long status = 0;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        return HttpResponse::Parse(static_cast<int>(status), t.rawHeaders, std::move(t.body));
    }
    std::string message = curl_easy_strerror(code);
    if (t.errorText[0]) message += std::string(": ") + t.errorText;
    // Has to come before the switch: when a callback stops the transfer, curl reports a write
    // error, which would otherwise end up as a Protocol failure.
    if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
        return HttpResponse::Failed(
            HttpFailure::TooLarge,
            "the answer went over " + std::to_string(t.request.maxBodyBytes) + " bytes and was cut off");
    switch (code) {
        case CURLE_OPERATION_TIMEDOUT:
            return HttpResponse::Failed(HttpFailure::Timeout, message);
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_CONNECT:
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_GOT_NOTHING:
            return HttpResponse::Failed(HttpFailure::Network, message);
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
            return HttpResponse::Failed(HttpFailure::Tls, message);
        default:
            return HttpResponse::Failed(HttpFailure::Protocol, message);
    }
}

std::unique_ptr<HttpClient>& DefaultSlot() {
    static std::unique_ptr<HttpClient> client;
    return client;
}
}  // namespace

// The state that the client and its worker share. It lives behind a unique_ptr, so the reference
// captured by the worker thread stays good until Shutdown has joined it.
struct HttpClient::Shared {
    // Between the threads, under `mutex`.
    std::mutex mutex;
    std::condition_variable outcomeReady;
    std::deque<std::unique_ptr<Transfer>> incoming;
    // Ids whose transfers the worker should drop. An id that has already finished matches nothing
    // there and is ignored.
    std::vector<RequestId> cancels;
    std::vector<Outcome> outcomes;
    bool stopping = false;
    // Mirrors !outcomes.empty(), so that the poll of a frame with nothing new takes no lock.
    std::atomic<bool> outcomesWaiting = false;

    // Set up before the worker starts and taken down after it ends.
    CURLM* multi = nullptr;
    std::thread worker;

    // The main thread's own.
    struct Waiting {
        Callback done;
        std::string description;  // method and address, secrets masked
        // Kept after the request has moved to the worker, because error text that arrives later
        // may need masking too.
        std::vector<std::string> secrets;
        bool logged = true;
    };
    std::unordered_map<RequestId, Waiting> waiting;
    // Starts at 1, which leaves 0 as the id of a Transfer that has not been given one.
    RequestId nextId = 1;
    // The main thread's own mark, which Send can read without the lock; `stopping` is the worker's
    // counterpart under the mutex.
    bool shutDown = false;

    // Called by the worker for finished transfers and by Send for refused ones. The flag is raised
    // under the same lock as the push, so it cannot disagree with the queue once the lock is free.
    void Deliver(RequestId id, HttpResponse response) {
        {
            std::lock_guard lock(mutex);
            outcomes.push_back({id, std::move(response)});
            outcomesWaiting.store(true, std::memory_order_release);
        }
        outcomeReady.notify_all();
    }

    // The worker's loop: take new work, apply cancels, let curl progress, deliver what finished,
    // then sleep. `active` is local, so the running transfers need no lock.
    void Run() {
        std::unordered_map<CURL*, std::unique_ptr<Transfer>> active;
        for (;;) {
            std::deque<std::unique_ptr<Transfer>> fresh;
            std::vector<RequestId> cancelled;
            {
                std::lock_guard lock(mutex);
                if (stopping) break;
                // Both lists are taken under one lock, so a cancel is never seen before the
                // request it belongs to. Swapping keeps the lock short and leaves curl's work
                // outside it.
                fresh.swap(incoming);
                cancelled.swap(cancels);
            }
            for (auto& t : fresh) {
                if (!Configure(*t)) {
                    Deliver(t->id, HttpResponse::Failed(HttpFailure::Protocol, "the transfer could not be set up"));
                    continue;
                }
                curl_multi_add_handle(multi, t->easy);
                // Copied first, because `t` is moved from in the emplace and could not supply its
                // own key.
                CURL* easy = t->easy;
                active.emplace(easy, std::move(t));
            }
            // After the new ones are in: a request cancelled right after it was sent is among them.
            for (RequestId id : cancelled) {
                // `active` is keyed by curl's handle, so an id has to be searched for.
                for (auto it = active.begin(); it != active.end(); ++it) {
                    if (it->second->id != id) continue;
                    curl_multi_remove_handle(multi, it->first);
                    active.erase(it);
                    break;
                }
            }
            int running = 0;
            curl_multi_perform(multi, &running);
            int left = 0;
            while (CURLMsg* m = curl_multi_info_read(multi, &left)) {
                if (m->msg != CURLMSG_DONE) continue;
                auto it = active.find(m->easy_handle);
                if (it == active.end()) continue;
                // The message belongs to curl and does not survive the removal of its handle, so
                // the result is copied out before that.
                const CURLcode code = m->data.result;
                curl_multi_remove_handle(multi, it->first);
                // Finish moves the body out of the Transfer and reads its handle, so the entry is
                // erased afterwards.
                Deliver(it->second->id, Finish(*it->second, code));
                active.erase(it);
            }
            // Wakes for socket activity, a timeout of curl's, or curl_multi_wakeup from Send,
            // Cancel and Shutdown.
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
        // Transfers still running at shutdown are detached before clear() destroys their easy
        // handles. They deliver no outcome.
        for (auto& [easy, t] : active) curl_multi_remove_handle(multi, easy);
        active.clear();
    }
};

HttpClient::HttpClient() : shared(std::make_unique<Shared>()) {
    static std::once_flag curlReady;
    // Curl's global setup has to precede its other calls and is wanted once per process, however
    // many clients are made.
    std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

HttpClient::~HttpClient() { Shutdown(); }

HttpClient& HttpClient::Default() {
    auto& slot = DefaultSlot();
    if (!slot) slot = std::make_unique<HttpClient>();
    return *slot;
}

void HttpClient::PollDefault() {
    // Does not create a client: if Default was not used there is nothing to poll, but reachability
    // is updated regardless.
    if (auto& slot = DefaultSlot()) slot->Poll();
    Reachability::Update();
}

void HttpClient::ShutdownDefault() {
    if (auto& slot = DefaultSlot()) {
        slot->Shutdown();
        // Leaves the slot empty, so a later call to Default would make a new client with its own
        // worker.
        slot.reset();
    }
}

HttpClient::RequestId HttpClient::Send(HttpRequest request, Callback done) {
    Shared& s = *shared;
    const RequestId id = s.nextId++;
    std::string description =
        HttpSafety::Mask(std::string(HttpRequest::MethodName(request.method)) + " " + request.url, request.secrets);
    // Registered before the checks so that a refusal finds its callback in Poll just like a real
    // answer.
    s.waiting[id] = {std::move(done), description, request.secrets, request.logged};
    std::optional<std::string> refusal = HttpSafety::RefusalReason(request.url);
    if (!refusal) refusal = HeaderRefusal(request);
    if (!refusal && s.shutDown) refusal = "the network is shut down";
    // The worker starts with the first request that passes the checks, so a client that sends
    // nothing has no thread. If curl's setup fails, the next Send tries again.
    if (!refusal && !s.worker.joinable()) {
        s.multi = curl_multi_init();
        if (s.multi) {
            s.worker = std::thread([&s] { s.Run(); });
        } else {
            refusal = "the network could not be set up";
        }
    }
    if (refusal) {
        // Nothing was opened; the caller still hears of it, in the next Poll like any outcome.
        Log::Warning("HTTP " + description + " refused: " + *refusal);
        s.Deliver(id, HttpResponse::Failed(HttpFailure::Refused, *refusal));
        return id;
    }
    if (request.logged) {
        std::string line = "HTTP " + description;
        if (!request.headers.empty())
            line += " [" + HttpSafety::DescribeHeaders(request.headers, request.secrets) + "]";
        Log::Info(line);
    }
    auto t = std::make_unique<Transfer>();
    t->id = id;
    // The request is gone from here on; the description, secrets and logging choice were copied
    // into `waiting` above.
    t->request = std::move(request);
    {
        std::lock_guard lock(s.mutex);
        s.incoming.push_back(std::move(t));
    }
    // The worker may be asleep in curl_multi_poll for up to a second. Curl remembers a wakeup sent
    // just before the sleep, so the new request is not left waiting.
    curl_multi_wakeup(s.multi);
    return id;
}

void HttpClient::Cancel(RequestId id) {
    Shared& s = *shared;
    // Removing the entry is what silences the callback, even when the outcome is already queued.
    // Stopping the transfer only saves work, and an unknown or finished id does nothing.
    if (s.waiting.erase(id) == 0) return;
    // Without a multi handle there is no worker and so no transfer to stop.
    if (!s.multi) return;
    {
        std::lock_guard lock(s.mutex);
        s.cancels.push_back(id);
    }
    curl_multi_wakeup(s.multi);
}

void HttpClient::Poll() {
    Shared& s = *shared;
    if (!s.outcomesWaiting.load(std::memory_order_acquire)) return;
    std::vector<Outcome> ready;
    {
        std::lock_guard lock(s.mutex);
        // Takes the batch and lowers the flag in one locked step. The callbacks then run without
        // the lock, so they may call Send or Cancel; an outcome queued meanwhile waits for the
        // next Poll.
        ready.swap(s.outcomes);
        s.outcomesWaiting.store(false, std::memory_order_relaxed);
    }
    for (auto& o : ready) {
        // Looked up afresh for each outcome, because an earlier callback in this batch may have
        // cancelled a later request.
        auto it = s.waiting.find(o.id);
        if (it == s.waiting.end()) continue;  // cancelled
        // Moved out and erased before the call: a callback that sends another request may rehash
        // the map and invalidate `it`. Pending also no longer counts this request by then.
        Shared::Waiting w = std::move(it->second);
        s.waiting.erase(it);
        const HttpResponse& r = o.response;
        if (w.logged && r.Answered()) {
            Log::Info("HTTP " + w.description + ": " + std::to_string(r.status));
        } else if (w.logged && r.failure != HttpFailure::Refused) {
            // The description is masked already, but curl's error text is not. Refusals are left
            // out because Send has logged them.
            Log::Warning(HttpSafety::Mask("HTTP " + w.description + " failed: " + r.error, w.secrets));
        }
        Reachability::Report(r);
        if (!w.done) continue;
        // A callback's fault is its own; the frame and the other callbacks go on.
        try {
            w.done(r);
        } catch (const std::exception& e) {
            Log::Error("HTTP " + w.description + ": its callback failed: " + e.what());
        } catch (...) {
            Log::Error("HTTP " + w.description + ": its callback failed");
        }
    }
}

// Drops outstanding requests without running their callbacks and waits for the worker to end. A
// second call, such as the destructor's, finds no worker and no multi handle and changes nothing
// more.
void HttpClient::Shutdown() {
    Shared& s = *shared;
    s.shutDown = true;
    s.waiting.clear();
    {
        std::lock_guard lock(s.mutex);
        // Set under the mutex so that the worker sees it at its next turn. An outcome it still
        // delivers after the clear below finds no entry in `waiting` and is dropped by Poll.
        s.stopping = true;
        s.incoming.clear();
        s.outcomes.clear();
        s.outcomesWaiting = false;
    }
    s.outcomeReady.notify_all();
    if (s.worker.joinable()) {
        curl_multi_wakeup(s.multi);
        // The worker uses `multi` until it ends, so the join has to come before the cleanup.
        s.worker.join();
    }
    if (s.multi) {
        curl_multi_cleanup(s.multi);
        s.multi = nullptr;
    }
}

// Counts requests whose callback has not been reached yet, including refused ones that wait for
// the next Poll; cancelled ones are already out.
std::size_t HttpClient::Pending() const { return shared->waiting.size(); }

bool HttpClient::WaitForOutcome(std::chrono::milliseconds limit) {
    Shared& s = *shared;
    std::unique_lock lock(s.mutex);
    // The condition covers spurious wakeups and returns at once if an outcome is already queued.
    // It runs no callbacks, so a true result is followed by Poll; a timeout or a shutdown gives
    // false.
    return s.outcomeReady.wait_for(lock, limit, [&] { return !s.outcomes.empty() || s.stopping; }) && !s.stopping;
}

}  // namespace engine
