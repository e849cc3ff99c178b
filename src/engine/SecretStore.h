#pragma once

#include <optional>
#include <string>

namespace engine {

/// Secrets in the desktop's credential store: the Secret Service on the session bus, through
/// libsecret, each filed under the application's name and a key. Nothing here falls back to a
/// file: callers decide what to do where no store answers.
///
/// With no session bus (DBUS_SESSION_BUS_ADDRESS unset) the store is unavailable at once, and
/// no bus or keyring daemon is ever started. Calls block on the bus; they are meant for
/// moments such as start-up and linking, not for every frame.
class SecretStore {
public:
    /// Whether a Secret Service answered (asked once per process, then remembered).
    static bool Available();
    /// Files `value` under `key`, replacing what was there; false (with a warning line that
    /// names no secret) when the store refused.
    static bool Store(const std::string& key, const std::string& value);
    /// The secret under `key`; nothing when there is none or the store failed.
    static std::optional<std::string> Lookup(const std::string& key);
    /// Removes the secret under `key`; true when none is left.
    static bool Clear(const std::string& key);

    /// The application the secrets are filed under ("hamfall"); tests file theirs apart.
    static void SetApplication(std::string name);
    /// Forgets the remembered answer of Available (a fresh process).
    static void Reset();
};

}  // namespace engine
