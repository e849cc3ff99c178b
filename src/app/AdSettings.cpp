/*
 * Builds the ad configuration in layers, each overriding the one before: the struct's defaults,
 * the JSON file, the environment, then the command line. The order is kept by the caller: Load
 * returns a fresh value and the two Apply steps change it in place. The finished settings are
 * copied field by field into an ad manager and also yield the address of the remote configuration.
 * Current holds the one instance the program shares.
 */
#include "app/AdSettings.h"

#include "ads/AdManager.h"
#include "engine/HttpSafety.h"
#include "engine/JsonText.h"
#include "engine/Log.h"
#include "util/ContentFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace hamfall {

namespace {

using nlohmann::json;

constexpr std::uintmax_t kMaxFileBytes = 64 * 1024;

void Warn(const std::string& path, const std::string& what) {
    engine::Log::Warning("Ad settings: " + path + ": " + what + "; the built-in value is used");
}

void ReadText(const json& o, const char* name, std::string& out, const std::string& path) {
    const auto it = o.find(name);
    // A missing member is normal and stays silent; only a member of the wrong type warns.
    if (it == o.end()) return;
    if (it->is_string())
        out = it->get<std::string>();
    else
        Warn(path, std::string("\"") + name + "\" is not a text");
}

void ReadBool(const json& o, const char* name, bool& out, const std::string& path) {
    const auto it = o.find(name);
    if (it == o.end()) return;
    if (it->is_boolean())
        out = it->get<bool>();
    else
        Warn(path, std::string("\"") + name + "\" is not true or false");
}

void ReadList(const json& o, const char* name, std::vector<std::string>& out, const std::string& path) {
    const auto it = o.find(name);
    if (it == o.end()) return;
    // The list is taken whole or not at all: one entry that is not a text leaves `out` as it was.
    // An empty array passes all_of, so it does replace the list.
    if (it->is_array() && std::all_of(it->begin(), it->end(), [](const json& v) { return v.is_string(); }))
        out = it->get<std::vector<std::string>>();
    else
        Warn(path, std::string("\"") + name + "\" is not a list of texts");
}

}  // namespace

AdSettings AdSettings::Load(const std::string& path) {
    AdSettings s;
    const std::optional<std::string> text = ReadContentFile(path, kMaxFileBytes);
    if (!text) {
        engine::Log::Warning("Ad settings: cannot read " + path + "; ads use the built-in settings");
        return s;
    }
    const json o = engine::ParseJsonText(*text, path);
    if (!o.is_object()) {
        // A discarded value is the JSON library's mark of a failed parse, so this line speaks only
        // for valid JSON of another kind, such as an array.
        if (!o.is_discarded()) engine::Log::Warning("Ad settings: " + path + " is not a JSON object");
        return s;
    }
    ReadText(o, "serverURL", s.serverURL, path);
    ReadText(o, "version", s.version, path);
    ReadText(o, "androidKey", s.androidKey, path);
    ReadText(o, "androidSecret", s.androidSecret, path);
    ReadText(o, "admobAppID", s.admobAppID, path);
    ReadList(o, "admobExtraInterstitialIDs", s.extraInterstitialIDs, path);
    ReadList(o, "admobExtraRewardedIDs", s.extraRewardedIDs, path);
    ReadBool(o, "interstitials", s.interstitialsEnabled, path);
    return s;
}

void AdSettings::ApplyEnvironment(const std::function<const char*(const char*)>& getenv) {
    // The lookup may return null, and a variable set to nothing counts as unset, so the file's
    // value survives both.
    if (const char* services = getenv("HAMFALL_SERVICES"); services && *services) serverURL = services;
    if (const char* key = getenv("HAMFALL_MEDIATION_KEY"); key && *key) androidKey = key;
    if (const char* secret = getenv("HAMFALL_MEDIATION_SECRET"); secret && *secret) androidSecret = secret;
}

void AdSettings::ApplyCommandLine(const std::string& services, bool noAds, bool noInterstitials) {
    if (!services.empty()) serverURL = services;
    // The flags can only switch things off: a false flag leaves the earlier layers' choice
    // standing.
    if (noAds) adsEnabled = false;
    if (noInterstitials) interstitialsEnabled = false;
}

void AdSettings::ApplyTo(Orvane::AdManagement::AdManager& m) const {
    m.serverURL = serverURL;
    m.version = version;
    m.androidKey = androidKey;
    m.androidSecret = androidSecret;
    m.admob.android.appID = admobAppID;
    m.admob.android.extraInterstitialIDs = extraInterstitialIDs;
    m.admob.android.extraRewardedIDs = extraRewardedIDs;
    m.adsEnabled = adsEnabled;
    m.interstitialsEnabled = interstitialsEnabled;
}

std::string AdSettings::ConfigURL() const {
    // A base ending in "//" loses both slashes, so the join below has exactly one. A base that is
    // empty or all slashes gives an empty result instead of a path without a host.
    std::string base = serverURL;
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base.empty() ? std::string() : base + "/api/config/" + engine::HttpSafety::EscapeSegment(version);
}

AdSettings& AdSettings::Current() {
    static AdSettings current;
    return current;
}

}  // namespace hamfall
