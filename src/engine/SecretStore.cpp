/*
 * Files, reads and removes secrets through libsecret's blocking calls, matching each by its
 * application and key attributes. Every operation first asks Available, which probes the service
 * once and remembers the answer, then takes the shared mutex for its own call. Failures become a
 * warning and a false or empty result, so callers see no GError.
 */
#include "engine/SecretStore.h"

#include "engine/Log.h"

#include <libsecret/secret.h>

#include <cstdlib>
#include <mutex>

namespace engine {

namespace {

// Static because every libsecret call is given a pointer to it. The entry with the null name ends
// the attribute list.
const SecretSchema* Schema() {
    static const SecretSchema schema = {
        "org.hamfall.Secret",
        SECRET_SCHEMA_NONE,
        {
            {"application", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {"key", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
        },
        0,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
    };
    return &schema;
}

// Unknown means not probed yet. Yes and No both last until Reset, so a service that starts after a
// failed probe is not noticed.
enum class Answer { Unknown, Yes, No };

struct Shared {
    std::mutex mutex;
    Answer available = Answer::Unknown;
    std::string application = "hamfall";
};

Shared& State() {
    static Shared s;
    return s;
}

// The message of a GError, which is the store's and names no secret; freed here.
std::string TakeMessage(GError* error) {
    // A null error is accepted, since a store call can report failure without setting one. The
    // text is copied before the error that owns it is freed.
    std::string text = error && error->message ? error->message : "unknown error";
    if (error) g_error_free(error);
    return text;
}

// Asks the Secret Service once. The bus variable is checked first: libsecret would otherwise
// autolaunch a session bus (and with it a keyring daemon) where none runs.
bool Probe(const std::string& application) {
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // A variable that is set but empty counts as no bus.
    if (!bus || !*bus) {
        Log::Info("Credential store: no session bus (DBUS_SESSION_BUS_ADDRESS is unset)");
        return false;
    }
    GError* error = nullptr;
    // Looks up a key only to see whether the service replies: finding nothing without an error
    // still counts as an answer. The attribute pairs must end with a null.
    gchar* found = secret_password_lookup_sync(Schema(), nullptr, &error, "application", application.c_str(), "key",
                                               "-availability-probe-", nullptr);
    if (found) secret_password_free(found);
    if (error) {
        Log::Warning("Credential store: the Secret Service did not answer: " + TakeMessage(error));
        return false;
    }
    return true;
}

}  // namespace

bool SecretStore::Available() {
    Shared& s = State();
    std::lock_guard lock(s.mutex);
    // Probing under the lock makes threads that arrive together wait for one probe instead of each
    // starting their own.
    if (s.available == Answer::Unknown) s.available = Probe(s.application) ? Answer::Yes : Answer::No;
    return s.available == Answer::Yes;
}

bool SecretStore::Store(const std::string& key, const std::string& value) {
    // Must come before the lock below: Available takes the same mutex, which is not recursive, so
    // calling it with the lock held would deadlock.
    if (!Available()) return false;
    Shared& s = State();
    std::lock_guard lock(s.mutex);
    const std::string label = "Hamfall: " + key;
    GError* error = nullptr;
    const gboolean ok =
        secret_password_store_sync(Schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), value.c_str(), nullptr, &error,
                                   "application", s.application.c_str(), "key", key.c_str(), nullptr);
    if (error || !ok) {
        Log::Warning("Credential store: could not keep \"" + key + "\": " + TakeMessage(error));
        return false;
    }
    return true;
}

std::optional<std::string> SecretStore::Lookup(const std::string& key) {
    if (!Available()) return std::nullopt;
    Shared& s = State();
    std::lock_guard lock(s.mutex);
    GError* error = nullptr;
    gchar* found = secret_password_lookup_sync(Schema(), nullptr, &error, "application", s.application.c_str(), "key",
                                               key.c_str(), nullptr);
    // The error is tested first because a null result alone only means that no such secret exists,
    // which is returned as empty without a warning.
    if (error) {
        if (found) secret_password_free(found);
        Log::Warning("Credential store: could not read \"" + key + "\": " + TakeMessage(error));
        return std::nullopt;
    }
    if (!found) return std::nullopt;
    std::string value = found;
    // Wipes the library's copy before it goes back to the heap.
    secret_password_free(found);
    return value;
}

bool SecretStore::Clear(const std::string& key) {
    if (!Available()) return false;
    Shared& s = State();
    std::lock_guard lock(s.mutex);
    GError* error = nullptr;
    // The returned flag is ignored because it is also false when nothing matched. Only an error
    // counts as failure, so clearing an absent key gives true.
    secret_password_clear_sync(Schema(), nullptr, &error, "application", s.application.c_str(), "key", key.c_str(),
                               nullptr);
    if (error) {
        Log::Warning("Credential store: could not remove \"" + key + "\": " + TakeMessage(error));
        return false;
    }
    return true;
}

// The name is part of every match, so secrets filed under the earlier name are no longer found.
// The remembered availability is kept.
void SecretStore::SetApplication(std::string name) {
    Shared& s = State();
    std::lock_guard lock(s.mutex);
    s.application = std::move(name);
}

// The application name goes back to its default as well, so a caller that set its own must set it
// again.
void SecretStore::Reset() {
    Shared& s = State();
    std::lock_guard lock(s.mutex);
    s.available = Answer::Unknown;
    s.application = "hamfall";
}

}  // namespace engine
