#pragma once

#include <string>

namespace engine {

/// The game's preferences (settings, unlocks, best scores): int, float and string values under
/// text keys, kept in memory and written to `prefs.sqlite3` in the data folder by Save.
/// A key holds one type at a time; a read of another type returns the default.
/// Until Open succeeds everything works in memory only, so the game runs in tests without a file.
/// Safe to call from any thread.
class PlayerPrefs {
public:
    /// Opens (or creates, mode 0600) the store file and loads it, dropping what was in memory.
    /// A damaged file is moved aside and the store starts empty (true). False, with an error
    /// line, when no file could be opened; the store then stays in memory only.
    static bool Open(const std::string& path);
    /// Open on `DataDir::File("prefs.sqlite3")`.
    static bool OpenDefault();
    /// Closes the file and drops every value; unsaved changes are lost (with a warning line).
    static void Close();
    static bool IsOpen();
    /// The open store file; empty when in memory only.
    static std::string Path();

    static void SetInt(const std::string& key, int value);
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetFloat(const std::string& key, float value);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static void SetString(const std::string& key, std::string value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");

    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    /// Writes every change since the last Save in one transaction. True when written (or when
    /// nothing changed); false when it failed (changes stay pending) or no file is open.
    static bool Save();

    /// One action's changes in one write: while a scope is open, Save only notes that a write
    /// is due, and the outermost scope writes once when it closes (or at Commit). Nested scopes
    /// join the outer one. Main thread.
    class SaveScope {
    public:
        SaveScope();
        ~SaveScope();
        SaveScope(const SaveScope&) = delete;
        SaveScope& operator=(const SaveScope&) = delete;
        /// Closes the scope now; the outermost writes, and returns what Save returned (true for
        /// an inner scope, or when nothing was due).
        bool Commit();

    private:
        bool open = true;
    };

    static constexpr const char* kFileName = "prefs.sqlite3";
};

}  // namespace engine
