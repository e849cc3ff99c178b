#pragma once

#include <functional>
#include <string>

namespace hamfall {

class StamoraService;

/// The reward platform's build settings: the "stamora" object of `content/services.json` (the
/// platform's game back-end, the vendor and product ids the operator issued, the platform app's
/// store page), then the services' address from the environment (HAMFALL_SERVICES) or the
/// command line (--services), under which the local emulator serves the platform too.
struct LinkSettings {
    std::string baseURL = "http://127.0.0.1:8787/gameservices/userbackend/api";
    std::string vendorID = "VENDOR_ID";
    std::string productID = "PRODUCT_ID";
    std::string storeURL = "http://127.0.0.1:8787/platform/store";
    /// Whether the game has the link at all: the application turns it on at start-up (off with
    /// --no-link); tests that build scenes in process run without it.
    bool enabled = false;

    /// The file's settings; a missing or bad file, or a bad member, is a warning line naming the
    /// file, and the built-in value stays.
    static LinkSettings Load(const std::string& path);
    void ApplyEnvironment(const std::function<const char*(const char*)>& getenv);
    void ApplyCommandLine(const std::string& services);
    /// The platform as the services at `servicesURL` emulate it.
    void UseServices(const std::string& servicesURL);
    void ApplyTo(StamoraService& service) const;

    /// The settings the scenes make the platform's client with (set once at start-up).
    static LinkSettings& Current();

    static constexpr const char* kBasePath = "/gameservices/userbackend/api";
    static constexpr const char* kStorePath = "/platform/store";
};

}  // namespace hamfall
