#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// One stored preference. A key holds exactly one of these at a time.
using PrefValue = std::variant<int, float, std::string>;

/// The preference store behind PlayerPrefs. Every value lives in memory (all rows are loaded at
/// Open); Save writes what changed since the last Save to one SQLite file in a single
/// transaction, so a crash at any moment leaves the last completed Save whole.
/// Not thread-safe: PlayerPrefs serialises access to its shared store.
class PrefStore {
public:
    PrefStore() = default;
    /// Closes without a log line: it may run during static destruction, after the log is gone.
    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    /// Opens the store file at `filePath`, creating it with mode 0600 if missing, and loads every
    /// value; whatever was in memory before is dropped. A damaged file is moved aside and the
    /// store starts empty on a fresh file (returns true). Returns false, with an error line,
    /// when no file could be opened: the store then works in memory only.
    /// A file or data folder the player made read-only (no owner write bit) is only read:
    /// nothing there is changed or created, one warning says progress cannot be saved, and
    /// Save then returns false without a line.
    bool Open(const std::string& filePath);
    /// Drops every value, saved or not, and closes the file.
    void Close();
    bool IsOpen() const { return db != nullptr; }
    /// The open file's path; empty when working in memory only.
    const std::string& Path() const { return path; }

    /// Stores `value` under `key`, replacing whatever was there, of any type.
    void Set(const std::string& key, PrefValue value);
    /// The value under `key`, or nullptr. Valid until the next change to the store.
    const PrefValue* Find(const std::string& key) const;
    bool HasKey(const std::string& key) const { return values.contains(key); }
    void DeleteKey(const std::string& key);
    void DeleteAll();

    bool HasPendingChanges() const { return clearAll || !dirtyKeys.empty(); }
    /// Writes every pending change in one transaction. Nothing pending: writes nothing and
    /// returns true. On failure logs an error, keeps the changes pending and returns false.
    /// Without an open file: warns once and returns false.
    bool Save();

    // The exact log texts, so the game's tests and support can match them.
    static constexpr std::string_view kNotOpenWarning =
        "Preferences were not saved: no preference store file is open, they live in memory only";
    static std::string BrokenFileMessage(std::string_view fileName, std::string_view reason,
                                         std::string_view asideName);
    static std::string MoveAsideFailedMessage(std::string_view fileName, std::string_view reason,
                                              std::string_view error);
    static std::string CannotOpenMessage(std::string_view fileName, std::string_view reason);
    static std::string SaveFailedMessage(std::string_view fileName, std::string_view reason);
    static std::string UnknownTypeMessage(std::string_view fileName, std::string_view key, std::string_view type);
    static std::string BadValueMessage(std::string_view fileName, std::string_view key, std::string_view type);
    static std::string BadKeyMessage(std::string_view fileName);
    static std::string NoWalMessage(std::string_view fileName, std::string_view journalMode);
    static std::string UnsavedOnCloseMessage(std::string_view fileName, std::size_t changes);
    static std::string ReadOnlyMessage(std::string_view fileName, std::string_view why);

    /// The reason given when the file is corrupted or its table is not ours.
    static constexpr std::string_view kCorruptReason = "database disk image is malformed";
    static constexpr std::string_view kLayoutReason = "the prefs table has an unexpected layout";

private:
    enum class Outcome { Ready, Broken, Unavailable };

    Outcome Connect(const std::string& filePath, std::string& reason);
    bool OpenReadOnly(const std::string& filePath, const std::string& why);
    Outcome Fail(int rc, std::string& reason) const;
    Outcome CheckTable(bool& missing, std::string& reason);
    Outcome LoadRows(std::string& reason);
    void LoadRow(sqlite3_stmt* row);
    bool WriteChanges(std::string& reason);
    bool Run(sqlite3_stmt* statement, std::string& reason);
    static void BindRow(sqlite3_stmt* statement, const std::string& key, const PrefValue& value);
    bool MoveAside(const std::string& filePath, std::string& asideName, std::string& error) const;
    void Disconnect();
    void Forget();

    sqlite3* db = nullptr;
    sqlite3_stmt* updateValueStatement = nullptr;
    sqlite3_stmt* replaceStatement = nullptr;
    sqlite3_stmt* deleteStatement = nullptr;
    sqlite3_stmt* deleteAllStatement = nullptr;
    sqlite3_stmt* beginStatement = nullptr;
    sqlite3_stmt* commitStatement = nullptr;
    sqlite3_stmt* rollbackStatement = nullptr;

    std::string path;
    std::string fileName;
    std::unordered_map<std::string, PrefValue> values;
    // Keys set or deleted since the last Save; deleted ones are those missing from `values`.
    std::unordered_set<std::string> dirtyKeys;
    // DeleteAll since the last Save: the next Save empties the table before writing `dirtyKeys`.
    bool clearAll = false;
    bool warnedNotOpen = false;
    // Opened only to read: Save keeps the changes in memory, silently.
    bool readOnly = false;
};

}  // namespace engine
