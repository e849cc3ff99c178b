// A clips file with a value of the wrong type: a log line naming the file, never an exception,
// and the rest of the clips kept.
#include "engine/AnimationClip.h"
#include "engine/GamePaths.h"
#include "engine/Log.h"
#include "engine/SpriteCollection.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace engine {
namespace {

namespace fs = std::filesystem;

bool Logged(const LogCapture& log, const std::string& part) {
    for (const LogLine& l : log.Lines())
        if (l.text.find(part) != std::string::npos) return true;
    return false;
}

// The bad clip is written after a good one, so each case but the syntax error also shows that the
// damage did not cost the clip before it.
TEST(AnimationClips, ValuesOfTheWrongTypeAreLoggedAndTheGoodClipKept) {
    struct Case {
        const char* name;
        const char* clips;  // the bad clip, beside a good one
        const char* logged;
    };
    // The column in the syntax case counts from 1 on the clip's second line: three spaces, "fps"
    // in 4 to 8, the colon in 9, a space in 10, so the stray brace stands in 11.
    const Case cases[] = {
        {"Syntax", "{\"name\": \"bad\",\n   \"fps\": }", "{path}:2:11: JSON syntax error: "},
        {"NumberName", R"({"name": 5, "frames": ["a"]})",
         "The clips file {path}: a clip's \"name\" is not a text; \"\" is used"},
        {"TextFps", R"({"name": "bad", "fps": "fast", "frames": ["a"]})",
         "The clips file {path}: the clip 'bad' \"fps\" is not a number above 0 and at most 1000; 12 is used"},
        {"HugeFps", R"({"name": "bad", "fps": 1e300, "frames": ["a"]})",
         "The clips file {path}: the clip 'bad' \"fps\" is not a number above 0 and at most 1000; 12 is used"},
        {"ListWrap", R"({"name": "bad", "wrap": ["once"], "frames": ["a"]})",
         "The clips file {path}: the clip 'bad' \"wrap\" is not a text; \"loop\" is used"},
        {"NumberSprite", R"({"name": "bad", "frames": [{"sprite": 3}]})",
         "The clips file {path}: the clip 'bad' frame's \"sprite\" is not a text; \"\" is used"},
        {"NumberFrame", R"({"name": "bad", "frames": [7]})", "The clip 'bad' names an unknown sprite ''"},
        {"ObjectEvent", R"({"name": "bad", "frames": [{"sprite": "a", "event": {}}]})",
         "The clips file {path}: the clip 'bad' frame's \"event\" is not a text; \"\" is used"},
        {"NumberClip", "42", "A clip in {path} has no name or no frames; skipped"},
    };
    const fs::path root = hamfall::testing::MakeTestFolder("hamfall-clips");
    const fs::path art = root / "assets" / "art";
    fs::create_directories(art);
    std::ofstream(art / "a.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><rect width="8" height="8"/></svg>)";
    GamePaths::SetRoot(root.string());
    Log::SetEchoToStderr(false);
    const std::string path = GamePaths::Asset("art/clips.json");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both stores are emptied before the file is rewritten, so that no clip read in the case
        // before can answer for this one.
        SpriteCollection::UnloadAll();
        AnimationLibrary::UnloadAll();
        std::ofstream(path, std::ios::trunc) << R"({"clips": [{"name": "good", "frames": ["a"]}, )" << c.clips << "]}";
        SpriteCollection* collection = SpriteCollection::Get("art");
        ASSERT_NE(collection, nullptr);
        // Capture begins after the collection is fetched: the expected line has to come from
        // building the library.
        LogCapture log;
        // A pointer, because Of gives a reference: if it throws, this stays null and the lookups
        // below are skipped.
        const AnimationLibrary* library = nullptr;
        EXPECT_NO_THROW(library = &AnimationLibrary::Of(*collection));
        std::string expected = c.logged;
        if (const std::size_t at = expected.find("{path}"); at != std::string::npos) expected.replace(at, 6, path);
        EXPECT_TRUE(Logged(log, expected)) << expected;
        if (library && std::string(c.name) != "Syntax") {
            EXPECT_NE(library->Find("good"), nullptr);
            // Not every case leaves a clip called 'bad' (one has a number for its name, one is no
            // object at all), but one that is kept must have a usable speed: 1e300 becomes 12.
            if (const AnimationClip* bad = library->Find("bad")) {
                EXPECT_GT(bad->fps, 0);
            }
        }
    }
    // Unloaded before the root goes back, so later tests in this process do not meet the throwaway
    // art.
    SpriteCollection::UnloadAll();
    AnimationLibrary::UnloadAll();
    GamePaths::SetRoot(HAMFALL_SOURCE_DIR);
    Log::SetEchoToStderr(true);
}

}  // namespace
}  // namespace engine
