#pragma once

#include "PlatformConnection.h"
#include "PlatformState.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace hamfall::services {

/// The platform's pages for a person on the same machine: plain HTML and a little CSS, no
/// scripts, nothing from outside. Everything a player typed goes through Escape.
class PlatformPage {
public:
    /// What the overview shows besides the state.
    struct Context {
        std::chrono::steady_clock::time_point now;
        int ttlSeconds = 600;
        std::vector<std::string> bundleIds;
        std::map<std::string, int> faults;  // endpoint -> switched status (0: normal)
    };

    static std::string Overview(const PlatformState& state, const std::vector<PlatformConnection>& connections,
                                const Context& context);
    static std::string Connection(const PlatformConnection& connection, const Context& context);
    /// A short answer to a form: a heading, a line and the way back to the overview.
    static std::string Message(const std::string& title, const std::string& text);
    static std::string Store();

    static std::string Escape(std::string_view text);
    /// "waiting", "confirmed", "linked" (the game took the token) or "expired".
    static std::string StateOf(const PlatformConnection& connection, const Context& context);

    /// The endpoints the fault buttons switch and the statuses they offer.
    static const std::vector<std::string>& FaultEndpoints();
    static const std::vector<int>& FaultStatuses();
};

}  // namespace hamfall::services
