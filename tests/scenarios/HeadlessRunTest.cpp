// Runs the real game binary headless, as a player's script would, and reads what it wrote.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct GameRun {
    int exitCode;
    nlohmann::json dump;
};

GameRun RunGame(const std::string& name, const std::string& args, const std::string& script = "") {
    fs::path dir = fs::path(::testing::TempDir()) / ("hamfall-scenario-" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string scriptArg;
    if (!script.empty()) {
        std::ofstream(dir / "input.jsonl") << script;
        scriptArg = " --input " + (dir / "input.jsonl").string();
    }
    std::string cmd = std::string(HAMFALL_BINARY) + " --headless --data-dir " + (dir / "data").string() +
                      " --dump-state " + (dir / "out.json").string() + scriptArg + " " + args + " 2>" +
                      (dir / "stderr.txt").string();
    int status = std::system(cmd.c_str());
    GameRun r{WEXITSTATUS(status), nullptr};
    std::ifstream in(dir / "out.json");
    if (in) r.dump = nlohmann::json::parse(in, nullptr, false);
    return r;
}

} // namespace

TEST(HeadlessRun, FramesAndStateDump) {
    GameRun r = RunGame("frames", "--frames 120");
    ASSERT_EQ(r.exitCode, 0);
    ASSERT_TRUE(r.dump.is_object());
    EXPECT_EQ(r.dump["frame"], 120);
    EXPECT_NEAR(r.dump["time"].get<double>(), 2.0, 1e-4);
    EXPECT_NEAR(r.dump["unscaledTime"].get<double>(), 2.0, 1e-4);
    EXPECT_EQ(r.dump["timeScale"], 1.0);
    EXPECT_EQ(r.dump["scene"], "_demo");
    EXPECT_TRUE(r.dump["singletons"].is_object());
    bool sawRiser = false;
    for (const auto& o : r.dump["objects"]) {
        for (const char* key : {"name", "tag", "active", "position", "parent", "components"}) EXPECT_TRUE(o.contains(key)) << key;
        EXPECT_EQ(o["position"].size(), 3u);
        if (o["components"].contains("DemoRiser")) {
            sawRiser = true;
            EXPECT_EQ(o["name"], "Balloon(Clone)");
            EXPECT_TRUE(o["components"]["DemoRiser"]["speed"].is_number());
        }
    }
    EXPECT_TRUE(sawRiser);
}

TEST(HeadlessRun, SameSeedSameRunAndScriptQuits) {
    GameRun a = RunGame("seed-a", "--frames 90 --seed 7 --dt 0.05");
    GameRun b = RunGame("seed-b", "--frames 90 --seed 7 --dt 0.05");
    ASSERT_EQ(a.exitCode, 0);
    EXPECT_EQ(a.dump["objects"], b.dump["objects"]);
    GameRun quit = RunGame("quit", "", "{\"t\": 0.5, \"quit\": true}\n");
    ASSERT_EQ(quit.exitCode, 0);
    EXPECT_EQ(quit.dump["frame"], 30);
}

TEST(HeadlessRun, BadCommandLineIsRefusedWithUsage) {
    GameRun r = RunGame("bad", "--frames many");
    EXPECT_EQ(r.exitCode, 2);
    GameRun scene = RunGame("scene", "--scene nowhere --frames 1");
    EXPECT_EQ(scene.exitCode, 1);
}
