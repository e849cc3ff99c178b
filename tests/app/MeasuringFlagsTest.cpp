// The measuring flags of the headless runner: how they parse, the frame-times file a run
// writes, and that drawing every frame leaves the game's play untouched.
#include "app/CommandLine.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace hamfall {
namespace {

namespace fs = std::filesystem;

// The first test calls ParseCommandLine in process, while the others start the real binary through
// Launch and judge it by its exit code, its stderr log and the state it dumped as JSON. Launch
// builds its file names from the folder and the run's name, so two runs compared in one folder
// need different names. A test that reads a run's output first asserts exit code 0, with the log
// as its failure message.
TEST(MeasuringFlags, ParseAndRefuseWhatNoRunCanUse) {
    ParseResult ok = ParseCommandLine({"--headless", "--draw", "--frame-times", "out/f.csv"});
    ASSERT_TRUE(ok.ok()) << ok.error;
    EXPECT_TRUE(ok.options.draw);
    EXPECT_EQ(ok.options.frameTimes, "out/f.csv");
    ParseResult windowed = ParseCommandLine({"--quit-after-first-frame"});
    ASSERT_TRUE(windowed.ok()) << windowed.error;
    EXPECT_TRUE(windowed.options.quitAfterFirstFrame);
    EXPECT_FALSE(ParseCommandLine({"--headless"}).options.draw);

    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // Each row breaks one rule and the whole message is compared, so rewording an error means
    // changing it here too. A missing value and an empty one are separate cases with separate
    // messages.
    const Case cases[] = {
        {{"--headless", "--frame-times"}, "--frame-times needs a value"},
        {{"--headless", "--frame-times", ""}, "--frame-times needs a file name"},
        {{"--draw"}, "--draw needs --headless (a window draws every frame anyway)"},
        {{"--frame-times", "f.csv"}, "--frame-times needs --headless"},
        {{"--headless", "--quit-after-first-frame"}, "--quit-after-first-frame needs a window, not --headless"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        EXPECT_EQ(ParseCommandLine(c.args).error, c.error);
    }
    EXPECT_NE(UsageText().find("--frame-times FILE"), std::string::npos);
    EXPECT_NE(UsageText().find("--draw"), std::string::npos);
}

struct GameRun {
    int exitCode = -1;
    // Stays null when the run left no dump file, and becomes nlohmann's discarded value, which is
    // not null, when the file does not parse.
    nlohmann::json dump;
    std::string log;
};

GameRun Launch(const fs::path& dir, const std::string& name, const std::string& args) {
    const fs::path out = dir / (name + ".json");
    const fs::path err = dir / (name + ".log");
    // The data folder carries the run's name, so differently named runs do not share one. `args`
    // goes into the shell command as it is: a caller must quote any path in it that the shell
    // could split.
    const std::string cmd = testing::ChildEnvironment(dir) + HAMFALL_BINARY + " --headless --data-dir " +
                            testing::ShellQuoted((dir / (name + "-data")).string()) + " --dump-state " +
                            testing::ShellQuoted(out.string()) + " " + args + " 2>" +
                            testing::ShellQuoted(err.string());
    GameRun r;
    // std::system returns only after the child has ended, so both files can be read below.
    r.exitCode = WEXITSTATUS(std::system(cmd.c_str()));
    if (std::ifstream in(out); in) r.dump = nlohmann::json::parse(in, nullptr, false);
    std::ifstream logIn(err);
    r.log.assign(std::istreambuf_iterator<char>(logIn), std::istreambuf_iterator<char>());
    return r;
}

// One line per frame after the header, frames numbered in order, four finite numbers that add
// up: the total holds the logic and the drawing.
TEST(MeasuringFlags, FrameTimesHoldEveryFrame) {
    const fs::path dir = testing::MakeTestFolder("hamfall-frame-times");
    const fs::path csv = dir / "times.csv";
    GameRun r = Launch(dir, "times", "--scene _menu --frames 40 --draw --size 320x180 --frame-times " + csv.string());
    ASSERT_EQ(r.exitCode, 0) << r.log;
    std::ifstream in(csv);
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_EQ(line, "frame,logic_ms,draw_ms,total_ms");
    int frames = 0;
    double drawn = 0;
    while (std::getline(in, line)) {
        SCOPED_TRACE(line);
        std::istringstream fields(line);
        std::string cell;
        std::vector<double> v;
        while (std::getline(fields, cell, ',')) v.push_back(std::stod(cell));
        ASSERT_EQ(v.size(), 4u);
        // The counter goes up before the comparison, so the first row must be frame 1 and the last
        // one 40.
        EXPECT_EQ(v[0], ++frames);
        for (double x : v) EXPECT_GE(x, 0);
        EXPECT_NEAR(v[1] + v[2], v[3], 0.001);
        drawn += v[2];
    }
    EXPECT_EQ(frames, 40);
    // A single frame may show 0 for drawing, so only the sum over the run has to be above zero.
    EXPECT_GT(drawn, 0) << "--draw drew nothing";
}

// A file that cannot be written stops the run before it starts, with a line naming it.
TEST(MeasuringFlags, UnwritableFrameTimesStopTheRun) {
    const fs::path dir = testing::MakeTestFolder("hamfall-frame-times-bad");
    // Two ways to fail: a file in a folder that does not exist, and a path that is itself a
    // folder.
    for (const fs::path& bad : {dir / "no-such-folder" / "t.csv", dir}) {
        SCOPED_TRACE(bad.string());
        // Both passes use the name "bad" and so the same dump path: a dump left by the first would
        // fail the second as well.
        GameRun r = Launch(dir, "bad", "--scene _menu --frames 5 --frame-times " + testing::ShellQuoted(bad.string()));
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(r.log.find("Cannot write the frame times to " + bad.string()), std::string::npos) << r.log;
        EXPECT_TRUE(r.dump.is_null()) << "the run went on";
    }
}

// Drawing reads the world and never changes it: a drawn day of autoplay ends where an undrawn
// one does.
TEST(MeasuringFlags, DrawingPlaysTheSame) {
    const fs::path dir = testing::MakeTestFolder("hamfall-draw-same");
    const std::string play = "--scene _ingame --autoplay --frames 900 --dt 0.05 --size 480x270";
    GameRun plain = Launch(dir, "plain", play);
    GameRun drawn = Launch(dir, "drawn", play + " --draw");
    ASSERT_EQ(plain.exitCode, 0) << plain.log;
    ASSERT_EQ(drawn.exitCode, 0) << drawn.log;
    // Two missing dumps would compare equal as null, so one side must be a real object before the
    // comparison means anything.
    ASSERT_TRUE(plain.dump.is_object());
    EXPECT_EQ(drawn.dump, plain.dump);
}

}  // namespace
}  // namespace hamfall
