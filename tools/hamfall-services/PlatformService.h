#pragma once

#include "PlatformConnection.h"
#include "PlatformOptions.h"
#include "PlatformPage.h"
#include "PlatformState.h"
#include "PlatformStateFile.h"
#include "ServiceModule.h"

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace hamfall::services {

/// The reward platform the game links to: its game back-end under
/// /gameservices/userbackend/api (connection with a QR code, token poll, achievements,
/// collect) and its pages under /platform, where a person confirms a connection, grants
/// achievements, drops the game or makes the back-end answer an error.
class PlatformService : public ServiceModule {
public:
    explicit PlatformService(PlatformOptions options);
    /// The game's services.json, read at Load; its folder holds bundles.json too.
    void SetSettingsFile(std::filesystem::path file) { settingsFile = std::move(file); }

    std::vector<std::string> Endpoints() const override {
        return {connectEndpoint, tokenEndpoint, achievementsEndpoint, collectEndpoint};
    }
    std::string Load(ServiceContext& context) override;
    void Register(httplib::Server& server, ServiceContext& context) override;

    static constexpr const char* connectEndpoint = "platform-connect";
    static constexpr const char* tokenEndpoint = "platform-token";
    static constexpr const char* achievementsEndpoint = "platform-achievements";
    static constexpr const char* collectEndpoint = "platform-collect";
    static constexpr const char* apiBase = "/gameservices/userbackend/api/game-direct";

private:
    // Each runs with the lock held.
    void Connect(const httplib::Request& req, httplib::Response& res, ServiceContext& context);
    void Poll(const httplib::Request& req, httplib::Response& res, ServiceContext& context);
    void Achievements(const httplib::Request& req, httplib::Response& res, ServiceContext& context);
    void Collect(const httplib::Request& req, httplib::Response& res, ServiceContext& context);
    void Confirm(const httplib::Request& req, httplib::Response& res, ServiceContext& context);
    void Grant(const httplib::Request& req, httplib::Response& res, ServiceContext& context);
    void Fault(const httplib::Request& req, httplib::Response& res, ServiceContext& context);
    void Drop(const httplib::Request& req, httplib::Response& res, ServiceContext& context);

    /// The player the request's X-ST-DIRECT-TOKEN links, else answers 404 (unknown) or 410
    /// (dropped) and gives nothing.
    PlatformPlayer* LinkedPlayer(const httplib::Request& req, httplib::Response& res);
    PlatformConnection* FindConnection(const std::string& userCode);
    PlatformPage::Context PageContext(ServiceContext& context) const;
    void Save(ServiceContext& context);
    /// Forgets connections long past their time, so the page and memory stay small.
    void Prune();

    PlatformOptions options;
    std::filesystem::path settingsFile;
    std::string vendorId = "hamfall-vendor-test";
    std::string productId = "hamfall-desktop-test";
    std::vector<std::string> bundleIds{"stamora-walk-small", "stamora-run-medium", "stamora-marathon-big"};
    PlatformStateFile stateFile;

    std::mutex mutex;
    PlatformState state;
    std::vector<PlatformConnection> connections;
};

}  // namespace hamfall::services
