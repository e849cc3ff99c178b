#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/InputScript.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

using namespace engine;

namespace {

// What finger 0 did in one frame: its phase and world position, or nothing.
struct Seen {
    // Run counts frames from 1, while the loop in the tap test counts from 0.
    int frame;
    TouchPhase phase;
    Vector3 world;
};

class InputScripts : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        // Some scripts are wrong on purpose. The echo setting is global, so TearDown has to turn
        // it on again.
        Log::SetEchoToStderr(false);
        Screen::SetSize(2048, 1536);
        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        camera = cam->AddComponent<Camera>();
        // Half the screen height, with the camera at the centre of the screen: world x runs 0 to
        // 2048 and y 0 to 1536, so world units and pixels agree.
        camera->orthographicSize = 768;
        cam->GetTransform().SetPosition({1024, 768, -1000});
    }
    void TearDown() override {
        Log::SetEchoToStderr(true);
        World::Reset();
    }
    std::vector<Seen> Run(const std::string& text, int frames, double dt = 0.1) {
        // Kept in the fixture because the hook below refers to it and still runs in steps a test
        // makes after Run has returned.
        script = InputScript::Parse(text);
        World::Get().beforeFrame = [this] { script.BeforeFrame(); };
        std::vector<Seen> seen;
        for (int f = 1; f <= frames; ++f) {
            World::Get().Step(dt);
            for (const Touch& t : Input::Touches()) {
                Vector3 w = camera->ScreenToWorldPoint(t.position);
                seen.push_back({f, t.phase, {w.x, w.y, 0}});
            }
        }
        return seen;
    }
    Camera* camera = nullptr;
    InputScript script;
};

}  // namespace

TEST_F(InputScripts, RawTouchesAtTheirMomentsWithStationaryFrames) {
    auto seen = Run(R"({"t": 0.2, "finger": 0, "phase": "down", "x": 100, "y": 200}
{"after": 0.2, "finger": 0, "phase": "move", "x": 150, "y": 200}
{"after": 0.1, "finger": 0, "phase": "up", "x": 150, "y": 200})",
                    8);
    std::vector<std::pair<int, TouchPhase>> phases;
    for (const Seen& s : seen) phases.push_back({s.frame, s.phase});
    // The line at t = 0.2 runs before frame 3 (the clock reads 0.2 then).
    EXPECT_EQ(
        phases,
        (std::vector<std::pair<int, TouchPhase>>{
            {3, TouchPhase::Began}, {4, TouchPhase::Stationary}, {5, TouchPhase::Moved}, {6, TouchPhase::Ended}}));
    EXPECT_NEAR(seen[0].world.x, 100, 0.01);
    EXPECT_NEAR(seen[0].world.y, 200, 0.01);
    EXPECT_NEAR(seen[2].world.x, 150, 0.01);
}

TEST_F(InputScripts, TapWaitsForItsObjectAndMatchesCopies) {
    auto seen = Run(R"({"when": "Target", "after": 0.1, "tap": "Target"})", 3);
    EXPECT_TRUE(seen.empty()) << "no object named Target yet";
    // The script asks for "Target", and the copy's suffix must not stop the match.
    GameObject* target = GameObject::Create("Target(Clone)");
    target->GetTransform().SetPosition({500, 600, 3});
    std::vector<Seen> later;
    // No second Run is needed: the waiting line is still tried before each of these steps.
    for (int f = 0; f < 4; ++f) {
        World::Get().Step(0.1);
        for (const Touch& t : Input::Touches()) later.push_back({f, t.phase, camera->ScreenToWorldPoint(t.position)});
    }
    // A tap is a press in one frame and a lift in the next, with nothing between or after.
    ASSERT_EQ(later.size(), 2u);
    EXPECT_EQ(later[0].phase, TouchPhase::Began);
    EXPECT_EQ(later[1].phase, TouchPhase::Ended);
    EXPECT_EQ(later[1].frame, later[0].frame + 1);
    EXPECT_NEAR(later[0].world.x, 500, 0.01);
    EXPECT_NEAR(later[0].world.y, 600, 0.01);
}

TEST_F(InputScripts, DragMovesEveryFrameAndLiftsAtItsEnd) {
    auto seen = Run(R"({"drag": {"finger": 0, "from": [100, 100], "to": [500, 100], "duration": 0.4}})", 8);
    ASSERT_GE(seen.size(), 5u);
    EXPECT_EQ(seen.front().phase, TouchPhase::Began);
    EXPECT_EQ(seen.back().phase, TouchPhase::Ended);
    EXPECT_NEAR(seen.back().world.x, 500, 0.01);
    // Leaves out the first and last entries, the press and the lift. The strict comparison rules
    // out a frame in which the finger stands still.
    for (std::size_t i = 1; i + 1 < seen.size(); ++i) {
        EXPECT_EQ(seen[i].phase, TouchPhase::Moved);
        EXPECT_GT(seen[i].world.x, seen[i - 1].world.x);
    }
}

// A focus line reaches components as a window's focus change does.
TEST_F(InputScripts, FocusLinesReachComponents) {
    struct Listener : Component {
        std::vector<bool> seen;
        void OnApplicationFocus(bool focused) override { seen.push_back(focused); }
    };
    auto* listener = GameObject::Create("Listener")->AddComponent<Listener>();
    LogCapture log;
    // The third line holds a string instead of a boolean, so it is reported and calls no
    // component; the listener sees just two changes.
    Run("{\"focus\": false}\n{\"after\": 0.2, \"focus\": true}\n{\"focus\": \"yes\"}\n", 5);
    EXPECT_EQ(listener->seen, (std::vector<bool>{false, true}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "input:3: \"focus\" must be true or false; line skipped"));
}

TEST_F(InputScripts, KeysDumpsQuitAndBadLines) {
    LogCapture log;
    std::string dump = ::testing::TempDir() + "/inputscript-dump.json";
    std::remove(dump.c_str());
    Run("not json\n{\"tap\": \"Nobody\"}\n{\"phase\": \"sideways\", \"x\": 1, \"y\": 1}\n{\"key\": "
        "\"escape\"}\n{\"dump\": \"" +
            dump + "\"}\n{\"after\": 0.3, \"quit\": true}\n",
        1);
    EXPECT_TRUE(Input::GetKeyDown("escape"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "input:1: not a JSON object; line skipped"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "input:3: \"phase\" must be down, move, up or cancel; line skipped"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Input script line 2: no active object named Nobody to tap; skipped"));
    std::ifstream in(dump);
    ASSERT_TRUE(in.good());
    auto j = nlohmann::json::parse(in);
    EXPECT_EQ(j["objects"][0]["name"], "Main Camera");
    EXPECT_FALSE(script.QuitRequested());
    for (int i = 0; i < 3; ++i) World::Get().Step(0.1);
    EXPECT_TRUE(script.QuitRequested());
}

// A field of the wrong type is a bad line like any other: reported with its number and skipped,
// and the lines around it still run.
TEST_F(InputScripts, WrongTypedFieldsSkipTheirLine) {
    struct Case {
        const char* line;
        const char* why;
    };
    const Case cases[] = {
        {R"({"t": "soon", "tap": "X"})", "\"t\" must be a number of seconds"},
        {R"({"after": 1, "finger": "a", "phase": "down", "x": 1, "y": 1})", "\"finger\" must be a whole number"},
        {R"({"after": 1, "finger": 1.5, "phase": "down", "x": 1, "y": 1})", "\"finger\" must be a whole number"},
        {R"({"after": 1, "finger": 100000000000, "phase": "down", "x": 1, "y": 1})",
         "\"finger\" must be a whole number"},
        {R"({"after": 1, "phase": 3, "x": 1, "y": 1})", "\"phase\" must be down, move, up or cancel"},
        {R"({"after": 1, "drag": {"finger": "b", "from": [0, 0], "to": [1, 1]}})", "\"finger\" must be a whole number"},
        {R"({"after": 1, "drag": {"from": [0, 0], "to": [1, 1], "duration": "long"}})",
         "\"duration\" must be a number of seconds"},
        {R"({"after": 1, "drag": {"from": [0, "a"], "to": [1, 1]}})",
         "a drag needs \"from\" as [x, y] or an object name"},
        // Numbers past a float would reach the game as infinite touches.
        {R"({"after": 1, "phase": "down", "x": 1e39, "y": 1})", "a touch needs numbers \"x\" and \"y\""},
        {R"({"after": 1, "phase": "move", "x": 1, "y": -1e300})", "a touch needs numbers \"x\" and \"y\""},
        {R"({"after": 1, "drag": {"from": [1e39, 0], "to": [1, 1]}})",
         "a drag needs \"from\" as [x, y] or an object name"},
        {R"({"after": 1, "drag": {"from": [0, 0], "to": [1, -1e39]}})", "a drag needs \"to\" as [x, y]"},
        // A moment before the start would run before the lines above it.
        {R"({"t": -2, "tap": "X"})", "\"t\" must be a number of seconds"},
        {R"({"after": -1, "key": "a"})", "\"after\" must be a number of seconds"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        InputScript parsed;
        EXPECT_NO_THROW(parsed =
                            InputScript::Parse(std::string("{\"key\": \"a\"}\n") + c.line + "\n{\"key\": \"b\"}\n"))
            << c.line;
        EXPECT_EQ(parsed.LineCount(), 2u) << c.line;
        EXPECT_TRUE(log.Contains(LogLevel::Error, std::string("input:2: ") + c.why + "; line skipped")) << c.line;
    }
}
