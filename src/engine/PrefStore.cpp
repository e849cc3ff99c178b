#include "engine/PrefStore.h"

#include "engine/Format.h"
#include "engine/Log.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <bit>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <limits>
#include <memory>
#include <system_error>

namespace engine {

namespace {

// Long enough to ride out a checkpoint by another connection, short enough that a Save on the
// game thread never stalls a frame for long; a Save that gives up is retried by the next one.
constexpr int kBusyTimeoutMs = 200;
constexpr mode_t kFileMode = S_IRUSR | S_IWUSR;
constexpr const char* kSideSuffixes[] = {"-wal", "-shm", "-journal"};

constexpr const char* kCreateTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY, "
    "type TEXT NOT NULL CHECK (type IN ('int','float','string')), value)";

using StatementPtr = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

std::string FileNameOf(const std::string& filePath) {
    auto slash = filePath.rfind('/');
    return slash == std::string::npos ? filePath : filePath.substr(slash + 1);
}

bool Exists(const std::string& filePath) {
    struct stat st {};
    return ::lstat(filePath.c_str(), &st) == 0;
}

std::string ErrnoText(int error) { return std::error_code(error, std::generic_category()).message(); }

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    if (!text) return {};
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
}

// Only these mean the file itself is bad. Anything else (locked, no permission, disk full)
// may pass, and moving a good file aside for it would throw the player's settings away.
bool IsDamage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Creates the file ourselves so it is born 0600 whatever the umask; SQLite gives its -wal and
// -shm files the main file's mode. Files left looser by an older build are tightened.
bool PrepareFile(const std::string& filePath, std::string& reason) {
    struct stat st {};
    if (::stat(filePath.c_str(), &st) != 0) {
        if (errno != ENOENT) {
            reason = ErrnoText(errno);
            return false;
        }
        // O_EXCL: never open (and so never close) a descriptor on a file SQLite may hold, as
        // closing any descriptor drops the process's POSIX locks on it.
        int fd = ::open(filePath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kFileMode);
        if (fd < 0 && errno != EEXIST) {
            reason = ErrnoText(errno);
            return false;
        }
        if (fd >= 0) ::close(fd);
    }
    // Tightening only takes bits away: a file the player made read-only stays so.
    std::string files[] = {filePath, filePath + "-wal", filePath + "-shm"};
    for (const std::string& file : files) {
        if (::stat(file.c_str(), &st) == 0 && (st.st_mode & 0777 & ~kFileMode) != 0) {
            ::chmod(file.c_str(), st.st_mode & kFileMode);
        }
    }
    return true;
}

// Why the store may only be read, or empty: a file or folder without its owner's write bit is
// read-only by the player's choice even where the process could write it anyway (as root).
std::string ReadOnlyReason(const std::string& filePath) {
    auto slash = filePath.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : filePath.substr(0, slash == 0 ? 1 : slash);
    struct stat st {};
    if (::stat(filePath.c_str(), &st) == 0 && ((st.st_mode & S_IWUSR) == 0 || ::access(filePath.c_str(), W_OK) != 0))
        return "the file is read-only";
    if (::stat(folder.c_str(), &st) == 0 && ((st.st_mode & S_IWUSR) == 0 || ::access(folder.c_str(), W_OK) != 0))
        return "the data folder is read-only";
    return {};
}

// A path as an SQLite file URI, so it can carry the read-only parameters.
std::string FileUri(const std::string& filePath, const char* parameters) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : filePath) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    return uri + "?" + parameters;
}

// Bit equality: 0.0 and -0.0 differ, and a NaN is never "unchanged" (harmless, it rewrites).
bool SameValue(const PrefValue& a, const PrefValue& b) {
    if (a.index() != b.index()) return false;
    if (const float* fa = std::get_if<float>(&a)) {
        return std::bit_cast<std::uint32_t>(*fa) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    }
    return a == b;
}

}  // namespace

PrefStore::~PrefStore() { Disconnect(); }

bool PrefStore::Open(const std::string& filePath) {
    Close();
    fileName = FileNameOf(filePath);
    std::string reason;
    const std::string readOnlyReason = ReadOnlyReason(filePath);
    if (!readOnlyReason.empty()) return OpenReadOnly(filePath, readOnlyReason);
    Outcome outcome = Connect(filePath, reason);
    if (outcome == Outcome::Broken) {
        // Closing would checkpoint the -wal into the broken file and delete it; keep both as
        // they are for whoever looks into what went wrong.
        if (db) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        Disconnect();
        values.clear();
        std::string asideName;
        std::string error;
        if (!MoveAside(filePath, asideName, error)) {
            Log::Error(MoveAsideFailedMessage(fileName, reason, error));
            Forget();
            return false;
        }
        Log::Error(BrokenFileMessage(fileName, reason, asideName));
        outcome = Connect(filePath, reason);
    }
    if (outcome != Outcome::Ready) {
        Log::Error(CannotOpenMessage(fileName, reason));
        Forget();
        return false;
    }
    path = filePath;
    return true;
}

bool PrefStore::OpenReadOnly(const std::string& filePath, const std::string& why) {
    // Nothing here is changed, nor created: the one line below is all the player hears of it.
    readOnly = true;
    std::string reason;
    Outcome outcome = Outcome::Unavailable;
    if (Exists(filePath)) {
        outcome = Connect(filePath, reason);
        if (outcome != Outcome::Ready) {
            Log::Error(CannotOpenMessage(fileName, reason));
            Forget();
            readOnly = true;
            warnedNotOpen = true;
            return false;
        }
    }
    Log::Warning(ReadOnlyMessage(fileName, why));
    if (outcome != Outcome::Ready) {
        // No save to read: the defaults, in memory.
        Forget();
        readOnly = true;
        warnedNotOpen = true;
        return false;
    }
    path = filePath;
    return true;
}

void PrefStore::Close() {
    if (db && HasPendingChanges() && !readOnly) {
        Log::Warning(UnsavedOnCloseMessage(fileName, dirtyKeys.size() + (clearAll ? 1 : 0)));
    }
    Forget();
}

void PrefStore::Forget() {
    Disconnect();
    values.clear();
    dirtyKeys.clear();
    clearAll = false;
    warnedNotOpen = false;
    readOnly = false;
    path.clear();
}

void PrefStore::Disconnect() {
    for (sqlite3_stmt** statement : {&updateValueStatement, &replaceStatement, &deleteStatement, &deleteAllStatement,
                                     &beginStatement, &commitStatement, &rollbackStatement}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    if (db) {
        sqlite3_close_v2(db);
        db = nullptr;
    }
}

PrefStore::Outcome PrefStore::Fail(int rc, std::string& reason) const {
    reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return IsDamage(rc) ? Outcome::Broken : Outcome::Unavailable;
}

PrefStore::Outcome PrefStore::Connect(const std::string& filePath, std::string& reason) {
    values.clear();
    int rc = SQLITE_OK;
    if (readOnly) {
        // Reading a -wal needs a -shm beside it; without a -wal the file is read as it lies,
        // creating and locking nothing.
        const bool wal = Exists(filePath + "-wal");
        rc = sqlite3_open_v2(FileUri(filePath, wal ? "mode=ro" : "immutable=1").c_str(), &db,
                             SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        if (rc == SQLITE_OK && wal &&
            sqlite3_exec(db, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr) != SQLITE_OK) {
            Disconnect();
            rc = sqlite3_open_v2(FileUri(filePath, "immutable=1").c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                                 nullptr);
        }
        if (rc != SQLITE_OK) return Fail(rc, reason);
        bool missing = false;
        Outcome outcome = CheckTable(missing, reason);
        if (outcome != Outcome::Ready || missing) return outcome;
        return LoadRows(reason);
    }
    if (!PrepareFile(filePath, reason)) return Outcome::Unavailable;
    // No SQLITE_OPEN_CREATE: the file was just made with the right mode, and if it vanished
    // since, a failure is better than a file born with the umask's mode.
    rc = sqlite3_open_v2(filePath.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) return Fail(rc, reason);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);

    // Everything is checked before anything is written, so a file that is not ours is moved
    // aside exactly as it was found.
    // quick_check also reports rows failing the type CHECK; those are skipped one by one when
    // loading, they are no reason to throw the whole file away.
    rc = sqlite3_exec(db, "PRAGMA ignore_check_constraints=ON", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return Fail(rc, reason);
    {
        sqlite3_stmt* raw = nullptr;
        rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &raw, nullptr);
        StatementPtr statement(raw, &sqlite3_finalize);
        if (rc != SQLITE_OK) return Fail(rc, reason);
        rc = sqlite3_step(raw);
        if (rc != SQLITE_ROW) return Fail(rc, reason);
        if (ColumnText(raw, 0) != "ok") {
            reason = kCorruptReason;
            return Outcome::Broken;
        }
    }
    rc = sqlite3_exec(db, "PRAGMA ignore_check_constraints=OFF", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return Fail(rc, reason);
    bool missing = false;
    Outcome outcome = CheckTable(missing, reason);
    if (outcome != Outcome::Ready) return outcome;

    {
        sqlite3_stmt* raw = nullptr;
        rc = sqlite3_prepare_v2(db, "PRAGMA journal_mode=WAL", -1, &raw, nullptr);
        StatementPtr statement(raw, &sqlite3_finalize);
        if (rc != SQLITE_OK) return Fail(rc, reason);
        rc = sqlite3_step(raw);
        if (rc != SQLITE_ROW) return Fail(rc, reason);
        std::string mode = ColumnText(raw, 0);
        if (mode != "wal") Log::Warning(NoWalMessage(fileName, mode));
    }
    rc = sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return Fail(rc, reason);
    if (missing) {
        rc = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return Fail(rc, reason);
    }

    outcome = LoadRows(reason);
    if (outcome != Outcome::Ready) return outcome;

    struct Wanted {
        sqlite3_stmt** statement;
        const char* sql;
    };
    const Wanted wanted[] = {
        {&updateValueStatement, "UPDATE prefs SET value = ?3 WHERE key = ?1 AND type = ?2"},
        {&replaceStatement, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES (?1, ?2, ?3)"},
        {&deleteStatement, "DELETE FROM prefs WHERE key = ?1"},
        {&deleteAllStatement, "DELETE FROM prefs"},
        // IMMEDIATE takes the write lock up front, so a busy file fails the Save before any work.
        {&beginStatement, "BEGIN IMMEDIATE"},
        {&commitStatement, "COMMIT"},
        {&rollbackStatement, "ROLLBACK"},
    };
    for (const Wanted& w : wanted) {
        rc = sqlite3_prepare_v3(db, w.sql, -1, SQLITE_PREPARE_PERSISTENT, w.statement, nullptr);
        if (rc != SQLITE_OK) return Fail(rc, reason);
    }
    return Outcome::Ready;
}

PrefStore::Outcome PrefStore::CheckTable(bool& missing, std::string& reason) {
    sqlite3_stmt* raw = nullptr;
    int rc =
        sqlite3_prepare_v2(db, "SELECT type FROM sqlite_schema WHERE name = 'prefs' COLLATE NOCASE", -1, &raw, nullptr);
    StatementPtr schema(raw, &sqlite3_finalize);
    if (rc != SQLITE_OK) return Fail(rc, reason);
    rc = sqlite3_step(raw);
    if (rc == SQLITE_DONE) {
        missing = true;
        return Outcome::Ready;
    }
    if (rc != SQLITE_ROW) return Fail(rc, reason);
    if (ColumnText(raw, 0) != "table") {
        reason = kLayoutReason;
        return Outcome::Broken;
    }

    // Our reads and writes need exactly these columns, with `key` as the primary key.
    rc = sqlite3_prepare_v2(db, "SELECT name, pk FROM pragma_table_info('prefs') ORDER BY cid", -1, &raw, nullptr);
    StatementPtr columns(raw, &sqlite3_finalize);
    if (rc != SQLITE_OK) return Fail(rc, reason);
    const char* expected[] = {"key", "type", "value"};
    int count = 0;
    bool matches = true;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        bool isKey = count == 0;
        if (count >= 3 || ColumnText(raw, 0) != expected[count] || (sqlite3_column_int(raw, 1) == 1) != isKey) {
            matches = false;
        }
        ++count;
    }
    if (rc != SQLITE_DONE) return Fail(rc, reason);
    if (!matches || count != 3) {
        reason = kLayoutReason;
        return Outcome::Broken;
    }
    return Outcome::Ready;
}

PrefStore::Outcome PrefStore::LoadRows(std::string& reason) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &raw, nullptr);
    StatementPtr select(raw, &sqlite3_finalize);
    if (rc != SQLITE_OK) return Fail(rc, reason);
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) LoadRow(raw);
    return rc == SQLITE_DONE ? Outcome::Ready : Fail(rc, reason);
}

// A bad row costs only its own key: the rest of the player's settings still load.
void PrefStore::LoadRow(sqlite3_stmt* row) {
    if (sqlite3_column_type(row, 0) != SQLITE_TEXT) {
        Log::Warning(BadKeyMessage(fileName));
        return;
    }
    std::string key = ColumnText(row, 0);
    std::string type = ColumnText(row, 1);
    int storage = sqlite3_column_type(row, 2);
    if (type == "int") {
        sqlite3_int64 number = sqlite3_column_int64(row, 2);
        if (storage == SQLITE_INTEGER && number >= std::numeric_limits<int>::min() &&
            number <= std::numeric_limits<int>::max()) {
            values.insert_or_assign(std::move(key), static_cast<int>(number));
            return;
        }
    } else if (type == "float") {
        // SQLite stores a NaN as NULL, so NULL is how a saved NaN comes back.
        if (storage == SQLITE_NULL) {
            values.insert_or_assign(std::move(key), std::numeric_limits<float>::quiet_NaN());
            return;
        }
        if (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER) {
            values.insert_or_assign(std::move(key), static_cast<float>(sqlite3_column_double(row, 2)));
            return;
        }
    } else if (type == "string") {
        if (storage == SQLITE_TEXT) {
            values.insert_or_assign(std::move(key), ColumnText(row, 2));
            return;
        }
    } else {
        Log::Warning(UnknownTypeMessage(fileName, key, type));
        return;
    }
    Log::Warning(BadValueMessage(fileName, key, type));
}

void PrefStore::Set(const std::string& key, PrefValue value) {
    auto it = values.find(key);
    if (it != values.end()) {
        if (SameValue(it->second, value)) return;
        it->second = std::move(value);
    } else {
        values.emplace(key, std::move(value));
    }
    dirtyKeys.insert(key);
}

const PrefValue* PrefStore::Find(const std::string& key) const {
    auto it = values.find(key);
    return it == values.end() ? nullptr : &it->second;
}

void PrefStore::DeleteKey(const std::string& key) {
    if (values.erase(key) > 0) dirtyKeys.insert(key);
}

void PrefStore::DeleteAll() {
    values.clear();
    dirtyKeys.clear();
    clearAll = true;
}

bool PrefStore::Save() {
    if (!db) {
        if (!warnedNotOpen) Log::Warning(kNotOpenWarning);
        warnedNotOpen = true;
        return false;
    }
    if (!HasPendingChanges()) return true;
    // Said once when it was opened; the changes live on in memory for this game.
    if (readOnly) return false;
    std::string reason;
    if (!WriteChanges(reason)) {
        std::string ignored;
        if (!sqlite3_get_autocommit(db)) Run(rollbackStatement, ignored);
        Log::Error(SaveFailedMessage(fileName, reason));
        return false;
    }
    dirtyKeys.clear();
    clearAll = false;
    return true;
}

bool PrefStore::Run(sqlite3_stmt* statement, std::string& reason) {
    int rc = sqlite3_step(statement);
    // Read the message before the reset, which may replace it.
    if (rc != SQLITE_DONE) reason = sqlite3_errmsg(db);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rc == SQLITE_DONE;
}

bool PrefStore::WriteChanges(std::string& reason) {
    if (!Run(beginStatement, reason)) return false;
    if (clearAll && !Run(deleteAllStatement, reason)) return false;
    for (const std::string& key : dirtyKeys) {
        auto it = values.find(key);
        if (it == values.end()) {
            sqlite3_bind_text(deleteStatement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            if (!Run(deleteStatement, reason)) return false;
            continue;
        }
        // Most saves rewrite keys that already hold a value of the same type. Updating only
        // the value skips the table's type CHECK, whose three-item IN list SQLite evaluates
        // through a temporary index built per row: that made a 200-key Save several times slower.
        if (!clearAll) {
            BindRow(updateValueStatement, key, it->second);
            if (!Run(updateValueStatement, reason)) return false;
            if (sqlite3_changes(db) > 0) continue;
        }
        BindRow(replaceStatement, key, it->second);
        if (!Run(replaceStatement, reason)) return false;
    }
    return Run(commitStatement, reason);
}

void PrefStore::BindRow(sqlite3_stmt* statement, const std::string& key, const PrefValue& value) {
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (const int* i = std::get_if<int>(&value)) {
        sqlite3_bind_text(statement, 2, "int", 3, SQLITE_STATIC);
        sqlite3_bind_int(statement, 3, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
        sqlite3_bind_text(statement, 2, "float", 5, SQLITE_STATIC);
        sqlite3_bind_double(statement, 3, static_cast<double>(*f));
    } else {
        const std::string& text = std::get<std::string>(value);
        sqlite3_bind_text(statement, 2, "string", 6, SQLITE_STATIC);
        sqlite3_bind_text(statement, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
}

bool PrefStore::MoveAside(const std::string& filePath, std::string& asideName, std::string& error) const {
    const std::string stamp = LocalTimeText("%Y%m%d-%H%M%S");
    std::string aside = filePath + ".broken-" + stamp;
    for (int n = 2; Exists(aside); ++n) aside = filePath + ".broken-" + stamp + "-" + std::to_string(n);
    if (::rename(filePath.c_str(), aside.c_str()) != 0) {
        error = ErrnoText(errno);
        return false;
    }
    // The side files belong to the broken file; a stale -wal left beside the fresh file would
    // be replayed into it.
    for (const char* suffix : kSideSuffixes) {
        std::string side = filePath + suffix;
        if (Exists(side) && ::rename(side.c_str(), (aside + suffix).c_str()) != 0) ::unlink(side.c_str());
    }
    asideName = FileNameOf(aside);
    return true;
}

std::string PrefStore::BrokenFileMessage(std::string_view fileName, std::string_view reason,
                                         std::string_view asideName) {
    return "Preference store " + std::string(fileName) + " could not be read (" + std::string(reason) +
           "); moved it aside to " + std::string(asideName) + " and started from the defaults";
}

std::string PrefStore::MoveAsideFailedMessage(std::string_view fileName, std::string_view reason,
                                              std::string_view error) {
    return "Preference store " + std::string(fileName) + " could not be read (" + std::string(reason) +
           ") nor moved aside (" + std::string(error) + "); preferences live in memory only";
}

std::string PrefStore::CannotOpenMessage(std::string_view fileName, std::string_view reason) {
    return "Preference store " + std::string(fileName) + " could not be opened (" + std::string(reason) +
           "); preferences live in memory only";
}

std::string PrefStore::SaveFailedMessage(std::string_view fileName, std::string_view reason) {
    return "Preference store " + std::string(fileName) + " could not be saved (" + std::string(reason) +
           "); the changes stay pending for the next Save";
}

std::string PrefStore::UnknownTypeMessage(std::string_view fileName, std::string_view key, std::string_view type) {
    return "Preference store " + std::string(fileName) + ": skipped key \"" + std::string(key) +
           "\" of unknown type \"" + std::string(type) + "\"";
}

std::string PrefStore::BadValueMessage(std::string_view fileName, std::string_view key, std::string_view type) {
    return "Preference store " + std::string(fileName) + ": skipped key \"" + std::string(key) +
           "\" whose value is not a valid " + std::string(type);
}

std::string PrefStore::BadKeyMessage(std::string_view fileName) {
    return "Preference store " + std::string(fileName) + ": skipped a row whose key is not text";
}

std::string PrefStore::NoWalMessage(std::string_view fileName, std::string_view journalMode) {
    return "Preference store " + std::string(fileName) + " could not use write-ahead logging (journal mode " +
           std::string(journalMode) + "); saves stay whole but are slower";
}

std::string PrefStore::ReadOnlyMessage(std::string_view fileName, std::string_view why) {
    return "Preference store " + std::string(fileName) + " cannot be written (" + std::string(why) +
           "); the game plays from it, but progress cannot be saved";
}

std::string PrefStore::UnsavedOnCloseMessage(std::string_view fileName, std::size_t changes) {
    return "Preference store " + std::string(fileName) + " closed with " + std::to_string(changes) +
           " unsaved changes; they are lost";
}

}  // namespace engine
