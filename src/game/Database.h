#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"

#include <cstdint>
#include <string>

namespace hamfall {

/// The game's tuning values from the remote configuration service: a few whole numbers under
/// text keys, with defaults built in. Read by key, as an integer or as a percentage. Made with
/// the first scene and kept across scene loads.
///
/// On a desktop the service is a stand-in: the built-in defaults, plus the values it has
/// "activated", read from `remote_config.json` in the data folder when that file is there.
/// A fetch (at creation and on resume) asks the configuration address over HTTP; an answer's
/// values are activated at once and written to that file for the next launch. Files and
/// answers are only parsed: a JSON object whose known keys must hold whole numbers in their
/// range; anything else is a warning line, and the value in force stays. Unreachable: the values
/// in force stay.
class Database : public engine::Component {
public:
    /// Where a value comes from.
    enum class ValueSource { STATIC, DEFAULT, REMOTE };
    /// The service's value record for one key.
    struct ConfigValue {
        std::int64_t longValue = 0;
        /// `STATIC` for a key the service does not know: the value is then 0.
        ValueSource source = ValueSource::STATIC;
    };

    static engine::Handle<Database> Instance;
    /// True once the defaults were handed to the service.
    static bool Initialized;

    /// The scene object "Database", its activated values read from the data folder's
    /// `remote_config.json`. Returns the live instance when there is one.
    static Database* Create();
    /// The same with the activated values of another file (none when empty).
    static Database* Create(const std::string& activatedValuesFile);
    static Database* GetInstance() { return Instance.Get(); }

    void Awake() override;
    void OnDestroy() override;
    /// Resuming from a pause fetches again.
    void OnApplicationPause(bool paused) override;

    /// Hands the built-in keys and defaults to the service.
    void SetDefaults();
    /// Logs that the configuration is being fetched and asks `configURL` for new values (one
    /// request at a time; none without an address).
    void Fetch();
    /// Where the configuration is fetched from (set by the application from its service
    /// settings); empty: nothing is asked.
    static inline std::string configURL;

    /// The service's value for `key`: activated, else default, else a static 0.
    static ConfigValue GetValue(const std::string& key);
    /// The value as a whole number.
    static int GetInt(const std::string& key);
    /// The value as a factor: 100 reads as 1.0.
    static float GetPercentage(const std::string& key);

    /// Replaces the service's activated values with those of a JSON file. A missing file means
    /// no activated values (true); an unreadable one logs a warning and activates nothing (false).
    static bool ActivateFromFile(const std::string& path);
    /// Activates the values of a service's answer and keeps them in `keepIn` for the next launch;
    /// false (and nothing changed) when the answer is no JSON object.
    static bool ActivateFromAnswer(const std::string& body, const std::string& source, const std::string& keepIn);
    /// The service forgets its defaults and activated values (a fresh start, for tests).
    static void ResetService();

    static constexpr const char* kActivatedValuesFileName = "remote_config.json";

    bool IsCentralSingleton() const override { return true; }
    void ReportFields(engine::Fields& f) const override;

    /// The file the activated values are read from when this instance starts the service.
    std::string activatedValuesFile;
};

}  // namespace hamfall
