/*
 * Keeps the players with their achievements, finds them by username or token, and converts the
 * whole to JSON and back. A player holds only the SHA-256 of a direct token, so FindByToken hashes
 * its argument first and Link expects digests. Pointers and references handed out lead into the
 * players vector and hold only until a player is added. FromJson reads what ToJson writes and
 * rejects the entire document at the first mistake.
 */
#include "PlatformState.h"

#include "PlatformCrypto.h"
#include "ServiceContext.h"

namespace hamfall::services {

namespace {

// FromJson accepts this number only, so raising it makes state files already written unreadable
// unless a conversion is added.
constexpr int formatVersion = 1;

// On failure the target stays as it was and error names the place and the field. An empty text is
// valid, as needed for fields like collectedOn before a collect.
bool Text(const nlohmann::json& object, const char* name, std::string& into, std::string& error,
          const std::string& where) {
    auto it = object.find(name);
    if (it == object.end() || !it->is_string()) {
        error = where + ": \"" + name + "\" is missing or not a text";
        return false;
    }
    into = it->get<std::string>();
    return true;
}

// Only a JSON boolean passes; 0, 1 or "true" are errors.
bool Flag(const nlohmann::json& object, const char* name, bool& into, std::string& error, const std::string& where) {
    auto it = object.find(name);
    if (it == object.end() || !it->is_boolean()) {
        error = where + ": \"" + name + "\" is missing or not true/false";
        return false;
    }
    into = it->get<bool>();
    return true;
}

}  // namespace

// The comparison is exact, so "Anna" and "anna" are two players.
PlatformPlayer* PlatformState::FindByUsername(std::string_view username) {
    for (auto& p : players)
        if (p.username == username) return &p;
    return nullptr;
}

PlatformPlayer* PlatformState::FindByToken(std::string_view directToken) {
    // A request without the token header arrives here as an empty text and must not match anyone.
    if (directToken.empty()) return nullptr;
    const std::string digest = PlatformCrypto::Sha256Hex(directToken);
    PlatformPlayer* found = nullptr;
    // Players whose link was replaced have an empty digest and are skipped. The loop goes on after
    // a match, so its length does not depend on where the player stands.
    for (auto& p : players)
        if (!p.tokenSha256.empty() && ServiceContext::ConstantTimeEquals(p.tokenSha256, digest)) found = &p;
    return found;
}

// Links a new or returning player and ends the link being replaced. If a game held anna's token
// and ben confirms, anna's digest is cleared and her old token is unknown from then on, but her
// achievements remain.
PlatformPlayer& PlatformState::Link(const std::string& username, const std::string& nickname,
                                    const std::string& tokenSha256, const std::string& replacedTokenSha256,
                                    const std::string& now) {
    if (!replacedTokenSha256.empty())
        for (auto& p : players)
            if (p.tokenSha256 == replacedTokenSha256) p.tokenSha256.clear();
    PlatformPlayer* player = FindByUsername(username);
    if (!player) {
        players.push_back(PlatformPlayer{username, nickname, {}, {}, false, {}});
        // Taken after push_back, which may move the vector's elements and invalidate earlier
        // pointers.
        player = &players.back();
    }
    player->nickname = nickname;
    // A player has one digest, so linking again ends the previous token even when no replaced
    // token was named. Achievements are not touched.
    player->tokenSha256 = tokenSha256;
    player->linkedSince = now;
    player->dropped = false;
    return *player;
}

// Every field is written, empty ones too, because FromJson treats a missing field as an error.
nlohmann::json PlatformState::ToJson() const {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& p : players) {
        nlohmann::json achievements = nlohmann::json::array();
        for (const auto& a : p.achievements) {
            achievements.push_back({{"uuid", a.uuid},
                                    {"rewardUuid", a.rewardUuid},
                                    {"achievedOn", a.achievedOn},
                                    {"collected", a.collected},
                                    {"collectedOn", a.collectedOn},
                                    {"correlationId", a.correlationId}});
        }
        list.push_back({{"username", p.username},
                        {"nickname", p.nickname},
                        {"tokenSha256", p.tokenSha256},
                        {"linkedSince", p.linkedSince},
                        {"dropped", p.dropped},
                        {"achievements", achievements}});
    }
    return {{"version", formatVersion}, {"players", list}};
}

std::optional<PlatformState> PlatformState::FromJson(const nlohmann::json& data, std::string& error) {
    // Each test guards the next: indexing a constant object with a missing key is undefined, so
    // contains has to come first.
    if (!data.is_object() || !data.contains("version") || data["version"] != formatVersion ||
        !data.contains("players") || !data["players"].is_array()) {
        error = "not a platform state (version " + std::to_string(formatVersion) + " with a \"players\" list)";
        return std::nullopt;
    }
    PlatformState state;
    for (const auto& p : data["players"]) {
        // Counted from 1 for the reader: with two players already read, an error speaks of "player
        // 3".
        const std::string where = "player " + std::to_string(state.players.size() + 1);
        if (!p.is_object()) {
            error = where + " is not an object";
            return std::nullopt;
        }
        PlatformPlayer player;
        // The chain stops at the first failure, so error describes the first bad field.
        if (!Text(p, "username", player.username, error, where) ||
            !Text(p, "nickname", player.nickname, error, where) ||
            !Text(p, "tokenSha256", player.tokenSha256, error, where) ||
            !Text(p, "linkedSince", player.linkedSince, error, where) ||
            !Flag(p, "dropped", player.dropped, error, where))
            return std::nullopt;
        if (!p.contains("achievements") || !p["achievements"].is_array()) {
            error = where + ": \"achievements\" is missing or not a list";
            return std::nullopt;
        }
        for (const auto& a : p["achievements"]) {
            // Built from the player's place, giving for example "player 2, achievement 1".
            const std::string at = where + ", achievement " + std::to_string(player.achievements.size() + 1);
            if (!a.is_object()) {
                error = at + " is not an object";
                return std::nullopt;
            }
            PlatformAchievement achievement;
            if (!Text(a, "uuid", achievement.uuid, error, at) ||
                !Text(a, "rewardUuid", achievement.rewardUuid, error, at) ||
                !Text(a, "achievedOn", achievement.achievedOn, error, at) ||
                !Flag(a, "collected", achievement.collected, error, at) ||
                !Text(a, "collectedOn", achievement.collectedOn, error, at) ||
                !Text(a, "correlationId", achievement.correlationId, error, at))
                return std::nullopt;
            player.achievements.push_back(std::move(achievement));
        }
        state.players.push_back(std::move(player));
    }
    // Reached only when each entry was read completely, so a caller never gets a partly filled
    // state.
    return state;
}

}  // namespace hamfall::services
