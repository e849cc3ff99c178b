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
    std::string savedXdg = oldXdg ? oldXdg : "";

    setenv("XDG_DATA_HOME", (base / "xdg").c_str(), 1);
    EXPECT_EQ(DataDir::DefaultPath(), (base / "xdg" / "hamfall").string());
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
    std::remove(path.c_str());
    ASSERT_TRUE(Log::OpenFile(path));
    Log::SetEchoToStderr(false);
    {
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

TEST(Format, FillsNumberedPlacesAndLeavesOthers) {
    struct Case {
        std::string got, want;
    } cases[] = {
        {Format("{0} lifetime is set to 0!", "Cloud"), "Cloud lifetime is set to 0!"},
        {Format("{1}-{0}-{1}", 1, "b"), "b-1-b"},
        {Format("{2} and {x} stay", 1), "{2} and {x} stay"},
        {Format("{0}", 0.5f), "0.5"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}
