/*
 * Checks the choice of the data folder, the path of a log line and the filling of message
 * templates, using real folders and files under the test temp directory. The data folder test
 * steers its subject through environment variables, which belong to the whole process, so it puts
 * XDG_DATA_HOME back. The log tests share one static Log: each opens a file, turns the echo off,
 * writes, turns the echo on and closes the file before reading it back. Format is tested alone and
 * also supplies one of the logged messages.
 */
#include "engine/DataDir.h"
#include "engine/Format.h"
#include "engine/Log.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace engine;

TEST(DataDir, ChosenFromOverrideThenXdgThenHome) {
    namespace fs = std::filesystem;
    fs::path base = fs::path(::testing::TempDir()) / "hamfall-datadir";
    fs::remove_all(base);
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // Copied because the pointer from getenv may go stale once setenv changes the variable.
    std::string savedXdg = oldXdg ? oldXdg : "";

    setenv("XDG_DATA_HOME", (base / "xdg").c_str(), 1);
    EXPECT_EQ(DataDir::DefaultPath(), (base / "xdg" / "hamfall").string());
    // A variable that is set but empty counts as not set, so the path falls back to the one under
    // HOME.
    setenv("XDG_DATA_HOME", "", 1);
    EXPECT_EQ(DataDir::DefaultPath(), std::string(std::getenv("HOME")) + "/.local/share/hamfall");

    ASSERT_TRUE(DataDir::Init((base / "given").string()));
    EXPECT_EQ(DataDir::File("x.txt"), (base / "given" / "x.txt").string());
    struct stat st {};
    ASSERT_EQ(stat((base / "given").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    if (oldXdg)
        setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

TEST(Log, LinesReachTheFileAndCapturesExactly) {
    std::string path = ::testing::TempDir() + "/hamfall-log-test.log";
    // Opening a log appends to what is there, so lines of an earlier run could satisfy the
    // searches below.
    std::remove(path.c_str());
    ASSERT_TRUE(Log::OpenFile(path));
    Log::SetEchoToStderr(false);
    {
        // Both captures are alive at once and each must receive both lines; the inner one does not
        // take them from the outer.
        LogCapture outer;
        LogCapture inner;
        Log::Warning("Balloon 7 is already gone");
        Log::Error(Format("{0} does not have a float property called {1}!", "Mask", "_Cutoff"));
        EXPECT_TRUE(inner.Contains(LogLevel::Warning, "Balloon 7 is already gone"));
        EXPECT_FALSE(inner.Contains(LogLevel::Error, "Balloon 7 is already gone"));
        EXPECT_TRUE(outer.Contains("Mask does not have a float property called _Cutoff!"));
        EXPECT_EQ(outer.Lines().size(), 2u);
    }
    Log::SetEchoToStderr(true);
    Log::CloseFile();
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("[warning] Balloon 7 is already gone\n"), std::string::npos);
    EXPECT_NE(text.str().find("[error] Mask does not have a float property called _Cutoff!\n"), std::string::npos);
}

// The log tells what the player did: it is the owner's only, also when an older build left it
// world-readable, and a long one is put aside at start-up as the one previous file.
TEST(Log, FileIsTheOwnersOnlyAndALongOneIsPutAside) {
    namespace fs = std::filesystem;
    // The destructor puts the old mask back even when an ASSERT leaves the test early. Under 022 a
    // plainly created file gets 0644, so a mode of 0600 can only come from the log code.
    struct RestoreUmask {
        mode_t old;
        ~RestoreUmask() { ::umask(old); }
    } restoreUmask{::umask(022)};
    const fs::path dir = fs::path(::testing::TempDir()) / "hamfall-log-files";
    const fs::path log = dir / "hamfall.log";
    const fs::path previous = dir / "hamfall.log.1";
    auto modeOf = [](const fs::path& p) {
        struct stat st {};
        // A missing file gives 0, which matches no expected mode.
        return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 0777 : 0u;
    };
    auto sizeOf = [](const fs::path& p) {
        std::error_code ec;
        const auto size = fs::file_size(p, ec);
        return ec ? std::uintmax_t{0} : size;
    };
    struct Case {
        const char* name;
        std::uintmax_t before;  // bytes already in the log, 0: none
        bool olderPrevious;     // a hamfall.log.1 from an earlier rotation
        bool rotates;
    } cases[] = {
        {"new file", 0, false, false},
        {"short 0644 file", 1000, false, false},
        {"at the bound", Log::kRotateAbove, false, false},
        {"over the bound, 0644", Log::kRotateAbove + 1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        if (c.before > 0) std::ofstream(log) << std::string(c.before, 'x');
        if (c.olderPrevious) std::ofstream(previous) << "older";
        // Rotation is decided here, on opening: exactly kRotateAbove bytes stay in place, one byte
        // more moves them to hamfall.log.1.
        ASSERT_TRUE(Log::OpenFile(log.string()));
        Log::SetEchoToStderr(false);
        Log::Info("started");
        Log::SetEchoToStderr(true);
        Log::CloseFile();
        EXPECT_EQ(modeOf(log), 0600u);
        if (c.rotates) {
            // The size also shows that the five bytes of the older previous file were replaced,
            // not added to.
            EXPECT_EQ(sizeOf(previous), c.before) << "the long log is the previous file";
            EXPECT_EQ(modeOf(previous), 0600u);
            EXPECT_LT(sizeOf(log), 100u);
        } else {
            EXPECT_FALSE(fs::exists(previous));
            // The old bytes are kept and the new line follows them, so 1000 bytes must have grown.
            EXPECT_GT(sizeOf(log), c.before);
        }
    }
    fs::remove_all(dir);
}

// Numbers pick arguments from zero and may repeat or have leading zeros: {0001} is argument 1, the
// second one, hence 2. A place with no argument, or with a name, stays as written.
TEST(Format, FillsNumberedPlacesAndLeavesOthers) {
    struct Case {
        std::string got, want;
    } cases[] = {
        {Format("{0} lifetime is set to 0!", "Cloud"), "Cloud lifetime is set to 0!"},
        {Format("{1}-{0}-{1}", 1, "b"), "b-1-b"},
        {Format("{2} and {x} stay", 1), "{2} and {x} stay"},
        {Format("{0}", 0.5f), "0.5"},
        // A place past any number stays as written rather than throwing.
        {Format("{99999999999999999999999} {0001}", 1, 2), "{99999999999999999999999} 2"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}
