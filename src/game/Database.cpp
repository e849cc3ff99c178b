#include "game/Database.h"

#include "engine/DataDir.h"
#include "engine/Fields.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/HttpClient.h"
#include "engine/JsonText.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "util/ContentFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>

namespace hamfall {

engine::Handle<Database> Database::Instance;
bool Database::Initialized = false;

namespace {

using nlohmann::json;

// The keys the game reads, their defaults and the values that make sense for them: a negative
// reward would take coins, a speed factor of 0 or less would stop or reverse every balloon.
struct Tunable {
    const char* key;
    int defaultValue;
    std::int64_t min;
    std::int64_t max;
};
constexpr Tunable kTunables[] = {
    {"Interstitial_freq", 120, 0, INT_MAX},
    {"Video_reward", 2500, 0, 1'000'000},
    {"Balloon_speed_multiply", 100, 1, 1000},
};

const Tunable* FindTunable(std::string_view key) {
    const auto it =
        std::find_if(std::begin(kTunables), std::end(kTunables), [&](const Tunable& t) { return key == t.key; });
    return it == std::end(kTunables) ? nullptr : it;
}

// A tuning file is a handful of numbers; anything this large is not one.
constexpr std::uintmax_t kMaxFileBytes = 64 * 1024;

// The stand-in for the remote configuration service: the defaults it was handed and the values
// it has activated.
struct Service {
    std::map<std::string, std::int64_t, std::less<>> defaults;
    std::map<std::string, std::int64_t, std::less<>> activated;
    std::set<std::string, std::less<>> unknownKeysReported;
    bool fetching = false;
};

Service& TheService() {
    static Service service;
    return service;
}

std::string Shorten(std::string text) {
    constexpr std::size_t kMax = 40;
    if (text.size() > kMax) text = text.substr(0, kMax) + "...";
    return text;
}

// The value under a known key, when it is a whole number in its range.
bool ReadTunable(const Tunable& t, const json& value, std::int64_t& out) {
    if (value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(t.max)) return false;
        out = static_cast<std::int64_t>(u);
    } else if (value.is_number_integer()) {
        out = value.get<std::int64_t>();
    } else {
        return false;
    }
    return out >= t.min && out <= t.max;
}

}  // namespace

Database* Database::Create() { return Create(engine::DataDir::File(kActivatedValuesFileName)); }

Database* Database::Create(const std::string& activatedValuesFile) {
    if (Database* live = GetInstance()) return live;
    // The file is a setting the instance needs when it wakes.
    engine::World::BuildScope scope;
    Database* database = engine::GameObject::Create("Database")->AddComponent<Database>();
    database->activatedValuesFile = activatedValuesFile;
    return database;
}

void Database::Awake() {
    if (Database* live = GetInstance(); live && live != this) {
        engine::Destroy(&GetGameObject());
    } else {
        Instance = this;
        engine::DontDestroyOnLoad(&GetGameObject());
        ActivateFromFile(activatedValuesFile);
        SetDefaults();
    }
    Fetch();
}

void Database::OnDestroy() {
    if (Instance.Get() == this) Instance.Reset();
}

void Database::OnApplicationPause(bool paused) {
    if (!paused) Fetch();
}

void Database::SetDefaults() {
    Service& service = TheService();
    for (const Tunable& t : kTunables) service.defaults[t.key] = t.defaultValue;
    Initialized = true;
}

void Database::Fetch() {
    engine::Log::Info("Fetching the remote configuration");
    Service& service = TheService();
    if (configURL.empty() || service.fetching) return;
    service.fetching = true;
    engine::HttpRequest request = engine::HttpRequest::Get(configURL);
    request.maxBodyBytes = kMaxFileBytes;
    // The answer may come after this instance is gone: it needs only the service and the file.
    engine::HttpClient::Default().Send(
        std::move(request), [url = configURL, keepIn = activatedValuesFile](const engine::HttpResponse& r) {
            TheService().fetching = false;
            if (!r.Answered()) {
                engine::Log::Warning("Remote configuration: " + url + " did not answer (" + r.error +
                                     "); the values in force stay");
            } else if (r.status != 200) {
                engine::Log::Warning(
                    engine::Format("Remote configuration: {0} answered {1}; the values in force stay", url, r.status));
            } else {
                ActivateFromAnswer(r.body, url, keepIn);
            }
        });
}

Database::ConfigValue Database::GetValue(const std::string& key) {
    const Service& service = TheService();
    if (auto it = service.activated.find(key); it != service.activated.end()) return {it->second, ValueSource::REMOTE};
    if (auto it = service.defaults.find(key); it != service.defaults.end()) return {it->second, ValueSource::DEFAULT};
    // Code run before any Database handed the defaults over (tools, a test of one balloon)
    // still reads them, never a 0 speed factor.
    if (const Tunable* t = FindTunable(key)) return {t->defaultValue, ValueSource::DEFAULT};
    return {};
}

int Database::GetInt(const std::string& key) {
    const ConfigValue value = GetValue(key);
    if (value.source == ValueSource::STATIC && TheService().unknownKeysReported.insert(key).second)
        engine::Log::Warning("Remote configuration has no value under \"" + key + "\"; it reads as 0");
    return static_cast<int>(std::clamp<std::int64_t>(value.longValue, INT_MIN, INT_MAX));
}

float Database::GetPercentage(const std::string& key) { return static_cast<float>(GetInt(key)) * 0.01f; }

namespace {

// The known keys of a parsed document that hold whole numbers in their range; each other key or
// value is a warning naming `source`. Nothing when the document is no object.
std::optional<std::map<std::string, std::int64_t, std::less<>>> ReadValues(const json& document,
                                                                           const std::string& source,
                                                                           const char* otherwise) {
    if (document.is_discarded() || !document.is_object()) {
        engine::Log::Warning("Remote configuration: " + source + " is not a JSON object; " + otherwise);
        return std::nullopt;
    }
    std::map<std::string, std::int64_t, std::less<>> values;
    for (const auto& [key, value] : document.items()) {
        const Tunable* t = FindTunable(key);
        if (!t) {
            engine::Log::Warning("Remote configuration: unknown key \"" + Shorten(key) + "\" in " + source +
                                 " ignored");
            continue;
        }
        std::int64_t number = 0;
        if (!ReadTunable(*t, value, number)) {
            engine::Log::Warning(
                engine::Format("Remote configuration: \"{0}\" must be a whole number from {1} to {2}, not {3}; the "
                               "default {4} applies",
                               key, t->min, t->max, Shorten(value.dump()), t->defaultValue));
            continue;
        }
        values[key] = number;
    }
    return values;
}

// Writes the activated values beside the save for the next launch, whole or not at all.
void KeepValues(const std::map<std::string, std::int64_t, std::less<>>& values, const std::string& path) {
    if (path.empty()) return;
    json document = json::object();
    for (const auto& [key, value] : values) document[key] = value;
    const std::string partial = path + ".part";
    {
        std::ofstream out(partial, std::ios::trunc);
        out << document.dump(2) << "\n";
        if (!out.flush()) {
            engine::Log::Warning("Remote configuration: cannot write " + partial +
                                 "; the values hold for this run only");
            return;
        }
    }
    std::error_code ec;
    std::filesystem::rename(partial, path, ec);
    if (ec) engine::Log::Warning("Remote configuration: cannot keep " + path + ": " + ec.message());
}

}  // namespace

bool Database::ActivateFromFile(const std::string& path) {
    namespace fs = std::filesystem;
    Service& service = TheService();
    service.activated.clear();
    std::error_code ec;
    if (path.empty() || !fs::exists(path, ec)) return true;
    const std::optional<std::string> text = ReadContentFile(path, kMaxFileBytes);
    if (!text) {
        engine::Log::Warning("Remote configuration: cannot read " + path + "; the built-in values apply");
        return false;
    }
    auto values = ReadValues(engine::ParseJsonText(*text, path), path, "the built-in values apply");
    if (!values) return false;
    service.activated = std::move(*values);
    return true;
}

bool Database::ActivateFromAnswer(const std::string& body, const std::string& source, const std::string& keepIn) {
    if (body.size() > kMaxFileBytes) {
        engine::Log::Warning("Remote configuration: the answer of " + source +
                             " is too long; the values in force stay");
        return false;
    }
    auto values = ReadValues(engine::ParseJsonText(body, source), source, "the values in force stay");
    if (!values) return false;
    TheService().activated = *values;
    KeepValues(*values, keepIn);
    engine::Log::Info(engine::Format("Remote configuration: {0} values activated", values->size()));
    return true;
}

void Database::ResetService() {
    TheService() = Service{};
    Initialized = false;
    configURL.clear();
}

void Database::ReportFields(engine::Fields& f) const {
    std::map<std::string, int> values;
    for (const Tunable& t : kTunables) values[t.key] = GetInt(t.key);
    // The values in force rather than the file's path, so runs in different data folders dump alike.
    f("Initialized", Initialized)("values", values);
}

}  // namespace hamfall
