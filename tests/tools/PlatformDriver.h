#pragma once

// Drives the emulator's reward platform over loopback the way the game and a person do: the
// game's four requests with their headers, and the page's forms.

#include "support/ServicesEmulator.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace hamfall::testing {

class PlatformDriver {
public:
    static constexpr const char* vendor = "hamfall-vendor-test";
    static constexpr const char* product = "hamfall-desktop-test";
    static constexpr const char* accept = "application/vnd.stproduct.app.v1+json;charset=utf-8, image/png";
    static constexpr const char* api = "/gameservices/userbackend/api/game-direct";

    /// A started emulator with its platform state in a new folder (or in `stateFile`).
    explicit PlatformDriver(std::vector<std::string> extra = {}, std::filesystem::path stateFile = {})
        : stateFile(stateFile.empty() ? MakeTestFolder("platform") / "state/platform.json" : stateFile),
          emulator(Args(extra, this->stateFile)) {}

    /// A started emulator with no --platform-state, its state where $XDG_STATE_HOME says.
    struct StateHome {
        std::filesystem::path dir;
    };
    explicit PlatformDriver(StateHome home)
        : stateFile(home.dir / "hamfall-services/platform.json"),
          emulator({"--port", "0"}, {{"XDG_STATE_HOME", home.dir.string()}}) {}

    /// The answer of the connection request, or a null result.
    httplib::Result Connect(const std::string& body = "", const std::string& vendorId = vendor,
                            const std::string& productId = product, const std::string& size = "600") {
        auto client = emulator.Client();
        return client.Post(
            (std::string(api) + "/vendors/" + vendorId + "/products/" + productId + "/qr-code?size=" + size).c_str(),
            Headers(""), body, "application/vnd.stproduct.app.v1+json; charset=UTF-8");
    }

    httplib::Result Poll(const std::string& connectionToken, const std::string& productId = product) {
        auto client = emulator.Client();
        return client.Post((std::string(api) + "/products/" + productId + "/token").c_str(), Headers(""),
                           connectionToken, "application/vnd.stproduct.app.v1+text; charset=UTF-8");
    }

    httplib::Result Achievements(const std::string& token, const std::string& productId = product) {
        auto client = emulator.Client();
        return client.Get((std::string(api) + "/products/" + productId + "/achievements").c_str(), Headers(token));
    }

    httplib::Result Collect(const std::string& token, const std::string& uuid,
                            const std::string& correlationId = "0f8fad5b-d9cb-469f-a165-70867728950e",
                            const std::string& productId = product) {
        auto client = emulator.Client();
        const std::string body =
            nlohmann::json{{"correlationId", correlationId}, {"collectedOn", "2027-01-03T10:00:00Z"}}.dump();
        return client.Put((std::string(api) + "/products/" + productId + "/achievements/" + uuid + "/collect").c_str(),
                          Headers(token), body, "application/vnd.stproduct.app.v1+json; charset=UTF-8");
    }

    /// A form of the page posted as a browser on it would; its answer.
    httplib::Result Form(const std::string& path, const httplib::Params& fields) {
        auto client = emulator.Client();
        return client.Post(path.c_str(), fields);
    }

    int Status(const httplib::Result& result) { return result ? result->status : 0; }

    int Confirm(const std::string& userCode, const std::string& username, const std::string& nickname) {
        return Status(
            Form("/platform/confirm", {{"user_code", userCode}, {"username", username}, {"nickname", nickname}}));
    }

    /// The new achievement's uuid; empty (with a failure) when the grant was refused.
    std::string Grant(const std::string& username, const std::string& reward) {
        auto r = Form("/platform/grant", {{"username", username}, {"reward_uuid", reward}});
        EXPECT_TRUE(r && r->status == 200) << "grant " << reward << " to " << username << ": " << Status(r);
        return r ? r->get_header_value("X-Achievement-Uuid") : std::string();
    }

    /// Connects, confirms as `username` and polls: the direct token the game then holds.
    std::string Link(const std::string& username, const std::string& nickname, const std::string& heldToken = "") {
        auto c = Connect(heldToken.empty() ? "" : nlohmann::json{{"currentDirectToken", heldToken}}.dump());
        if (!c || c->status != 200) {
            ADD_FAILURE() << "connection refused: " << Status(c);
            return {};
        }
        EXPECT_EQ(Confirm(c->get_header_value("X-ST-CONN-USER-CODE"), username, nickname), 200);
        auto p = Poll(c->get_header_value("X-ST-CONN-TOKEN"));
        if (!p || p->status != 200) {
            ADD_FAILURE() << "poll after the confirmation: " << Status(p);
            return {};
        }
        return nlohmann::json::parse(p->body).value("token", "");
    }

    /// The uuids of the uncollected achievements the token lists, in order.
    std::vector<std::string> Listed(const std::string& token) {
        auto r = Achievements(token);
        std::vector<std::string> uuids;
        if (!r || r->status != 200) {
            ADD_FAILURE() << "achievements: " << Status(r);
            return uuids;
        }
        for (const auto& a : nlohmann::json::parse(r->body)) uuids.push_back(a.value("uuid", ""));
        return uuids;
    }

    std::string Page(const std::string& path = "/platform") {
        auto r = emulator.Client().Get(path.c_str());
        return r ? r->body : std::string();
    }

    /// Switches an endpoint through the emulator's control endpoint.
    int Control(const std::string& endpoint, const nlohmann::json& change) {
        auto r = emulator.Client().Post(("/control/" + endpoint).c_str(), change.dump(), "application/json");
        return Status(r);
    }

    const std::filesystem::path stateFile;
    ServicesEmulator emulator;

private:
    static std::vector<std::string> Args(std::vector<std::string> extra, const std::filesystem::path& stateFile) {
        std::vector<std::string> args{"--port", "0", "--platform-state", stateFile.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    }

    static httplib::Headers Headers(const std::string& token) {
        httplib::Headers headers{{"Accept", accept}};
        if (!token.empty()) headers.emplace("X-ST-DIRECT-TOKEN", token);
        return headers;
    }
};

}  // namespace hamfall::testing
