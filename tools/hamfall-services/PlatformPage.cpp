#include "PlatformPage.h"

namespace hamfall::services {

namespace {

constexpr const char* style = R"(<style>
body{font-family:sans-serif;margin:1.5em;max-width:60em;color:#222;background:#fafaf7}
h1{font-size:1.5em}h2{font-size:1.2em;margin-top:1.6em;border-bottom:1px solid #ccc}
table{border-collapse:collapse;margin:.5em 0}td,th{border:1px solid #ccc;padding:.25em .6em;text-align:left}
form{display:inline-block;margin:.2em .4em .2em 0}input,select,button{font-size:1em}
.player{border:1px solid #bbb;background:#fff;padding:.6em 1em;margin:1em 0}
.code{font-family:monospace;font-size:1.3em;letter-spacing:.1em}.muted{color:#777}
.on{font-weight:bold;color:#a00}td code,.code{white-space:nowrap}
</style>)";

std::string Head(const std::string& title) {
    return "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>" + PlatformPage::Escape(title) +
           "</title>" + style + "</head><body>\n";
}

constexpr const char* tail = "</body></html>\n";

std::string Hidden(const std::string& name, const std::string& value) {
    return "<input type=\"hidden\" name=\"" + name + "\" value=\"" + PlatformPage::Escape(value) + "\">";
}

std::string ConfirmForm(const PlatformConnection& c) {
    return "<form method=\"post\" action=\"/platform/confirm\">" + Hidden("user_code", c.userCode) +
           "<label>username <input name=\"username\" required maxlength=\"32\" pattern=\"[A-Za-z0-9_.\\-]+\"></label> "
           "<label>nickname <input name=\"nickname\" required maxlength=\"40\"></label> "
           "<button type=\"submit\">Confirm</button></form>";
}

std::string Connections(const std::vector<PlatformConnection>& connections, const PlatformPage::Context& context) {
    std::string out = "<h2>Open connections</h2>\n";
    if (connections.empty()) return out + "<p class=\"muted\">None: start linking in the game.</p>\n";
    out += "<table><tr><th>user code</th><th>age</th><th>state</th><th></th></tr>\n";
    for (const auto& c : connections) {
        const auto age = std::chrono::duration_cast<std::chrono::seconds>(context.now - c.opened).count();
        const std::string state = PlatformPage::StateOf(c, context);
        out += "<tr><td class=\"code\"><a href=\"/platform/connect/" + PlatformPage::Escape(c.userCode) + "\">" +
               PlatformPage::Escape(c.userCode) + "</a></td><td>" + std::to_string(age) + " s</td><td>" + state;
        if (c.confirmed) out += " as " + PlatformPage::Escape(c.username);
        out += "</td><td>" + (state == "waiting" ? ConfirmForm(c) : std::string()) + "</td></tr>\n";
    }
    return out + "</table>\n";
}

std::string Faults(const PlatformPage::Context& context) {
    std::string out =
        "<h2>Answers to the game</h2>\n<p>Make the game's achievement and collect requests answer an error until "
        "<em>normal</em> is pressed.</p>\n<table>\n";
    for (const auto& endpoint : PlatformPage::FaultEndpoints()) {
        auto it = context.faults.find(endpoint);
        const int now = it == context.faults.end() ? 0 : it->second;
        out += "<tr><td>" + endpoint + "</td><td>" +
               (now == 0 ? std::string("normal") : "<span class=\"on\">" + std::to_string(now) + "</span>") +
               "</td><td>";
        for (int status : PlatformPage::FaultStatuses()) {
            out += "<form method=\"post\" action=\"/platform/fault\">" + Hidden("endpoint", endpoint) +
                   Hidden("status", std::to_string(status)) + "<button type=\"submit\">" +
                   (status == 0 ? std::string("normal") : std::to_string(status)) + "</button></form>";
        }
        out += "</td></tr>\n";
    }
    return out + "</table>\n";
}

std::string Player(const PlatformPlayer& p, const PlatformPage::Context& context) {
    const std::string name = PlatformPage::Escape(p.username);
    std::string out = "<div class=\"player\"><h3>" + PlatformPage::Escape(p.nickname) + " <span class=\"muted\">(" +
                      name + ")</span></h3>\n<p>";
    if (p.dropped) {
        out += "<span class=\"on\">game dropped</span>: its token is answered 410 until a new link";
    } else if (p.tokenSha256.empty()) {
        out += "not linked (the link was replaced)";
    } else {
        out += "linked since " + PlatformPage::Escape(p.linkedSince);
    }
    out += "</p>\n";

    out += "<form method=\"post\" action=\"/platform/grant\">" + Hidden("username", p.username) +
           "<label>grant <select name=\"reward_uuid\">";
    for (const auto& id : context.bundleIds)
        out += "<option value=\"" + PlatformPage::Escape(id) + "\">" + PlatformPage::Escape(id) + "</option>";
    out += "</select></label> <button type=\"submit\">Grant</button></form>";
    out += "<form method=\"post\" action=\"/platform/grant\">" + Hidden("username", p.username) +
           "<label>any reward id <input name=\"reward_uuid\" required maxlength=\"64\"></label> "
           "<button type=\"submit\">Grant</button></form>";
    if (!p.dropped && !p.tokenSha256.empty())
        out += "<form method=\"post\" action=\"/platform/drop\">" + Hidden("username", p.username) +
               "<button type=\"submit\">Drop the game</button></form>";
    out += "\n";

    if (p.achievements.empty()) return out + "<p class=\"muted\">No achievements yet.</p></div>\n";
    out += "<table><tr><th>achievement</th><th>reward</th><th>achieved</th><th>collected</th></tr>\n";
    for (const auto& a : p.achievements) {
        out += "<tr><td><code>" + PlatformPage::Escape(a.uuid) + "</code></td><td>" +
               PlatformPage::Escape(a.rewardUuid) + "</td><td>" + PlatformPage::Escape(a.achievedOn) + "</td><td>";
        out += a.collected ? "yes, " + PlatformPage::Escape(a.collectedOn) + ", correlation id <code>" +
                                 PlatformPage::Escape(a.correlationId) + "</code>"
                           : std::string("no");
        out += "</td></tr>\n";
    }
    return out + "</table></div>\n";
}

}  // namespace

const std::vector<std::string>& PlatformPage::FaultEndpoints() {
    static const std::vector<std::string> endpoints{"platform-achievements", "platform-collect"};
    return endpoints;
}

const std::vector<int>& PlatformPage::FaultStatuses() {
    static const std::vector<int> statuses{404, 410, 412, 428, 0};
    return statuses;
}

std::string PlatformPage::Escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string PlatformPage::StateOf(const PlatformConnection& c, const Context& context) {
    if (c.used) return "linked";
    if (c.Expired(context.now, context.ttlSeconds)) return "expired";
    return c.confirmed ? "confirmed" : "waiting";
}

std::string PlatformPage::Overview(const PlatformState& state, const std::vector<PlatformConnection>& connections,
                                   const Context& context) {
    std::string out = Head("Reward platform") +
                      "<h1>Reward platform <span class=\"muted\">(emulated, this machine only)</span></h1>\n" +
                      Connections(connections, context) + "<h2>Players</h2>\n";
    if (state.players.empty()) out += "<p class=\"muted\">None yet: confirm a connection.</p>\n";
    for (const auto& p : state.players) out += Player(p, context);
    out += Faults(context);
    out += "<p><a href=\"/platform\">Refresh</a> &middot; <a href=\"/platform/store\">the app's store page</a></p>\n";
    return out + tail;
}

std::string PlatformPage::Connection(const PlatformConnection& c, const Context& context) {
    const std::string state = StateOf(c, context);
    std::string out = Head("Link Hamfall") + "<h1>Link Hamfall to your account</h1>\n<p>Code <span class=\"code\">" +
                      Escape(c.userCode) + "</span>: " + state + "</p>\n";
    if (state == "waiting") out += ConfirmForm(c) + "\n";
    return out + "<p><a href=\"/platform\">All connections and players</a></p>\n" + tail;
}

std::string PlatformPage::Message(const std::string& title, const std::string& text) {
    return Head(title) + "<h1>" + Escape(title) + "</h1>\n<p>" + Escape(text) +
           "</p>\n<p><a href=\"/platform\">Back to the platform</a></p>\n" + tail;
}

std::string PlatformPage::Store() {
    return Head("Reward platform app") +
           "<h1>The reward platform's app</h1>\n<p>This page stands for the app's store listing. On this machine the "
           "platform is the emulator's own page: open <a href=\"/platform\">the platform</a> to confirm a link and "
           "grant achievements.</p>\n" +
           tail;
}

}  // namespace hamfall::services
