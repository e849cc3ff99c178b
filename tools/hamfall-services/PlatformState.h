#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hamfall::services {

/// One achievement a player earned on the platform, which a linked game turns into a reward.
struct PlatformAchievement {
    std::string uuid;
    std::string rewardUuid;
    std::string achievedOn;
    bool collected = false;
    std::string collectedOn;
    std::string correlationId;
};

/// A player of the platform and their link to the game. Only a digest of the direct token is
/// kept, so neither the state file nor the page can give one away.
struct PlatformPlayer {
    std::string username;
    std::string nickname;
    std::string tokenSha256;  // empty: not linked (the link was replaced)
    std::string linkedSince;
    bool dropped = false;  // the game was dropped: its token is answered 410
    std::vector<PlatformAchievement> achievements;
};

/// Everything the platform keeps across restarts: its players, their links and achievements.
class PlatformState {
public:
    PlatformPlayer* FindByUsername(std::string_view username);
    /// The player whose link the direct token is; compares digests without an early exit.
    PlatformPlayer* FindByToken(std::string_view directToken);
    /// Links `username` with a new direct token (a new player or a relink): clears a drop and
    /// replaces the player's earlier token. A token the game said it held
    /// (`replacedTokenSha256`) stops working too, whoever it belonged to.
    PlatformPlayer& Link(const std::string& username, const std::string& nickname, const std::string& tokenSha256,
                         const std::string& replacedTokenSha256, const std::string& now);

    nlohmann::json ToJson() const;
    /// The state a file held; nothing, with `error` saying what is wrong, for any member
    /// missing or of another type.
    static std::optional<PlatformState> FromJson(const nlohmann::json& data, std::string& error);

    std::vector<PlatformPlayer> players;
};

}  // namespace hamfall::services
