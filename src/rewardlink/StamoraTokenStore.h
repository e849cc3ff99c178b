#pragma once

#include <string>

namespace hamfall {

/// Where the platform's direct token is kept: in the desktop's credential store where one runs,
/// else in the preference store (0600) under "Stamora_Token", with one warning line per run, as
/// careful command-line clients do. A token found in the preference store while a credential
/// store runs moves there and leaves the preference store.
class StamoraTokenStore {
public:
    /// The held token; empty when none.
    static std::string Load();
    /// Keeps `token`; the preference store is written to disk at once when it holds it.
    static void Save(const std::string& token);
    /// Forgets the token in both stores; the preference store is written at once.
    static void Delete();
    /// Where the token is kept now: "credential store" or "preference store".
    static const char* Where();

    /// Forgets that this run's warning was said (a fresh process, for tests).
    static void ResetWarning();
};

}  // namespace hamfall
