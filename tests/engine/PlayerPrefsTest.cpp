/*
 * Checks a static key/value store first in memory, then against an SQLite file in a fresh
 * temporary folder, and last across a process killed while saving. The store is shared by the
 * whole process, so the fixtures close it before and after each test, and a test that needs a file
 * opens it itself. Values go in through the setters, reach the file on Save, and are checked by
 * closing and reopening or by reading the table over a second SQLite connection. Expected log
 * lines are built with PrefStore's own message helpers and compared with what a LogCapture
 * recorded.
 */
#include "engine/PlayerPrefs.h"

#include "engine/Log.h"
#include "engine/PrefStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <bit>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

// mkdtemp fills in the six X characters in place, which is why it gets the string's writable
// buffer. An empty result means the folder could not be made.
std::string MakeTempDir() {
    std::string pattern = (fs::temp_directory_path() / "hamfall-prefs-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return {};
    return pattern;
}

// A missing file reads as an empty string, so comparing a side file before and after also works
// when it was absent both times.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A negative offset replaces the whole file; zero or more overwrites bytes in place from there.
void WriteBytes(const std::string& path, const std::string& bytes, std::streamoff offset = -1) {
    if (offset < 0) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        return;
    }
    // Opening for both in and out keeps the existing contents. Out alone would truncate the file
    // and lose the pages around the patched range.
    std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
    out.seekp(offset);
    out << bytes;
}

// The bytes follow from the index alone, so each run damages a file in the same way: index 0 gives
// 7, index 1 gives 138, index 2 gives 269 % 251 = 18.
std::string Garbage(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + 7) % 251);
    return bytes;
}

// Gives only the permission bits. A failed stat gives 0, which matches none of the modes the tests
// expect.
unsigned ModeOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return 0;
    return st.st_mode & 0777;
}

// Floats are compared by bit pattern because == calls -0.0 and +0.0 equal and calls NaN unequal to
// itself.
std::uint32_t Bits(float f) { return std::bit_cast<std::uint32_t>(f); }

// A second, plain connection to the store file: how the tests look at (or get in the way of)
// what PlayerPrefs wrote.
class RawDb {
public:
    // sqlite3_open creates a missing database, so tests also use this class to prepare a file
    // before PlayerPrefs opens it.
    explicit RawDb(const std::string& path) { sqlite3_open(path.c_str(), &db); }
    // Closing rolls back an open transaction and drops its locks. The test with a locked file
    // depends on this, as it does not roll back itself.
    ~RawDb() { sqlite3_close_v2(db); }
    // A copy would close the same handle twice.
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    bool Exec(const std::string& sql) { return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK; }

    // First column of the first row as text, with `param` bound to ?1 when given.
    std::optional<std::string> Query(const std::string& sql, const std::string* param = nullptr) {
        sqlite3_stmt* s = nullptr;
        // nullopt stands for both a statement that does not compile and a query without rows.
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) return std::nullopt;
        // The length is passed explicitly, so the key need not end at a NUL, and SQLITE_TRANSIENT
        // makes SQLite take its own copy.
        if (param) sqlite3_bind_text(s, 1, param->data(), static_cast<int>(param->size()), SQLITE_TRANSIENT);
        std::optional<std::string> result;
        if (sqlite3_step(s) == SQLITE_ROW) {
            // SQLite converts numbers to text here, which is why callers compare a count with "4".
            // A NULL column gives a null pointer and becomes an empty string. The text belongs to
            // the statement, so it is copied before the finalize below.
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            result = text ? std::string(text) : std::string();
        }
        // Needed on the row path too: a SELECT that was not run to its end would otherwise hold
        // its read transaction open and keep the connection alive past sqlite3_close_v2.
        sqlite3_finalize(s);
        return result;
    }

private:
    sqlite3* db = nullptr;
};

class PlayerPrefsMemoryTest : public ::testing::Test {
protected:
    // Closing here as well as in TearDown detaches the store from whatever ran earlier in the
    // process. The echo is off because these tests provoke warnings on purpose.
    void SetUp() override {
        Log::SetEchoToStderr(false);
        PlayerPrefs::Close();
    }
    void TearDown() override {
        PlayerPrefs::Close();
        Log::SetEchoToStderr(true);
    }
};

// Gives each test its own folder and a path in it, but does not open the store, so a test can
// first create, damage or lock the file.
class PlayerPrefsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEchoToStderr(false);
        PlayerPrefs::Close();
        dir = MakeTempDir();
        // With an empty dir the path below would point into the root folder, so the test stops
        // here.
        ASSERT_FALSE(dir.empty());
        file = dir + "/" + PlayerPrefs::kFileName;
    }
    void TearDown() override {
        // The store lets go of its files before their folder is deleted.
        PlayerPrefs::Close();
        fs::remove_all(dir);
        Log::SetEchoToStderr(true);
    }

    // Drops what is in memory and loads the file again, so checks after it see what reached the
    // disk. Unsaved changes are lost here, which some tests use deliberately.
    void Reopen() {
        PlayerPrefs::Close();
        ASSERT_TRUE(PlayerPrefs::Open(file));
    }

    // Files moved aside, without their side files.
    std::vector<std::string> BrokenFiles() const {
        std::vector<std::string> names;
        const std::string prefix = std::string(PlayerPrefs::kFileName) + ".broken-";
        for (const auto& entry : fs::directory_iterator(dir)) {
            std::string name = entry.path().filename().string();
            // A side file keeps its suffix when it is moved along with the store. Counting it
            // would make one broken store look like two.
            bool side = name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal");
            if (name.starts_with(prefix) && !side) names.push_back(name);
        }
        return names;
    }

    std::string dir;
    std::string file;
};

using PlayerPrefsCrashTest = PlayerPrefsFileTest;

// ---------------------------------------------------------------------------------------------
// In memory, without a file

TEST_F(PlayerPrefsMemoryTest, MissingKeysReadAsTheGivenDefault) {
    EXPECT_FALSE(PlayerPrefs::HasKey("volume"));
    EXPECT_EQ(PlayerPrefs::GetInt("volume"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("volume", -7), -7);
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.0f);
    EXPECT_EQ(PlayerPrefs::GetFloat("volume", 0.75f), 0.75f);
    EXPECT_EQ(PlayerPrefs::GetString("volume"), "");
    EXPECT_EQ(PlayerPrefs::GetString("volume", "loud"), "loud");
}

TEST_F(PlayerPrefsMemoryTest, KeyHoldsOneTypeAndOtherTypesReadAsDefault) {
    // Each Set replaces whatever type the key held before; only its own getter sees it.
    enum class Kind { Int, Float, String };
    // The order steps through int to float, float to string, string to int, int to string and
    // string to float, so a value left behind by the previous type would show.
    for (Kind kind : {Kind::Int, Kind::Float, Kind::String, Kind::Int, Kind::String, Kind::Float}) {
        SCOPED_TRACE(static_cast<int>(kind));
        if (kind == Kind::Int) PlayerPrefs::SetInt("key", 42);
        if (kind == Kind::Float) PlayerPrefs::SetFloat("key", 2.5f);
        if (kind == Kind::String) PlayerPrefs::SetString("key", "text");
        EXPECT_TRUE(PlayerPrefs::HasKey("key"));
        // The defaults differ from the stored values, so a getter that converted another type,
        // such as 2.5f to 2, would fail here.
        EXPECT_EQ(PlayerPrefs::GetInt("key", -1), kind == Kind::Int ? 42 : -1);
        EXPECT_EQ(PlayerPrefs::GetFloat("key", -1.0f), kind == Kind::Float ? 2.5f : -1.0f);
        EXPECT_EQ(PlayerPrefs::GetString("key", "none"), kind == Kind::String ? "text" : "none");
    }
}

TEST_F(PlayerPrefsMemoryTest, DeleteKeyRemovesOnlyThatKeyAndDeleteAllRemovesEverything) {
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetFloat("b", 2.0f);
    PlayerPrefs::SetString("c", "3");
    PlayerPrefs::DeleteKey("b");
    // Deleting a key that does not exist must have no effect on the others.
    PlayerPrefs::DeleteKey("never-set");
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    EXPECT_EQ(PlayerPrefs::GetFloat("b", 9.0f), 9.0f);
    EXPECT_EQ(PlayerPrefs::GetString("c"), "3");

    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_FALSE(PlayerPrefs::HasKey("c"));
    // The store must stay usable after DeleteAll, including for a key that was just removed.
    PlayerPrefs::SetInt("a", 5);
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 5);
}

TEST_F(PlayerPrefsMemoryTest, SaveWithoutFileFailsWarningOnceAndKeepsValues) {
    LogCapture log;
    PlayerPrefs::SetInt("score", 10);
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_FALSE(PlayerPrefs::Save());
    int warnings = 0;
    for (const LogLine& line : log.Lines()) {
        // Counts the lines instead of asking whether one exists, because the second failed Save
        // has to stay quiet.
        if (line.level == LogLevel::Warning && line.text == PrefStore::kNotOpenWarning) ++warnings;
    }
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(PlayerPrefs::GetInt("score"), 10);
    EXPECT_FALSE(PlayerPrefs::IsOpen());
    EXPECT_EQ(PlayerPrefs::Path(), "");
}

// ---------------------------------------------------------------------------------------------
// On disk

TEST_F(PlayerPrefsFileTest, EveryKindOfValueSurvivesSaveAndReopen) {
    struct Case {
        std::string key;
        PrefValue value;
    };
    // Picked to expose lossy storage: the ends of the int range, a negative zero, a denormal, and
    // a NaN, which SQLite turns into NULL when it is bound as a REAL. The embedded NUL needs the
    // explicit length 12 (6 + 1 + 5), or the string would end at "before". The quoted key would
    // break SQL that is put together from text.
    const std::vector<Case> cases = {
        {"int.zero", 0},
        {"int.negative", -12345},
        {"int.max", INT_MAX},
        {"int.min", INT_MIN},
        {"float.plain", 3.25f},
        {"float.negative", -1e-30f},
        {"float.negativeZero", -0.0f},
        {"float.max", std::numeric_limits<float>::max()},
        {"float.tiny", std::numeric_limits<float>::denorm_min()},
        {"float.infinity", -std::numeric_limits<float>::infinity()},
        {"float.nan", std::numeric_limits<float>::quiet_NaN()},
        {"string.empty", std::string()},
        {"string.plain", std::string("Hamfall")},
        {"string.unicode", std::string("ハムの落下 🐹 ñandú ÆØÅ")},
        {"string.embeddedNul", std::string("before\0after", 12)},
        {"string.long", std::string(200000, 'x')},
        {"", std::string("empty key")},
        {"키 with 'quotes'; DROP TABLE prefs; --", 7},
    };
    // Exactly one get_if matches per case. This runs twice because Open discards what was set
    // before it.
    auto setAll = [&] {
        for (const Case& c : cases) {
            if (const int* i = std::get_if<int>(&c.value)) PlayerPrefs::SetInt(c.key, *i);
            if (const float* f = std::get_if<float>(&c.value)) PlayerPrefs::SetFloat(c.key, *f);
            if (const auto* s = std::get_if<std::string>(&c.value)) PlayerPrefs::SetString(c.key, *s);
        }
    };
    setAll();
    ASSERT_TRUE(PlayerPrefs::Open(file));
    EXPECT_FALSE(PlayerPrefs::HasKey("int.zero")) << "Open starts from the file, not from memory";
    setAll();
    ASSERT_TRUE(PlayerPrefs::Save());
    Reopen();
    EXPECT_EQ(PlayerPrefs::Path(), file);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        ASSERT_TRUE(PlayerPrefs::HasKey(c.key));
        if (const int* i = std::get_if<int>(&c.value)) {
            EXPECT_EQ(PlayerPrefs::GetInt(c.key, -1), *i);
            // Reading with the wrong getter shows that the type came back from the file along with
            // the value.
            EXPECT_EQ(PlayerPrefs::GetString(c.key, "default"), "default");
        }
        if (const float* f = std::get_if<float>(&c.value)) {
            // No case holds 1.0f, so a lost value that falls back to the default cannot pass.
            EXPECT_EQ(Bits(PlayerPrefs::GetFloat(c.key, 1.0f)), Bits(*f));
            EXPECT_EQ(PlayerPrefs::GetInt(c.key, -1), -1);
        }
        if (const auto* s = std::get_if<std::string>(&c.value)) {
            EXPECT_EQ(PlayerPrefs::GetString(c.key, "default"), *s);
            EXPECT_EQ(Bits(PlayerPrefs::GetFloat(c.key, 1.0f)), Bits(1.0f));
        }
    }
}

TEST_F(PlayerPrefsFileTest, FileHoldsTypedValuesInTheExpectedTable) {
    ASSERT_TRUE(PlayerPrefs::Open(file));
    PlayerPrefs::SetInt("i", 3);
    PlayerPrefs::SetFloat("f", 0.5f);
    PlayerPrefs::SetString("s", "x");
    PlayerPrefs::SetInt("changed", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::SetString("changed", "now text");
    // Between two saves this key goes from int to float and back, so its row must end up as an
    // integer again.
    PlayerPrefs::SetFloat("i", 9.0f);
    PlayerPrefs::SetInt("i", 3);
    ASSERT_TRUE(PlayerPrefs::Save());

    RawDb raw(file);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"i", "int integer"}, {"f", "float real"}, {"s", "string text"}, {"changed", "string text"}};
    for (const auto& [key, typeAndStorage] : expected) {
        SCOPED_TRACE(key);
        // Joins the declared type with SQLite's actual storage class, so an int row that held text
        // would read "int text".
        EXPECT_EQ(raw.Query("SELECT type || ' ' || typeof(value) FROM prefs WHERE key = ?1", &key), typeAndStorage);
    }
    // Four keys, four rows: changing a key's type must replace its row and not add another.
    EXPECT_EQ(raw.Query("SELECT count(*) FROM prefs"), "4");
    // The table itself has to refuse bad types, whoever writes them. NULL is tried separately
    // because an SQL CHECK whose result is NULL counts as passed.
    EXPECT_FALSE(raw.Exec("INSERT INTO prefs(key, type, value) VALUES ('b', 'blob', x'00')"));
    EXPECT_FALSE(raw.Exec("INSERT INTO prefs(key, type, value) VALUES ('n', NULL, 1)"));
    // WAL mode is recorded in the database file, so a different connection can see it.
    EXPECT_EQ(raw.Query("PRAGMA journal_mode"), "wal");
}

TEST_F(PlayerPrefsFileTest, DeletesAreSavedAndSurviveReopen) {
    ASSERT_TRUE(PlayerPrefs::Open(file));
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetInt("b", 2);
    PlayerPrefs::SetString("c", "3");
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::DeleteKey("b");
    // Nothing was set since the last Save, so a deletion alone must count as something to write.
    ASSERT_TRUE(PlayerPrefs::Save());
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    EXPECT_EQ(PlayerPrefs::GetString("c"), "3");

    // DeleteAll followed by new values: only the values set after it are kept.
    PlayerPrefs::DeleteAll();
    // This key is wiped and set again within one Save. If the wipe were applied after the new
    // value, the key would be missing on reopen.
    PlayerPrefs::SetInt("a", 10);
    PlayerPrefs::SetFloat("d", 4.0f);
    ASSERT_TRUE(PlayerPrefs::Save());
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 10);
    EXPECT_FALSE(PlayerPrefs::HasKey("c"));
    EXPECT_EQ(PlayerPrefs::GetFloat("d"), 4.0f);

    // This time nothing is set afterwards, so the wipe has to reach the file by itself.
    PlayerPrefs::DeleteAll();
    ASSERT_TRUE(PlayerPrefs::Save());
    Reopen();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_FALSE(PlayerPrefs::HasKey("d"));
}

TEST_F(PlayerPrefsFileTest, ChangesWithoutSaveAreLostOnReopen) {
    ASSERT_TRUE(PlayerPrefs::Open(file));
    PlayerPrefs::SetInt("kept", 1);
    PlayerPrefs::SetString("name", "saved");
    ASSERT_TRUE(PlayerPrefs::Save());

    // One changed value, one new key and one deletion: these are the 3 unsaved changes the warning
    // must count.
    PlayerPrefs::SetInt("kept", 2);
    PlayerPrefs::SetInt("new", 3);
    PlayerPrefs::DeleteKey("name");
    {
        LogCapture log;
        PlayerPrefs::Close();
        EXPECT_TRUE(log.Contains(LogLevel::Warning, PrefStore::UnsavedOnCloseMessage(PlayerPrefs::kFileName, 3)));
    }
    ASSERT_TRUE(PlayerPrefs::Open(file));
    EXPECT_EQ(PlayerPrefs::GetInt("kept"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("new"));
    EXPECT_EQ(PlayerPrefs::GetString("name"), "saved");

    // An unsaved DeleteAll must be forgotten like any other unsaved change.
    PlayerPrefs::DeleteAll();
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("kept"), 1);
}

TEST_F(PlayerPrefsFileTest, SaveWritesNothingWhenNothingChanged) {
    ASSERT_TRUE(PlayerPrefs::Open(file));
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetFloat("f", -0.0f);
    ASSERT_TRUE(PlayerPrefs::Save());

    // data_version moves whenever another connection commits.
    RawDb raw(file);
    // The number is only comparable on the same connection, so raw stays open for all the
    // readings.
    const auto before = raw.Query("PRAGMA data_version");
    ASSERT_TRUE(before.has_value());
    EXPECT_TRUE(PlayerPrefs::Save());
    // Setting the value already stored and deleting an absent key must not cause a commit.
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::DeleteKey("missing");
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(raw.Query("PRAGMA data_version"), before);

    // +0.0 equals -0.0 as a number, but it is a change the player would see.
    PlayerPrefs::SetFloat("f", 0.0f);
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_NE(raw.Query("PRAGMA data_version"), before);
    Reopen();
    // Compares bits, since a plain float comparison would also accept the old -0.0.
    EXPECT_EQ(Bits(PlayerPrefs::GetFloat("f", 1.0f)), Bits(0.0f));
}

TEST_F(PlayerPrefsFileTest, FailedSaveKeepsChangesPendingForTheNextSave) {
    ASSERT_TRUE(PlayerPrefs::Open(file));
    PlayerPrefs::SetInt("gone", 1);
    PlayerPrefs::SetInt("a", 1);
    ASSERT_TRUE(PlayerPrefs::Save());

    PlayerPrefs::SetInt("a", 2);
    PlayerPrefs::SetString("b", "new");
    PlayerPrefs::DeleteKey("gone");
    {
        RawDb blocker(file);
        // Takes SQLite's single write lock, so the Save below cannot start its own write.
        ASSERT_TRUE(blocker.Exec("BEGIN IMMEDIATE"));
        LogCapture log;
        EXPECT_FALSE(PlayerPrefs::Save());
        EXPECT_TRUE(
            log.Contains(LogLevel::Error, PrefStore::SaveFailedMessage(PlayerPrefs::kFileName, "database is locked")));
        ASSERT_TRUE(blocker.Exec("ROLLBACK"));
    }
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 2);
    // No setter runs between the two saves, so this one has to write the changed value, the new
    // key and the deletion that the failed one left pending.
    ASSERT_TRUE(PlayerPrefs::Save());
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 2);
    EXPECT_EQ(PlayerPrefs::GetString("b"), "new");
    EXPECT_FALSE(PlayerPrefs::HasKey("gone"));
}

TEST_F(PlayerPrefsFileTest, StoreFilesAreReadableByTheOwnerOnly) {
    // Under umask 022 a file created with SQLite's defaults gets mode 0644, so 0600 has to come
    // from the store. The destructor puts the old mask back even when an ASSERT leaves the test
    // early.
    struct RestoreUmask {
        mode_t old;
        ~RestoreUmask() { ::umask(old); }
    } restoreUmask{::umask(022)};
    // Fresh file, then one left world-readable by an older build.
    for (bool preexisting : {false, true}) {
        SCOPED_TRACE(preexisting ? "existing 0644 file" : "new file");
        PlayerPrefs::Close();
        fs::remove(file);
        fs::remove(file + "-wal");
        fs::remove(file + "-shm");
        if (preexisting) {
            // The temporary connection closes at the end of this statement, leaving a valid
            // database that has no prefs table.
            RawDb(file).Exec("CREATE TABLE unrelated(x)");
            ASSERT_EQ(ModeOf(file), 0644u);
        }
        ASSERT_TRUE(PlayerPrefs::Open(file));
        PlayerPrefs::SetInt("a", 1);
        ASSERT_TRUE(PlayerPrefs::Save());
        // Checked while the store is still open, because SQLite normally removes the -wal and -shm
        // files when the last connection closes.
        for (const std::string& path : {file, file + "-wal", file + "-shm"}) {
            SCOPED_TRACE(path);
            ASSERT_TRUE(fs::exists(path));
            EXPECT_EQ(ModeOf(path), 0600u);
        }
    }
}

// A save the player made read-only, or one in a read-only data folder, is read and played
// from; nothing there changes, and one line says that progress cannot be saved. (The owner's
// write bit is what counts, so this holds when the tests run as root too.)
TEST_F(PlayerPrefsFileTest, ReadOnlySaveIsReadAndLeftAsItIs) {
    struct Case {
        const char* name;
        unsigned fileMode, folderMode;
        const char* why;
    };
    // Mode 0500 still lets the folder be entered and listed, but no file can be created in it, and
    // that includes SQLite's side files.
    const Case cases[] = {
        {"read-only file", 0400, 0700, "the file is read-only"},
        {"read-only folder", 0600, 0500, "the data folder is read-only"},
    };
    // Sorted because directory_iterator promises no order, and the two listings are compared as
    // they are.
    auto listing = [&] {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::Close();
        // The previous case may have left the folder without its write bit, and then its contents
        // could not be deleted.
        fs::permissions(dir, fs::perms::owner_all);
        fs::remove_all(dir);
        fs::create_directory(dir);
        ASSERT_TRUE(PlayerPrefs::Open(file));
        PlayerPrefs::SetInt("highScore", 4200);
        ASSERT_TRUE(PlayerPrefs::Save());
        // Closing first lets SQLite finish with its side files, so the listing and bytes taken
        // below are of a store at rest.
        PlayerPrefs::Close();
        ::chmod(file.c_str(), c.fileMode);
        ::chmod(dir.c_str(), c.folderMode);
        const std::vector<std::string> before = listing();
        const std::string bytes = ReadBytes(file);

        LogCapture log;
        EXPECT_TRUE(PlayerPrefs::Open(file));
        EXPECT_EQ(PlayerPrefs::GetInt("highScore"), 4200);
        PlayerPrefs::SetInt("highScore", 5000);
        EXPECT_FALSE(PlayerPrefs::Save());
        PlayerPrefs::SetInt("lastDay", 3);
        EXPECT_FALSE(PlayerPrefs::Save());
        EXPECT_EQ(PlayerPrefs::GetInt("highScore"), 5000) << "the game plays on with what it has";
        PlayerPrefs::Close();

        // One line for the Open, two failed saves and a Close with unsaved changes: the later
        // steps must not repeat the complaint.
        EXPECT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, PrefStore::ReadOnlyMessage(PlayerPrefs::kFileName, c.why)))
            << (log.Lines().empty() ? std::string("no log line") : log.Lines().front().text);
        EXPECT_EQ(ModeOf(file), c.fileMode);
        EXPECT_EQ(ModeOf(dir), c.folderMode);
        EXPECT_EQ(listing(), before);
        // Compared inside EXPECT_TRUE so that a failure does not print the whole binary file.
        EXPECT_TRUE(ReadBytes(file) == bytes) << "the save was changed";
    }
    // Lets TearDown delete the folder after the last case.
    fs::permissions(dir, fs::perms::owner_all);
}

TEST_F(PlayerPrefsFileTest, DamagedFileIsMovedAsideAndTheStoreStartsEmpty) {
    struct Case {
        const char* name;
        std::string reason;
        void (*damage)(const std::string& file);
    };
    const Case cases[] = {
        {"garbage bytes", "file is not a database",
         [](const std::string& f) {
             WriteBytes(f, Garbage(8192));
             // A garbage -wal next to the file lets the test check that both are moved aside
             // together.
             WriteBytes(f + "-wal", Garbage(1000));
         }},
        {"foreign table", std::string(PrefStore::kLayoutReason),
         [](const std::string& f) { RawDb(f).Exec("CREATE TABLE prefs(name TEXT, data BLOB)"); }},
        {"corrupted page", std::string(PrefStore::kCorruptReason),
         [](const std::string& f) {
             {
                 RawDb raw(f);
                 // These are the columns of a usable store, so only the damaged page can give this
                 // file away.
                 raw.Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value)");
                 raw.Exec(
                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500) "
                     "INSERT INTO prefs SELECT 'key' || i, 'string', printf('%.100c', 'v') FROM n");
             }
             // With SQLite's default 4096-byte pages, offset 8192 is the start of the third page.
             // The header and table definition on page one stay intact, and 500 rows of over 100
             // bytes each make the file reach well past the damaged page.
             WriteBytes(f, Garbage(4096), 4096 * 2);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::Close();
        fs::remove_all(dir);
        fs::create_directory(dir);
        c.damage(file);
        // Taken before Open, so the file moved aside can be compared with exactly what was there.
        const std::string damagedBytes = ReadBytes(file);
        const std::string damagedWal = ReadBytes(file + "-wal");

        LogCapture log;
        ASSERT_TRUE(PlayerPrefs::Open(file));
        const std::vector<std::string> broken = BrokenFiles();
        ASSERT_EQ(broken.size(), 1u);
        EXPECT_TRUE(
            log.Contains(LogLevel::Error, PrefStore::BrokenFileMessage(PlayerPrefs::kFileName, c.reason, broken[0])))
            << (log.Lines().empty() ? std::string("no log line") : log.Lines().back().text);
        EXPECT_TRUE(ReadBytes(dir + "/" + broken[0]) == damagedBytes) << "the broken file was changed";
        EXPECT_TRUE(ReadBytes(dir + "/" + broken[0] + "-wal") == damagedWal) << "its -wal was not kept";
        // Only the corrupted-page case ever had this key. Rows from a damaged file must not be
        // carried over.
        EXPECT_FALSE(PlayerPrefs::HasKey("key1"));

        PlayerPrefs::SetInt("fresh", 1);
        ASSERT_TRUE(PlayerPrefs::Save());
        Reopen();
        EXPECT_EQ(PlayerPrefs::GetInt("fresh"), 1);
        // Still one: the replacement file must open normally and not be moved aside in its turn.
        EXPECT_EQ(BrokenFiles().size(), 1u);
    }
}

TEST_F(PlayerPrefsFileTest, FileThatCannotBeOpenedIsLeftAloneAndPrefsStayInMemory) {
    // A missing folder, then a file locked by another process: neither is the file's fault,
    // so nothing may be moved aside.
    {
        LogCapture log;
        const std::string missing = dir + "/no-such-folder/" + PlayerPrefs::kFileName;
        EXPECT_FALSE(PlayerPrefs::Open(missing));
        EXPECT_TRUE(log.Contains(LogLevel::Error,
                                 PrefStore::CannotOpenMessage(PlayerPrefs::kFileName, "No such file or directory")));
        EXPECT_FALSE(PlayerPrefs::IsOpen());
        EXPECT_EQ(PlayerPrefs::Path(), "");
        // After a failed Open the setters and getters must keep working from memory.
        PlayerPrefs::SetInt("a", 1);
        EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
        EXPECT_FALSE(PlayerPrefs::Save());
        EXPECT_TRUE(log.Contains(LogLevel::Warning, PrefStore::kNotOpenWarning));
    }

    ASSERT_TRUE(PlayerPrefs::Open(file));
    PlayerPrefs::SetInt("kept", 5);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Close();
    {
        RawDb locker(file);
        // In WAL mode BEGIN EXCLUSIVE alone still admits readers. Exclusive locking mode, set
        // before the file is first used, keeps other connections out altogether.
        ASSERT_TRUE(locker.Exec("PRAGMA locking_mode=EXCLUSIVE"));
        ASSERT_TRUE(locker.Exec("BEGIN EXCLUSIVE"));
        LogCapture log;
        EXPECT_FALSE(PlayerPrefs::Open(file));
        EXPECT_TRUE(
            log.Contains(LogLevel::Error, PrefStore::CannotOpenMessage(PlayerPrefs::kFileName, "database is locked")))
            << (log.Lines().empty() ? std::string("no log line") : log.Lines().front().text);
        EXPECT_TRUE(BrokenFiles().empty());
    }
    // The locker is gone by now. Reading the old value back shows that the failed Open left the
    // file as it was.
    ASSERT_TRUE(PlayerPrefs::Open(file));
    EXPECT_EQ(PlayerPrefs::GetInt("kept"), 5);
}

TEST_F(PlayerPrefsFileTest, RowsOfUnknownTypeOrBadValueAreSkippedWithAWarning) {
    ASSERT_TRUE(PlayerPrefs::Open(file));
    PlayerPrefs::SetInt("good", 1);
    PlayerPrefs::SetString("name", "ok");
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Close();
    {
        RawDb raw(file);
        // The table would refuse the 'blob' type below. The setting applies to this connection
        // only.
        ASSERT_TRUE(raw.Exec("PRAGMA ignore_check_constraints=ON"));
        // Each row fails differently: an unknown type, text stored as an int, 1099511627776 (2 to
        // the power of 40, past INT_MAX), and a blob stored as a string.
        ASSERT_TRUE(
            raw.Exec("INSERT INTO prefs(key, type, value) VALUES "
                     "('odd', 'blob', x'00'), ('wordy', 'int', 'twelve'), "
                     "('huge', 'int', 1099511627776), ('binary', 'string', x'4142')"));
    }
    LogCapture log;
    ASSERT_TRUE(PlayerPrefs::Open(file));
    // Bad rows are skipped one by one; they are no reason to move the whole file aside.
    EXPECT_TRUE(BrokenFiles().empty());
    const std::string name = PlayerPrefs::kFileName;
    EXPECT_TRUE(log.Contains(LogLevel::Warning, PrefStore::UnknownTypeMessage(name, "odd", "blob")));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, PrefStore::BadValueMessage(name, "wordy", "int")));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, PrefStore::BadValueMessage(name, "huge", "int")));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, PrefStore::BadValueMessage(name, "binary", "string")));
    for (const char* key : {"odd", "wordy", "huge", "binary"}) EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
    EXPECT_EQ(PlayerPrefs::GetInt("good"), 1);
    EXPECT_EQ(PlayerPrefs::GetString("name"), "ok");

    // Setting a skipped key replaces the bad row.
    PlayerPrefs::SetInt("odd", 4);
    ASSERT_TRUE(PlayerPrefs::Save());
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("odd"), 4);
}

// ---------------------------------------------------------------------------------------------
// A process killed in the middle of a Save

constexpr int kCrashKeys = 2000;
// Round 3, key 42 is stored as 30042, and 30042 / 10000 gives back 3. The stride must stay above
// kCrashKeys, or values of neighbouring rounds would overlap.
constexpr int kRoundStride = 10000;  // value = round * stride + key index: a mix of rounds shows

std::string CrashKey(int i) { return "key" + std::to_string(i); }

// Saves round after round and reports each completed round on `reportFd`, until killed.
[[noreturn]] void RunSavingChild(const std::string& file, int reportFd) {
    Log::SetEchoToStderr(false);
    // _exit skips the exit handlers and stream flushes inherited from the parent test process. The
    // codes 2, 3 and 4 tell which step failed.
    if (!PlayerPrefs::Open(file)) ::_exit(3);
    std::vector<std::string> keys;
    // Built once up front, so the loop spends its time on setting and saving.
    for (int i = 0; i < kCrashKeys; ++i) keys.push_back(CrashKey(i));
    for (int round = 0;; ++round) {
        for (int i = 0; i < kCrashKeys; ++i) PlayerPrefs::SetInt(keys[i], round * kRoundStride + i);
        if (!PlayerPrefs::Save()) ::_exit(2);
        // Written only after Save has succeeded, so the parent may treat each number it reads as a
        // finished save. A write this small to a pipe is not split.
        if (::write(reportFd, &round, sizeof round) != static_cast<ssize_t>(sizeof round)) ::_exit(4);
    }
}

// Blocks until a round arrives. nullopt means the pipe has ended, which takes every write end
// being closed, or that the read failed.
std::optional<int> ReadRound(int fd) {
    int round = 0;
    ssize_t got = ::read(fd, &round, sizeof round);
    if (got != static_cast<ssize_t>(sizeof round)) return std::nullopt;
    return round;
}

TEST_F(PlayerPrefsCrashTest, KilledDuringSaveLeavesTheLastCompletedSaveWhole) {
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    // A random delay makes the kill land at different points of a round. The seed is traced so
    // that a failure names it.
    std::uniform_int_distribution<int> delayMs(0, 120);

    // The attempts share one file, so from the second on the child opens a store whose last writer
    // was killed.
    for (int attempt = 0; attempt < 5; ++attempt) {
        SCOPED_TRACE("attempt " + std::to_string(attempt));
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        // The store must be closed at this point, because an SQLite connection must not be carried
        // across a fork. SetUp and the Close at the end of each attempt see to that.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            // Does not return, so the child cannot run on into the parent's checks.
            RunSavingChild(file, fds[1]);
        }
        ::close(fds[1]);

        // The first report means round 0 is saved and the child is in its loop.
        const std::optional<int> first = ReadRound(fds[0]);
        if (first) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // Reports written before the kill remain in the pipe and are read after the child is gone.
        // The loop ends because the parent has closed its own write end too.
        std::optional<int> lastReported = first;
        while (std::optional<int> round = ReadRound(fds[0])) lastReported = round;
        ::close(fds[0]);

        // Asserted only after the child is reaped and the pipe closed, so a failure leaves neither
        // behind.
        ASSERT_TRUE(first.has_value()) << "child exited with status " << status << " before its first Save";
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;

        ASSERT_TRUE(PlayerPrefs::Open(file));
        // Key 0 names the round all the other keys must match. If it is missing, -1 / 10000 gives
        // round 0, and the loop below still counts it as wrong because -1 is not 0.
        const int round = PlayerPrefs::GetInt(CrashKey(0), -1) / kRoundStride;
        int wrong = 0;
        for (int i = 0; i < kCrashKeys; ++i) {
            if (PlayerPrefs::GetInt(CrashKey(i), -1) != round * kRoundStride + i) ++wrong;
        }
        EXPECT_EQ(wrong, 0) << "keys not from round " << round;
        // A reported round is durable; the one after it may have committed before its report.
        EXPECT_TRUE(round == *lastReported || round == *lastReported + 1)
            << "store has round " << round << ", child last reported " << *lastReported;
        // Releases the file before the next attempt forks.
        PlayerPrefs::Close();
    }
}

}  // namespace
}  // namespace engine
