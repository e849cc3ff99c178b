// Runs the real game binary headless, as a player's script would, and reads what it wrote.
#include "engine/Png.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

struct GameRun {
    int exitCode;
    nlohmann::json dump;
    std::string stderrText;
};

GameRun RunGame(const std::string& name, const std::string& args, const std::string& script = "") {
    const fs::path dir = hamfall::testing::MakeTestFolder("hamfall-scenario-" + name);
    std::string scriptArg;
    if (!script.empty()) {
        std::ofstream(dir / "input.jsonl") << script;
        scriptArg = " --input " + (dir / "input.jsonl").string();
    }
    std::string cmd = hamfall::testing::ChildEnvironment(dir) + std::string(HAMFALL_BINARY) +
                      " --headless --data-dir " + (dir / "data").string() + " --dump-state " +
                      (dir / "out.json").string() + scriptArg + " " + args + " 2>" + (dir / "stderr.txt").string();
    int status = std::system(cmd.c_str());
    GameRun r{WEXITSTATUS(status), nullptr, {}};
    std::ifstream in(dir / "out.json");
    if (in) r.dump = nlohmann::json::parse(in, nullptr, false);
    std::ifstream err(dir / "stderr.txt");
    r.stderrText.assign(std::istreambuf_iterator<char>(err), std::istreambuf_iterator<char>());
    return r;
}

}  // namespace

TEST(HeadlessRun, FramesAndStateDump) {
    GameRun r = RunGame("frames", "--frames 120 --scene _menu");
    ASSERT_EQ(r.exitCode, 0);
    ASSERT_TRUE(r.dump.is_object());
    EXPECT_EQ(r.dump["frame"], 120);
    EXPECT_NEAR(r.dump["time"].get<double>(), 2.0, 1e-4);
    EXPECT_NEAR(r.dump["unscaledTime"].get<double>(), 2.0, 1e-4);
    EXPECT_EQ(r.dump["timeScale"], 1.0);
    EXPECT_EQ(r.dump["scene"], "_menu");
    EXPECT_TRUE(r.dump["singletons"]["GameManager"]["dayCount"].is_number());
    bool sawPlay = false;
    for (const auto& o : r.dump["objects"]) {
        for (const char* key : {"name", "tag", "active", "position", "parent", "components"})
            EXPECT_TRUE(o.contains(key)) << key;
        EXPECT_EQ(o["position"].size(), 3u);
        if (o["components"].contains("ButtonPlay")) {
            sawPlay = true;
            EXPECT_EQ(o["name"], "ButtonPlay");
            EXPECT_TRUE(o["components"]["ButtonPlay"]["buttonEnabled"].is_boolean());
        }
    }
    EXPECT_TRUE(sawPlay);
}

TEST(HeadlessRun, SameSeedSameRunAndScriptQuits) {
    GameRun a = RunGame("seed-a", "--frames 90 --seed 7 --dt 0.05");
    GameRun b = RunGame("seed-b", "--frames 90 --seed 7 --dt 0.05");
    ASSERT_EQ(a.exitCode, 0);
    EXPECT_EQ(a.dump["objects"], b.dump["objects"]);
    GameRun quit = RunGame("quit", "", "{\"t\": 0.5, \"quit\": true}\n");
    ASSERT_EQ(quit.exitCode, 0);
    // The script alone ends this run: 0.5 s at 60 frames a second is frame 30.
    EXPECT_EQ(quit.dump["frame"], 30);
}

// A script line with a field of the wrong type is reported and skipped; the run goes on to its
// quit line.
TEST(HeadlessRun, WrongTypedScriptLineIsSkipped) {
    GameRun r = RunGame("badline", "",
                        "{\"after\": 0.1, \"finger\": \"a\", \"phase\": \"down\", \"x\": 1, \"y\": 1}\n"
                        "{\"t\": 0.5, \"quit\": true}\n");
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_EQ(r.dump["frame"], 30);
    EXPECT_NE(r.stderrText.find("input.jsonl:1: \"finger\" must be a whole number; line skipped"), std::string::npos)
        << r.stderrText;
}

TEST(HeadlessRun, BadCommandLineIsRefusedWithUsage) {
    GameRun r = RunGame("bad", "--frames many");
    EXPECT_EQ(r.exitCode, 2);
    GameRun scene = RunGame("scene", "--scene nowhere --frames 1");
    EXPECT_EQ(scene.exitCode, 1);
}

// A folder given as the input script opens as a stream that reads nothing: the run must stop
// as it does for a missing file, saying why, instead of playing on without its script.
TEST(HeadlessRun, InputScriptThatIsAFolderIsRefused) {
    const fs::path folder = hamfall::testing::MakeTestFolder("hamfall-input-folder");
    GameRun r = RunGame("input-folder", "--frames 5 --input " + folder.string());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.stderrText.find("Cannot read the input script " + folder.string() + ": it is a folder"),
              std::string::npos)
        << r.stderrText;
}

// The world gallery drawn offscreen: a picture of the asked size with sky above and ground
// below, and a clear failure when the frame asked for is never reached.
TEST(HeadlessRun, ScreenshotOfAWorld) {
    const fs::path shot = hamfall::testing::MakeTestFolder("hamfall-shot") / "shot.png";
    GameRun r = RunGame("shot", "--scene _gallery --world 1 --frames 3 --size 320x240 --screenshot " + shot.string());
    ASSERT_EQ(r.exitCode, 0);
    std::ifstream in(shot, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::optional<engine::RgbaPixels> png = engine::Png::Decode(bytes);
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width, 320);
    EXPECT_EQ(png->height, 240);
    auto at = [&](int x, int y) { return &png->rgba[(static_cast<std::size_t>(y) * png->width + x) * 4]; };
    const std::uint8_t* sky = at(160, 5);
    const std::uint8_t* ground = at(160, 235);
    EXPECT_GT(sky[2], sky[0]);  // blue above
    EXPECT_NE(std::vector<int>(sky, sky + 3), std::vector<int>(ground, ground + 3));

    GameRun late =
        RunGame("late-shot", "--scene _gallery --frames 3 --screenshot-frame 9 --screenshot " + shot.string());
    EXPECT_EQ(late.exitCode, 1);
}
