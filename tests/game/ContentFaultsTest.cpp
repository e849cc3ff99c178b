// Bad designer files in place of the game's own: each is a log line naming the file (and the
// value's place), never an exception, and what could be read is kept.
#include "engine/GameObject.h"
#include "engine/GamePaths.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "game/ParticleFX.h"
#include "game/WorldTemplates.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace hamfall {
namespace {

// Whether a logged line holds `part` (the start of a line, or all of it).
bool Logged(const engine::LogCapture& log, const std::string& part) {
    // Matches anywhere within one line, so an expected text may stop early, as the particle syntax
    // case does where the parser's own words follow. It cannot match across two lines.
    for (const engine::LogLine& l : log.Lines())
        if (l.text.find(part) != std::string::npos) return true;
    return false;
}

namespace fs = std::filesystem;

// One bad file and the log line it must give. The tests put the real path in place of {path} in
// logged, so each case has to hold that marker: replace called with npos throws std::out_of_range.
struct FaultCase {
    const char* name;
    const char* text;  // nullptr: a folder in place of the file
    const char* logged;
};

// Gives each test a folder of its own as the game root, so the loaders read what Write puts under
// content.
class ContentFaults : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::Reset();
        engine::Log::SetEchoToStderr(false);
        root = hamfall::testing::MakeTestFolder("hamfall-content-faults");
        fs::create_directories(root / "content");
        engine::GamePaths::SetRoot(root.string());
    }
    // The root and the echo are shared by the whole process, so both are put back for whichever
    // test runs next.
    void TearDown() override {
        engine::GamePaths::SetRoot(HAMFALL_SOURCE_DIR);
        engine::Log::SetEchoToStderr(true);
        engine::World::Reset();
    }
    // Null text makes a folder under the file's name: the path then exists but cannot be read as a
    // file. Binary mode writes the bytes as given, with no newline translation.
    void Write(const char* file, const char* text) {
        const fs::path path = root / "content" / file;
        if (text)
            std::ofstream(path, std::ios::binary) << text;
        else
            fs::create_directories(path);
    }
    std::string Path(const char* file) const { return (root / "content" / file).string(); }
    fs::path root;
};

// A logged place is built from the world's id and the object's name, as in world1/Hill.position;
// when the name itself is the bad value, the place shrinks to world1.name. In the syntax case 2:12
// is line and column: the second comma is the twelfth character of the second line.
TEST_F(ContentFaults, WorldLayoutValuesOfTheWrongTypeAreLoggedAndTheRestBuilt) {
    const FaultCase cases[] = {
        {"Folder", nullptr, "Cannot read the world layout {path}; the worlds are empty"},
        {"Syntax", "{\"worlds\": [\n  {\"id\": 1,, }]}",
         "{path}:2:12: JSON syntax error: syntax error while parsing object key"},
        {"TextPosition", R"({"worlds": [{"id": 1, "objects": [{"name": "Hill", "position": ["a", 2]}]}]})",
         "World layout {path}: world1/Hill.position: is not a list of 2 to 3 numbers"},
        {"TextRotation", R"({"worlds": [{"id": 1, "objects": [{"name": "Hill", "rotation": "left"}]}]})",
         "World layout {path}: world1/Hill.rotation: is not a number; the default is kept"},
        {"NumberName", R"({"worlds": [{"id": 1, "objects": [{"name": 5, "sprite": "hill"}]}]})",
         "World layout {path}: world1.name: is not a text; the default is kept"},
        {"TextTinted", R"({"worlds": [{"id": 1, "objects": [{"name": "Hill", "sprite": "hill", "tinted": "yes"}]}]})",
         "World layout {path}: world1/Hill.tinted: is not true or false"},
        {"TextSpeed",
         R"({"worlds": [{"id": 1, "objects": [{"name": "Sky", "components": [{"type": "Clouds", "speed": "fast"}]}]}]})",
         "World layout {path}: world1/Sky.Clouds.speed: is not a number"},
        {"NumberType", R"({"worlds": [{"id": 1, "objects": [{"name": "Sky", "components": [{"type": 3}]}]}]})",
         "World layout {path}: world1/Sky.type: is not a text"},
        {"TextSunColour", R"({"worlds": [{"id": 1, "startColor": [1, "red", 0], "sun": {"start": "east"}}]})",
         "World layout {path}: world1.startColor: is not a list of 3 to 4 numbers"},
        {"TextId", R"({"worlds": [{"id": "one"}]})", "World layout {path}: worlds.id: is not a whole number"},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Both are emptied so that the world loaded below comes from this case's file and not from
        // templates an earlier case registered.
        engine::World::Reset();
        engine::Resources::Clear();
        Write("worlds.json", c.text);
        // The capture starts before registration and lasts past Instantiate, so a line logged by
        // either step counts.
        engine::LogCapture log;
        RegisterWorldTemplates();
        engine::GameObject* world = nullptr;
        EXPECT_NO_THROW(world = engine::Instantiate(engine::Resources::Load(WorldTemplatePath(1))));
        // A world object is expected even where nothing could be read, as with the folder and the
        // broken syntax.
        EXPECT_NE(world, nullptr);
        std::string expected = c.logged;
        expected.replace(expected.find("{path}"), 6, Path("worlds.json"));
        EXPECT_TRUE(Logged(log, expected)) << expected;
        // remove_all also takes away the folder of the first case; left in place, it would keep
        // the next case from writing a file of that name.
        fs::remove_all(root / "content" / "worlds.json");
    }
}

TEST_F(ContentFaults, ParticleEffectValuesOfTheWrongTypeAreLoggedAndTheRestRegistered) {
    // A sound effect, spliced in wherever a case's text says GOOD, to show that a bad value does
    // not take its neighbours down with it.
    const char* good = R"({"id": "good", "systems": [{"name": "Sparks", "duration": 1}]})";
    // The huge numbers fail in different ways: 1e39 is a valid double but past the largest float,
    // about 3.4e38; 10000000000 does not fit a 32-bit int; the burst count 1000000000 does fit and
    // is turned down by the limit of 100000 alone.
    const FaultCase cases[] = {
        {"Folder", nullptr, "Cannot read the particle effects from {path}"},
        {"Syntax", "{\"effects\": [\n\n  x]}", "{path}:3:3: JSON syntax error: "},
        {"NumberCollection", R"({"collection": 7, "effects": [GOOD]})",
         "The particle effects in {path}: \"collection\" is not a text; none is used"},
        {"NumberName", R"({"effects": [GOOD, {"id": "bad", "systems": [{"name": 4}]}]})",
         "Particle effect bad in {path}: a particle system's \"name\" must be a text"},
        {"TextDuration", R"({"effects": [GOOD, {"id": "bad", "systems": [{"duration": "long"}]}]})",
         "Particle effect bad in {path} Particles: \"duration\" must be a number"},
        {"HugeCapacity", R"({"effects": [GOOD, {"id": "bad", "capacity": 100000000000, "systems": []}]})",
         "Particle effect bad in {path}: \"capacity\" must be at most 1000"},
        {"HugePrewarm", R"({"effects": [GOOD, {"id": "bad", "prewarm": 1e12, "systems": []}]})",
         "Particle effect bad in {path}: \"prewarm\" must be a whole number from 0 to 1000; none are made"},
        {"HugeMaxParticles", R"({"effects": [GOOD, {"id": "bad", "systems": [{"maxParticles": 10000000000}]}]})",
         "Particle effect bad in {path} Particles: \"maxParticles\" must be at most 100000"},
        {"HugeRate", R"({"effects": [GOOD, {"id": "bad", "systems": [{"rateOverTime": 1e15}]}]})",
         "Particle effect bad in {path} Particles: \"rateOverTime\" must be at most 100000 a second"},
        {"OffsetPastAFloat", R"({"effects": [GOOD, {"id": "bad", "systems": [{"offset": [0, 1e39, 0]}]}]})",
         "Particle effect bad in {path}: \"offset\" must be [x, y, z]"},
        {"HugeBurst", R"({"effects": [GOOD, {"id": "bad", "systems": [{"bursts": [[0, 1000000000]]}]}]})",
         "Particle effect bad in {path} Particles: \"bursts\" counts must be at most 100000"},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine::World::Reset();
        engine::Resources::Clear();
        std::string text = c.text ? c.text : "";
        if (const std::size_t at = text.find("GOOD"); at != std::string::npos) text.replace(at, 4, good);
        // The choice is made on c.text because text is an empty string in the folder case, and an
        // empty string would write an empty file.
        Write("particles.json", c.text ? text.c_str() : nullptr);
        engine::LogCapture log;
        std::vector<ParticleEffect> effects;
        EXPECT_NO_THROW(effects = ParticleFX::RegisterEffects());
        std::string expected = c.logged;
        expected.replace(expected.find("{path}"), 6, Path("particles.json"));
        EXPECT_TRUE(Logged(log, expected)) << expected;
        // The folder and syntax cases hold no good effect, so there is nothing to look up for
        // them.
        if (text.find(good) != std::string::npos) {
            EXPECT_TRUE(engine::Resources::Load("Particles/good"));
        }
        fs::remove_all(root / "content" / "particles.json");
    }
}

}  // namespace
}  // namespace hamfall
