#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Orvane::AdManagement {
class AdManager;
}

namespace hamfall {

/// The ad manager's build settings: `content/services.json` (the mediation service's address,
/// version, key and secret; the AdMob app id and extra units; whether interstitials show), then
/// the environment (HAMFALL_SERVICES, the services' address; HAMFALL_MEDIATION_KEY,
/// HAMFALL_MEDIATION_SECRET: the real key and secret live there, never in the file), then the
/// command line (--services, --no-ads, --no-interstitials).
struct AdSettings {
    std::string serverURL = "http://127.0.0.1:8787";
    std::string version = "1";
    std::string androidKey;
    std::string androidSecret;
    std::string admobAppID;
    std::vector<std::string> extraInterstitialIDs;
    std::vector<std::string> extraRewardedIDs;
    bool adsEnabled = true;
    bool interstitialsEnabled = true;

    /// The file's settings; a missing or bad file, or a bad member, is a warning line naming
    /// the file, and the built-in value stays.
    static AdSettings Load(const std::string& path);
    /// Takes the address, the key and the secret from the environment where they are set
    /// (`getenv` is the lookup, replaceable by tests).
    void ApplyEnvironment(const std::function<const char*(const char*)>& getenv);
    /// The command line's word: a services address (empty: the file's), no ads, no interstitials.
    void ApplyCommandLine(const std::string& services, bool noAds, bool noInterstitials);
    void ApplyTo(Orvane::AdManagement::AdManager& manager) const;

    /// The settings the game's scenes make their ad manager with (set once at start-up).
    static AdSettings& Current();
    static constexpr const char* kFileName = "services.json";
    /// The remote tuning values' address at these services.
    std::string ConfigURL() const;
};

}  // namespace hamfall
