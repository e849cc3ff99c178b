/*
 * Keeps one process-wide PrefStore behind a mutex. The typed setters and getters go through Write
 * and Read, which touch only the values in memory; the disk is written when Save reaches the
 * store. While a SaveScope is open Save merely leaves a note, and the scope that brings the count
 * back to zero does the write.
 */
#include "engine/PlayerPrefs.h"

#include "engine/DataDir.h"
#include "engine/PrefStore.h"

#include <mutex>

namespace engine {

namespace {

struct SharedPrefs {
    std::mutex mutex;
    PrefStore store;
    int scopes = 0;        // SaveScopes open
    bool saveDue = false;  // a Save was asked for inside them
};

// Built on first use, which C++ guarantees happens once even when threads race for it.
SharedPrefs& Shared() {
    static SharedPrefs shared;
    return shared;
}

template <typename T>
T Read(const std::string& key, const T& defaultValue) {
    SharedPrefs& s = Shared();
    std::lock_guard lock(s.mutex);
    // The pointer leads into the store's own map, so the value is copied out while the lock is
    // still held.
    const PrefValue* value = s.store.Find(key);
    if (!value) return defaultValue;
    // Nothing is converted: an int key read as a float gives the default.
    const T* typed = std::get_if<T>(value);
    return typed ? *typed : defaultValue;
}

void Write(const std::string& key, PrefValue value) {
    SharedPrefs& s = Shared();
    std::lock_guard lock(s.mutex);
    s.store.Set(key, std::move(value));
}

}  // namespace

bool PlayerPrefs::Open(const std::string& path) {
    SharedPrefs& s = Shared();
    std::lock_guard lock(s.mutex);
    return s.store.Open(path);
}

// Takes no lock here, since Open does and the mutex is not recursive.
bool PlayerPrefs::OpenDefault() { return Open(DataDir::File(kFileName)); }

void PlayerPrefs::Close() {
    SharedPrefs& s = Shared();
    std::lock_guard lock(s.mutex);
    s.store.Close();
}

bool PlayerPrefs::IsOpen() {
    SharedPrefs& s = Shared();
    std::lock_guard lock(s.mutex);
    return s.store.IsOpen();
}

std::string PlayerPrefs::Path() {
    SharedPrefs& s = Shared();
    std::lock_guard lock(s.mutex);
    return s.store.Path();
}

void PlayerPrefs::SetInt(const std::string& key, int value) { Write(key, value); }
int PlayerPrefs::GetInt(const std::string& key, int defaultValue) { return Read(key, defaultValue); }
void PlayerPrefs::SetFloat(const std::string& key, float value) { Write(key, value); }
float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) { return Read(key, defaultValue); }
void PlayerPrefs::SetString(const std::string& key, std::string value) { Write(key, std::move(value)); }
std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    return Read(key, defaultValue);
}

bool PlayerPrefs::HasKey(const std::string& key) {
    SharedPrefs& s = Shared();
    std::lock_guard lock(s.mutex);
    return s.store.HasKey(key);
}

void PlayerPrefs::DeleteKey(const std::string& key) {
    SharedPrefs& s = Shared();
    std::lock_guard lock(s.mutex);
    s.store.DeleteKey(key);
}

void PlayerPrefs::DeleteAll() {
    SharedPrefs& s = Shared();
    std::lock_guard lock(s.mutex);
    s.store.DeleteAll();
}

bool PlayerPrefs::Save() {
    SharedPrefs& s = Shared();
    std::lock_guard lock(s.mutex);
    if (s.scopes > 0) {
        s.saveDue = true;
        // Means only that the write is noted; its result comes from the outermost Commit.
        return true;
    }
    return s.store.Save();
}

PlayerPrefs::SaveScope::SaveScope() {
    SharedPrefs& s = Shared();
    std::lock_guard lock(s.mutex);
    ++s.scopes;
}

PlayerPrefs::SaveScope::~SaveScope() { Commit(); }

bool PlayerPrefs::SaveScope::Commit() {
    // The destructor calls Commit again after an explicit one; this keeps each scope from being
    // counted off twice.
    if (!open) return true;
    open = false;
    SharedPrefs& s = Shared();
    std::lock_guard lock(s.mutex);
    // With two scopes open, the first to close takes the count from 2 to 1 and leaves saveDue set;
    // the second reaches 0 and writes.
    if (--s.scopes > 0 || !s.saveDue) return true;
    s.saveDue = false;
    return s.store.Save();
}

}  // namespace engine
