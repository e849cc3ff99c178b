/*
 * Runs both sides of linking a game to a player: the game's endpoints and the HTML forms for a
 * person, sharing one list of connections and one player state behind a single mutex. Connect
 * opens a connection with a user code for the person and a token for the game, Confirm ties that
 * code to a username, and Poll then hands out the direct token once. That token opens Achievements
 * and Collect by way of LinkedPlayer. Connections stay in memory, while changes to players go to
 * the state file through Save. Load writes the ids and the state without the lock, so it has to
 * finish before requests arrive.
 */
#include "PlatformService.h"

#include "DataFile.h"
#include "PlatformCrypto.h"
#include "QrPng.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <ctime>

namespace hamfall::services {

namespace {

/// Now in UTC, "yyyy-MM-ddTHH:mm:ssZ" as the platform writes its dates.
std::string UtcNow() {
    const std::time_t t = std::time(nullptr);
    // gmtime_r fills this local struct instead of a shared static one, so requests on several
    // threads cannot overwrite each other's time.
    std::tm utc{};
    gmtime_r(&t, &utc);
    // The format yields 20 characters and a terminating null, which fits.
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

/// 1..maxChars characters (UTF-8 sequences count as one), none of them a control character.
bool PrintableText(const std::string& text, size_t maxChars) {
    size_t chars = 0;
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7f) return false;
        // UTF-8 continuation bytes have the form 10xxxxxx and are not counted. "é" is 0xC3 0xA9:
        // the first byte counts, the second gives 0x80 under the mask and does not, so the total
        // is 1.
        if ((c & 0xc0) != 0x80) ++chars;
    }
    return chars >= 1 && chars <= maxChars;
}

// Takes 1 to 32 bytes of ASCII letters, digits, '_', '.' and '-'. The ranges are spelled out
// instead of using isalnum, so the locale has no say in which names pass.
bool ValidUsername(const std::string& text) {
    if (text.empty() || text.size() > 32) return false;
    return std::all_of(text.begin(), text.end(), [](unsigned char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
               c == '-';
    });
}

// Strips spaces, tabs and line ends on both sides; a text of nothing else comes back empty. For "
// ab\n" first is 1 and the last kept position is 2, so 2 - 1 + 1 = 2 characters are copied.
std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Building the object through the JSON library escapes quotes and backslashes in the text, so a
// message may quote JSON itself, as the refusals in Connect and Collect do.
void AnswerError(httplib::Response& res, int status, const std::string& text) {
    ServiceContext::AnswerJson(res, status, nlohmann::json{{"error", text}}.dump());
}

/// A request of the game's that the platform cannot read: 400, and a line for whoever writes
/// the client.
void Refuse(httplib::Response& res, ServiceContext& context, const char* endpoint, const std::string& text) {
    context.log.Line(std::string("platform: ") + endpoint + " refused: " + text);
    AnswerError(res, 400, text);
}

// Title and text go to Message as they are, with user codes and usernames from the form in them;
// the escaping belongs to PlatformPage, so do not escape here as well.
void AnswerPage(httplib::Response& res, int status, const std::string& title, const std::string& text) {
    res.status = status;
    res.set_content(PlatformPage::Message(title, text), "text/html; charset=utf-8");
}

/// A form posted from another site's page (a browser names it in Origin) could link or drop
/// players behind the person's back; only the platform's own page may post.
bool FromOwnPage(const httplib::Request& req) {
    // Clients that are not browsers usually send no Origin, so its absence is accepted. When it is
    // there, it has to equal the request's own Host, port included; an Origin of "null" therefore
    // fails.
    if (!req.has_header("Origin")) return true;
    return req.get_header_value("Origin") == "http://" + req.get_header_value("Host");
}

/// The address the request reached, as the app link names it: its Host when that is a plain
/// host and port, else the loopback port it came in on.
std::string OwnAddress(const httplib::Request& req) {
    // The value ends up in a link, a QR code and a response header, so only characters of a host
    // and port get through. Brackets and colons are among them for IPv6 hosts; a slash, a space or
    // a quote brings the loopback fallback.
    const std::string host = req.get_header_value("Host");
    const bool plain =
        !host.empty() && host.size() <= 255 && std::all_of(host.begin(), host.end(), [](unsigned char c) {
            return std::isalnum(c) || c == '.' || c == '-' || c == ':' || c == '[' || c == ']';
        });
    return plain ? host : "127.0.0.1:" + std::to_string(req.local_port);
}

// Compared with the whole Accept header as one text, so another order or spacing of the same types
// also counts as a mismatch. The only consequence is a log line.
constexpr const char* gameAccept = "application/vnd.stproduct.app.v1+json;charset=utf-8, image/png";

// Time a connection is still kept after its token has run out; Prune adds it to the token's
// lifetime.
constexpr auto forgetAfter = std::chrono::minutes(10);
// Upper limit of the connection list, kept by Prune making room before Connect adds one.
constexpr size_t maxConnections = 200;

}  // namespace

// In the initialisers the name options means the parameter, which is copied and not moved from, so
// its stateFile can still be read for the second member. An empty path selects the default
// location.
PlatformService::PlatformService(PlatformOptions options)
    : options(options), stateFile(options.stateFile.empty() ? PlatformStateFile::DefaultPath() : options.stateFile) {}

// Needs the settings file to be set first, as the path of bundles.json is derived from it.
// Problems found here become warnings and leave the defaults in place; the returned text is empty
// in every case.
std::string PlatformService::Load(ServiceContext& context) {
    std::string error;
    // The emulator already refused a settings file it cannot read; here only the platform's
    // object, which may be missing (the defaults are the test build's).
    auto settings = DataFile::Read(settingsFile, error);
    if (settings.is_object() && settings.contains("stamora")) {
        const auto& s = settings["stamora"];
        // value() throws on anything but an object, hence the is_object test in front of it. Both
        // ids have to be texts before either is taken over, so a half-filled object never mixes
        // one configured id with one default.
        if (s.is_object() && s.value("vendorID", nlohmann::json()).is_string() &&
            s.value("productID", nlohmann::json()).is_string()) {
            vendorId = s["vendorID"];
            productId = s["productID"];
        } else {
            context.log.Warning(settingsFile.string() +
                                ": \"stamora\" needs the texts \"vendorID\" and \"productID\"; the platform expects " +
                                vendorId + " and " + productId);
        }
    }
    const auto bundlesFile = settingsFile.parent_path() / "bundles.json";
    if (std::filesystem::exists(bundlesFile)) {
        auto bundles = DataFile::Read(bundlesFile, error);
        // Collected apart from bundleIds so that the defaults survive when no entry has a text
        // "id". Entries without one are skipped, not treated as an error.
        std::vector<std::string> ids;
        if (bundles.is_object() && bundles.value("bundles", nlohmann::json()).is_array()) {
            for (const auto& b : bundles["bundles"])
                if (b.is_object() && b.value("id", nlohmann::json()).is_string()) ids.push_back(b["id"]);
        }
        if (ids.empty()) {
            context.log.Warning(bundlesFile.string() + ": no bundle ids in \"bundles\"; the page offers the defaults");
        } else {
            bundleIds = std::move(ids);
        }
    }
    std::string warning;
    state = stateFile.Load(warning);
    if (!warning.empty()) context.log.Warning(warning);
    return {};
}

void PlatformService::Register(httplib::Server& server, ServiceContext& context) {
    // Wraps a member function as a route of the game's back-end. Answer is given the endpoint's
    // name and the real work as a callback, and the mutex is taken inside that callback, so the
    // handlers must not lock it again. The lambdas hold this and context by reference, so both
    // have to outlive the server.
    auto locked = [this, &context](const char* endpoint, auto handler) {
        return [this, &context, endpoint, handler](const httplib::Request& req, httplib::Response& res) {
            // Answered all the same: the line is for whoever writes the game's client.
            if (req.get_header_value("Accept") != gameAccept)
                context.log.Line(std::string("platform: ") + endpoint + " request without the game's Accept header (" +
                                 (req.has_header("Accept") ? "\"" + req.get_header_value("Accept") + "\"" : "none") +
                                 ")");
            context.Answer(endpoint, res, [&](httplib::Response& out) {
                std::lock_guard lock(mutex);
                (this->*handler)(req, out, context);
            });
        };
    };
    // Wraps a form handler: the origin is checked before the lock is taken, so a refused form
    // reaches neither the state nor the mutex. These routes do not pass through Answer, unlike
    // those made by locked.
    auto page = [this, &context](auto handler) {
        return [this, &context, handler](const httplib::Request& req, httplib::Response& res) {
            if (!FromOwnPage(req)) {
                AnswerPage(res, 403, "Refused", "Only the platform's own page may send this form.");
                return;
            }
            std::lock_guard lock(mutex);
            (this->*handler)(req, res, context);
        };
    };
    const std::string api = apiBase;
    // Each group in a pattern becomes an entry of req.matches, counted from 1. Connect has the
    // vendor in 1 and the product in 2; in the other back-end routes the product is 1, which
    // LinkedPlayer relies on, and Collect finds the achievement in 2.
    server.Post(api + "/vendors/([^/]+)/products/([^/]+)/qr-code", locked(connectEndpoint, &PlatformService::Connect));
    server.Post(api + "/products/([^/]+)/token", locked(tokenEndpoint, &PlatformService::Poll));
    server.Get(api + "/products/([^/]+)/achievements", locked(achievementsEndpoint, &PlatformService::Achievements));
    server.Put(api + "/products/([^/]+)/achievements/([^/]+)/collect",
               locked(collectEndpoint, &PlatformService::Collect));

    server.Get("/platform", [this, &context](const httplib::Request&, httplib::Response& res) {
        std::lock_guard lock(mutex);
        // Pruning comes first so that the page does not list connections that are due to be
        // forgotten.
        Prune();
        res.set_content(PlatformPage::Overview(state, connections, PageContext(context)), "text/html; charset=utf-8");
    });
    server.Get("/platform/store", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(PlatformPage::Store(), "text/html; charset=utf-8");
    });
    server.Get("/platform/connect/([^/]+)", [this, &context](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex);
        const auto* c = FindConnection(req.matches[1].str());
        const auto pageContext = PageContext(context);
        // Expired entries stay in the list for a while, so finding one is not enough. The same
        // instant from pageContext serves this test and the page, so they cannot disagree about a
        // connection on the edge of expiry.
        if (!c || c->Expired(pageContext.now, options.tokenTtlSeconds)) {
            AnswerPage(res, 404, "No such connection",
                       "This code is unknown or has expired: start linking again in the game.");
            return;
        }
        res.set_content(PlatformPage::Connection(*c, pageContext), "text/html; charset=utf-8");
    });
    server.Post("/platform/confirm", page(&PlatformService::Confirm));
    server.Post("/platform/grant", page(&PlatformService::Grant));
    server.Post("/platform/fault", page(&PlatformService::Fault));
    server.Post("/platform/drop", page(&PlatformService::Drop));
}

void PlatformService::Connect(const httplib::Request& req, httplib::Response& res, ServiceContext& context) {
    // A single & evaluates both comparisons, where && would skip the second after a wrong vendor.
    // Either mistake gets the same 404.
    const bool right = ServiceContext::ConstantTimeEquals(req.matches[1].str(), vendorId) &
                       ServiceContext::ConstantTimeEquals(req.matches[2].str(), productId);
    if (!right) return AnswerError(res, 404, "no such vendor or product");
    int size = 600;
    if (req.has_param("size")) {
        const std::string text = req.get_param_value("size");
        auto [at, ec] = std::from_chars(text.data(), text.data() + text.size(), size);
        // from_chars stops at the first character it cannot use, so the end has to be checked too:
        // "300" is read completely, while "300px" gives 300 but stops at 'p' and is refused. An
        // empty or overflowing number sets ec.
        if (ec != std::errc() || at != text.data() + text.size())
            return Refuse(res, context, connectEndpoint, "size must be a number of pixels");
    }
    std::string replaced;
    if (!Trimmed(req.body).empty()) {
        // With exceptions switched off, unreadable JSON gives a discarded value; that is not an
        // object, so it ends in the same refusal as a wrong shape.
        auto body = nlohmann::json::parse(req.body, nullptr, false);
        if (!body.is_object() || !body.value("currentDirectToken", nlohmann::json()).is_string())
            return Refuse(res, context, connectEndpoint, "the body must be empty or {\"currentDirectToken\":\"...\"}");
        const std::string held = body["currentDirectToken"];
        // Only the digest of the current token is kept, in the form in which the state stores
        // tokens, so Link can compare the two directly. An empty token means there is nothing to
        // replace.
        if (!held.empty()) replaced = PlatformCrypto::Sha256Hex(held);
    }

    // Runs before the new entry is added, so that the list has room for it.
    Prune();
    PlatformConnection c;
    // Draws again while the code belongs to a connection still in the list, since the code alone
    // identifies one to the person. An empty code means the random source failed; it ends the loop
    // and is answered with 500 below.
    do {
        c.userCode = PlatformCrypto::RandomCode(PlatformCrypto::codeLength, PlatformCrypto::codeAlphabet);
    } while (!c.userCode.empty() && FindConnection(c.userCode));
    c.connectionToken = PlatformCrypto::RandomHex(16);
    const std::string appLink = "http://" + OwnAddress(req) + "/platform/connect/" + c.userCode;
    const std::string png = QrPng::Make(appLink, size);
    // Checked before the connection is stored, so a failure leaves nothing behind that the game
    // never heard of.
    if (c.userCode.empty() || c.connectionToken.empty() || png.empty())
        return AnswerError(res, 500, "no random bytes or no QR code");
    c.replacedTokenSha256 = replaced;
    c.opened = std::chrono::steady_clock::now();
    connections.push_back(c);

    res.status = 200;
    res.set_header("X-ST-CONN-USER-CODE", c.userCode);
    res.set_header("X-ST-CONN-APP-LINK", appLink);
    res.set_header("X-ST-CONN-TOKEN", c.connectionToken);
    res.set_header("X-ST-CONN-TOKEN-TTL", std::to_string(options.tokenTtlSeconds));
    res.set_header("X-ST-CONN-POLL-INTERVAL", std::to_string(options.pollIntervalSeconds));
    res.set_content(png, "image/png");
    context.log.Line("platform: connection " + c.userCode + " opened" +
                     (replaced.empty() ? std::string() : " (to replace the game's current link)"));
}

void PlatformService::Poll(const httplib::Request& req, httplib::Response& res, ServiceContext& context) {
    if (!ServiceContext::ConstantTimeEquals(req.matches[1].str(), productId))
        return AnswerError(res, 404, "no such product");
    const std::string token = Trimmed(req.body);
    PlatformConnection* found = nullptr;
    // Runs through the whole list without stopping at a match. An empty token is never compared,
    // so a blank body ends in the 404 below.
    for (auto& c : connections)
        if (!token.empty() && ServiceContext::ConstantTimeEquals(c.connectionToken, token)) found = &c;
    if (!found || found->used || found->Expired(std::chrono::steady_clock::now(), options.tokenTtlSeconds))
        return AnswerError(res, 404, "unknown or expired connection token");
    // 428 tells the game to go on polling, unlike the 404 above, which covers unknown, expired and
    // already collected connections alike.
    if (!found->confirmed) return AnswerError(res, 428, "the connection is not confirmed yet");
    ServiceContext::AnswerJson(
        res, 200,
        nlohmann::json{{"token", found->directToken}, {"username", found->username}, {"nickname", found->nickname}}
            .dump());
    // The token is handed out once: a second poll finds used set and gets 404. It may be cleared
    // only after the answer is built, and from then on just its digest remains in the state.
    found->used = true;
    found->directToken.clear();
    context.log.Line("platform: the game took the link of " + found->username + " (connection " + found->userCode +
                     ")");
}

// On nullptr the answer is already written, so callers return at once. The pointer leads into the
// state's vector and is good only while the lock is held and no player is added.
PlatformPlayer* PlatformService::LinkedPlayer(const httplib::Request& req, httplib::Response& res) {
    if (!ServiceContext::ConstantTimeEquals(req.matches[1].str(), productId)) {
        AnswerError(res, 404, "no such product");
        return nullptr;
    }
    PlatformPlayer* player = state.FindByToken(req.get_header_value("X-ST-DIRECT-TOKEN"));
    if (!player) {
        AnswerError(res, 404, "unknown direct token");
        return nullptr;
    }
    // Dropping leaves the token's digest in place, which is why a dropped player is still found
    // and can be told apart from an unknown token.
    if (player->dropped) {
        AnswerError(res, 410, "the player dropped the game");
        return nullptr;
    }
    return player;
}

void PlatformService::Achievements(const httplib::Request& req, httplib::Response& res, ServiceContext&) {
    PlatformPlayer* player = LinkedPlayer(req, res);
    if (!player) return;
    nlohmann::json list = nlohmann::json::array();
    // Collected achievements are left out but stay in the state, where Collect needs them to
    // answer 412. With nothing open the answer is an empty list.
    for (const auto& a : player->achievements)
        if (!a.collected)
            list.push_back({{"uuid", a.uuid}, {"rewardUuid", a.rewardUuid}, {"achievedOn", a.achievedOn}});
    ServiceContext::AnswerJson(res, 200, list.dump());
}

void PlatformService::Collect(const httplib::Request& req, httplib::Response& res, ServiceContext& context) {
    PlatformPlayer* player = LinkedPlayer(req, res);
    if (!player) return;
    auto body = nlohmann::json::parse(req.body, nullptr, false);
    // The order matters: value() needs an object, and PrintableText may convert the fields only
    // once they are known to be texts.
    const bool good = body.is_object() && body.value("correlationId", nlohmann::json()).is_string() &&
                      body.value("collectedOn", nlohmann::json()).is_string() &&
                      PrintableText(body["correlationId"], 64) && PrintableText(body["collectedOn"], 32);
    if (!good)
        return Refuse(res, context, collectEndpoint,
                      "the body must be {\"correlationId\":\"...\",\"collectedOn\":\"...\"} (printable texts)");
    const std::string uuid = req.matches[2].str();
    auto it = std::find_if(player->achievements.begin(), player->achievements.end(),
                           [&](const PlatformAchievement& a) { return a.uuid == uuid; });
    // Two different refusals: 428 when this player does not have the id, 412 when it was collected
    // before. A repeated collect therefore leaves the first date and correlation id untouched.
    if (it == player->achievements.end()) return AnswerError(res, 428, "the player has no such achievement");
    if (it->collected) return AnswerError(res, 412, "the achievement was collected already");
    it->collected = true;
    it->collectedOn = body["collectedOn"];
    it->correlationId = body["correlationId"];
    ServiceContext::AnswerJson(res, 200, "{}");
    context.log.Line("platform: " + player->username + " collected " + it->uuid + " (" + it->rewardUuid +
                     "), correlation id " + it->correlationId);
    Save(context);
}

void PlatformService::Confirm(const httplib::Request& req, httplib::Response& res, ServiceContext& context) {
    const std::string code = req.get_param_value("user_code");
    const std::string username = req.get_param_value("username");
    const std::string nickname = req.get_param_value("nickname");
    if (code.empty() || !ValidUsername(username) || !PrintableText(nickname, 40))
        return AnswerPage(res, 400, "Not linked",
                          "A user code, a username of 1 to 32 letters, digits, '_', '.' or '-' and a nickname of 1 to "
                          "40 printable characters are needed.");
    PlatformConnection* c = FindConnection(code);
    if (!c) return AnswerPage(res, 404, "Not linked", "No connection has the code " + code + ".");
    // A connection can be confirmed once. Without this test a second form could swap the player or
    // the token under a game that is about to poll.
    if (c->confirmed || c->used || c->Expired(std::chrono::steady_clock::now(), options.tokenTtlSeconds))
        return AnswerPage(res, 410, "Not linked",
                          "The connection " + code + " is no longer waiting: start linking again in the game.");
    // Made before any other field changes, so if no random bytes are to be had the connection is
    // still waiting and the form can be sent again.
    c->directToken = PlatformCrypto::RandomHex(32);
    if (c->directToken.empty()) return AnswerPage(res, 500, "Not linked", "No random bytes for a token.");
    c->confirmed = true;
    c->username = username;
    c->nickname = nickname;
    // The state gets the digest only; the token itself stays in the connection until Poll hands it
    // over. Passing the replaced digest ends the game's former link at this moment, not when the
    // connection was opened.
    state.Link(username, nickname, PlatformCrypto::Sha256Hex(c->directToken), c->replacedTokenSha256, UtcNow());
    Save(context);
    context.log.Line("platform: connection " + code + " confirmed by " + username);
    AnswerPage(res, 200, "Linked",
               nickname + " (" + username + ") is linked; the game picks the link up at its next poll.");
}

void PlatformService::Grant(const httplib::Request& req, httplib::Response& res, ServiceContext& context) {
    const std::string username = req.get_param_value("username");
    const std::string reward = req.get_param_value("reward_uuid");
    if (!ValidUsername(username) || !PrintableText(reward, 64))
        return AnswerPage(res, 400, "Not granted",
                          "A username and a reward id of 1 to 64 printable characters are needed.");
    // A dropped player can be granted achievements too. They are kept, and show up for the game
    // after the player has linked again.
    PlatformPlayer* player = state.FindByUsername(username);
    if (!player) return AnswerPage(res, 404, "Not granted", "No player is called " + username + ".");
    PlatformAchievement a;
    a.uuid = PlatformCrypto::RandomUuid();
    if (a.uuid.empty()) return AnswerPage(res, 500, "Not granted", "No random bytes for an id.");
    a.rewardUuid = reward;
    a.achievedOn = UtcNow();
    // Each grant adds an entry with an id of its own, so the same reward can be granted several
    // times and collected separately.
    player->achievements.push_back(a);
    Save(context);
    context.log.Line("platform: " + username + " achieved " + a.uuid + " (" + reward + ")");
    res.set_header("X-Achievement-Uuid", a.uuid);
    AnswerPage(res, 200, "Granted", username + " has the achievement " + a.uuid + " for the reward " + reward + ".");
}

void PlatformService::Fault(const httplib::Request& req, httplib::Response& res, ServiceContext& context) {
    const std::string endpoint = req.get_param_value("endpoint");
    const std::string text = req.get_param_value("status");
    const auto endpoints = Endpoints();
    // -1 marks a status that could not be read, 0 means normal answers. Text such as "404x" is
    // parsed as 404 but leaves a rest, so it is turned back into -1.
    int status = -1;
    if (text == "normal") {
        status = 0;
    } else {
        auto [at, ec] = std::from_chars(text.data(), text.data() + text.size(), status);
        if (ec != std::errc() || at != text.data() + text.size() || text.empty()) status = -1;
    }
    if (std::find(endpoints.begin(), endpoints.end(), endpoint) == endpoints.end() || !Switches::ValidStatus(status))
        return AnswerPage(res, 400, "Not switched",
                          "An endpoint of the platform and a status (0 or \"normal\", or 100 to 599) are needed.");
    // Reads the switch, changes its status and writes it back, so whatever else it holds is
    // preserved. Faults live in the context's switches and not in the state, hence no Save.
    Switch now = context.switches.Get(endpoint);
    now.status = status;
    context.switches.Set(endpoint, now);
    const std::string said = status == 0 ? "normally" : "with " + std::to_string(status);
    context.log.Line("control: " + endpoint + " now answers " + said);
    AnswerPage(res, 200, "Switched", endpoint + " now answers " + said + ".");
}

void PlatformService::Drop(const httplib::Request& req, httplib::Response& res, ServiceContext& context) {
    const std::string username = req.get_param_value("username");
    if (!ValidUsername(username)) return AnswerPage(res, 400, "Not dropped", "A username is needed.");
    PlatformPlayer* player = state.FindByUsername(username);
    if (!player) return AnswerPage(res, 404, "Not dropped", "No player is called " + username + ".");
    // Only the mark is set; the token's digest and the achievements stay. LinkedPlayer then
    // answers 410, until Link clears the mark at the next confirmation.
    player->dropped = true;
    Save(context);
    context.log.Line("platform: " + username + " dropped the game");
    AnswerPage(res, 200, "Dropped",
               username + " dropped the game: its token is answered 410 until a new connection is confirmed.");
}

// Also returns expired and used connections, so callers check those themselves. The pointer is
// invalid once the list changes, as in Prune or when Connect adds an entry.
PlatformConnection* PlatformService::FindConnection(const std::string& userCode) {
    for (auto& c : connections)
        if (c.userCode == userCode) return &c;
    return nullptr;
}

PlatformPage::Context PlatformService::PageContext(ServiceContext& context) const {
    PlatformPage::Context page;
    page.now = std::chrono::steady_clock::now();
    page.ttlSeconds = options.tokenTtlSeconds;
    page.bundleIds = bundleIds;
    // Reads the current switches for each page, with an entry for every endpoint, so one that
    // answers normally appears with 0.
    for (const auto& e : Endpoints()) page.faults[e] = context.switches.Get(e).status;
    return page;
}

// A failed write is logged and the request still succeeds: memory holds the change, and the next
// successful save writes the whole state, this change included.
void PlatformService::Save(ServiceContext& context) {
    std::string error;
    if (!stateFile.Save(state, error)) context.log.Error("platform: " + error + " (the change is kept until quitting)");
}

void PlatformService::Prune() {
    const auto now = std::chrono::steady_clock::now();
    // With a lifetime of 600 seconds a connection goes 1200 seconds after it was opened, used or
    // not.
    const auto keep = std::chrono::seconds(options.tokenTtlSeconds) + forgetAfter;
    connections.erase(std::remove_if(connections.begin(), connections.end(),
                                     [&](const PlatformConnection& c) { return now - c.opened > keep; }),
                      connections.end());
    // New connections are added at the end, so the front holds the oldest. At 200 entries 200 -
    // 200 + 1 = 1 is removed, leaving 199 and room for the one Connect is about to add.
    if (connections.size() >= maxConnections)
        connections.erase(connections.begin(),
                          connections.begin() + static_cast<std::ptrdiff_t>(connections.size() - maxConnections + 1));
}

}  // namespace hamfall::services
