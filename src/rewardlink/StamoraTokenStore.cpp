#include "rewardlink/StamoraTokenStore.h"

#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/SecretStore.h"

namespace hamfall {

namespace {

constexpr const char* kKey = "Stamora_Token";

// Said once per run, and only when a token is really kept in the preference store: a player who
// never links hears nothing of it.
bool warned = false;

void WarnOnce() {
    if (warned) return;
    warned = true;
    engine::Log::Warning(
        "Stamora: no credential store is running; the link's token is kept in the preference store (readable "
        "only by you)");
}

void DropPreference() {
    if (!engine::PlayerPrefs::HasKey(kKey)) return;
    engine::PlayerPrefs::DeleteKey(kKey);
    engine::PlayerPrefs::Save();
}

}  // namespace

std::string StamoraTokenStore::Load() {
    const std::string kept = engine::PlayerPrefs::GetString(kKey);
    if (!engine::SecretStore::Available()) {
        if (!kept.empty()) WarnOnce();
        return kept;
    }
    if (!kept.empty()) {
        // Left by a run that had no credential store: the newest token, so it replaces the one there.
        if (!engine::SecretStore::Store(kKey, kept)) return kept;
        DropPreference();
        engine::Log::Info("Stamora: the link's token moved from the preference store to the credential store");
        return kept;
    }
    DropPreference();  // an empty value under the key
    return engine::SecretStore::Lookup(kKey).value_or("");
}

void StamoraTokenStore::Save(const std::string& token) {
    if (engine::SecretStore::Available() && engine::SecretStore::Store(kKey, token)) {
        DropPreference();
        return;
    }
    WarnOnce();
    engine::PlayerPrefs::SetString(kKey, token);
    engine::PlayerPrefs::Save();
}

void StamoraTokenStore::Delete() {
    if (engine::SecretStore::Available()) engine::SecretStore::Clear(kKey);
    engine::PlayerPrefs::DeleteKey(kKey);
    engine::PlayerPrefs::Save();
}

const char* StamoraTokenStore::Where() {
    return engine::SecretStore::Available() ? "credential store" : "preference store";
}

void StamoraTokenStore::ResetWarning() { warned = false; }

}  // namespace hamfall
