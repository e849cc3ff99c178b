#pragma once

#include <chrono>
#include <string>

namespace hamfall::services {

/// A connection the game opened: it waits for a person to confirm it on the platform's page
/// and then for the game's poll to take the new direct token. Kept in memory only.
struct PlatformConnection {
    std::string userCode;
    std::string connectionToken;
    std::string replacedTokenSha256;  // digest of the token the game held, if it sent one
    std::chrono::steady_clock::time_point opened;
    bool confirmed = false;
    bool used = false;  // the poll took the token
    std::string username;
    std::string nickname;
    std::string directToken;  // between the confirmation and the poll only

    bool Expired(std::chrono::steady_clock::time_point now, int ttlSeconds) const {
        return now - opened >= std::chrono::seconds(ttlSeconds);
    }
};

}  // namespace hamfall::services
