/*
 * Checks where Database takes its tuning values from: built-in defaults, overridden key by key by
 * a JSON file of activated values, with bad entries reported as warnings. Each test writes the
 * file it needs into its own temporary directory, creates the database from that path, then reads
 * values through the static getters and compares captured log lines. The service keeps static
 * state, so it is reset around each test. The file has to be written before the database is
 * created, and a log capture sees only what is logged after it is made.
 */
#include "game/Database.h"

#include "engine/Application.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/World.h"

#include "support/WorldTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace hamfall {
namespace {

namespace fs = std::filesystem;
using engine::GameObject;
using engine::LogCapture;
using engine::LogLevel;
using engine::World;

// The log line by which the tests count fetches; Count compares whole lines, so the text must
// match exactly.
constexpr const char* kFetching = "Fetching the remote configuration";

class DatabaseTest : public testing::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Database::ResetService();
        std::string pattern = (fs::temp_directory_path() / "hamfall-db-XXXXXX").string();
        // mkdtemp replaces the six X characters in place with a unique ending, so it needs the
        // string's own writable buffer, and the path is copied to dir only afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        // This only names the file. Until a test calls WriteFile it does not exist, which is the
        // case the defaults test relies on.
        file = dir + "/" + Database::kActivatedValuesFileName;
    }
    void TearDown() override {
        WorldTest::TearDown();
        Database::ResetService();
        fs::remove_all(dir);
    }

    void WriteFile(const std::string& text) const { std::ofstream(file, std::ios::trunc) << text; }

    static int Count(const LogCapture& log, const std::string& text) {
        int n = 0;
        for (const engine::LogLine& line : log.Lines()) n += line.text == text;
        return n;
    }

    std::string dir;
    std::string file;
};

TEST_F(DatabaseTest, WithoutAFileTheBuiltInDefaultsApply) {
    LogCapture log;
    Database* database = Database::Create(file);
    ASSERT_NE(database, nullptr);
    EXPECT_EQ(database->GetGameObject().Name(), "Database");
    EXPECT_TRUE(database->GetGameObject().SurvivesSceneLoads());
    EXPECT_EQ(Database::GetInstance(), database);
    EXPECT_TRUE(Database::Initialized);

    EXPECT_EQ(Database::GetInt("Interstitial_freq"), 120);
    EXPECT_EQ(Database::GetInt("Video_reward"), 2500) << "coins for one rewarded video";
    EXPECT_EQ(Database::GetInt("Balloon_speed_multiply"), 100);
    // A percentage is the stored whole number divided by 100, so 100 reads as 1.0 and 150 as 1.5.
    EXPECT_FLOAT_EQ(Database::GetPercentage("Balloon_speed_multiply"), 1.0f) << "balloons at their own speed";
    EXPECT_EQ(Database::GetValue("Video_reward").source, Database::ValueSource::DEFAULT);
    EXPECT_EQ(Count(log, kFetching), 1);
    // A missing file is a normal start, so nothing above Info may be logged.
    for (const engine::LogLine& line : log.Lines()) EXPECT_EQ(line.level, LogLevel::Info) << line.text;
}

TEST_F(DatabaseTest, ActivatedValuesFromTheFileOverrideTheDefaults) {
    WriteFile(R"({"Video_reward": 3000, "Balloon_speed_multiply": 150})");
    LogCapture log;
    Database::Create(file);
    EXPECT_EQ(Database::GetInt("Video_reward"), 3000);
    EXPECT_FLOAT_EQ(Database::GetPercentage("Balloon_speed_multiply"), 1.5f);
    EXPECT_EQ(Database::GetInt("Interstitial_freq"), 120) << "keys the file leaves out keep their default";
    // The source is tracked for each key: one named in the file reads as REMOTE, while one left
    // out still reads as DEFAULT in the same database.
    EXPECT_EQ(Database::GetValue("Video_reward").source, Database::ValueSource::REMOTE);
    EXPECT_EQ(Database::GetValue("Video_reward").longValue, 3000);
    EXPECT_EQ(Database::GetValue("Interstitial_freq").source, Database::ValueSource::DEFAULT);
    for (const engine::LogLine& line : log.Lines()) EXPECT_NE(line.level, LogLevel::Warning) << line.text;
}

// Every bad value is a warning line and leaves its key at the default; good keys in the same
// file still count.
struct BadFile {
    const char* name;
    const char* text;
    const char* warning;  // "{file}" stands for the file's path
    int videoReward;      // what "Video_reward" reads afterwards
};

class DatabaseBadFileTest : public DatabaseTest, public ::testing::WithParamInterface<BadFile> {};

// The temporary path is known only at run time, so the six characters of "{file}" in the expected
// warning are replaced by it before the comparison.
TEST_P(DatabaseBadFileTest, WarnsAndKeepsTheDefault) {
    const BadFile& c = GetParam();
    WriteFile(c.text);
    LogCapture log;
    Database::Create(file);
    std::string warning = c.warning;
    if (auto at = warning.find("{file}"); at != std::string::npos) warning.replace(at, 6, file);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, warning)) << (log.Lines().empty() ? "" : log.Lines()[0].text);
    EXPECT_EQ(Database::GetInt("Video_reward"), c.videoReward);
    EXPECT_EQ(Database::GetInt("Balloon_speed_multiply"), 100);
}

// The cases cover a wrong sign, type, fraction and size, then an unknown key and files that are
// not an object at all. 18446744073709551615 is the largest unsigned 64-bit number; read as signed
// it would turn into -1, so the warning must quote it in full. The balloon speed starts at 1, not
// 0, and its bad value leaves the good reward of 10 in force. The names become part of the test
// names, so they may hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Values, DatabaseBadFileTest,
    ::testing::Values(
        BadFile{"Negative", R"({"Video_reward": -5})",
                "Remote configuration: \"Video_reward\" must be a whole number from 0 to 1000000, not -5; the default "
                "2500 applies",
                2500},
        BadFile{"Text", R"({"Video_reward": "3000"})",
                "Remote configuration: \"Video_reward\" must be a whole number from 0 to 1000000, not \"3000\"; the "
                "default 2500 applies",
                2500},
        BadFile{"Fraction", R"({"Video_reward": 12.5})",
                "Remote configuration: \"Video_reward\" must be a whole number from 0 to 1000000, not 12.5; the "
                "default 2500 applies",
                2500},
        BadFile{"Huge", R"({"Video_reward": 18446744073709551615})",
                "Remote configuration: \"Video_reward\" must be a whole number from 0 to 1000000, not "
                "18446744073709551615; the default 2500 applies",
                2500},
        BadFile{"StoppedBalloons", R"({"Balloon_speed_multiply": 0, "Video_reward": 10})",
                "Remote configuration: \"Balloon_speed_multiply\" must be a whole number from 1 to 1000, not 0; the "
                "default 100 applies",
                10},
        BadFile{"UnknownKey", R"({"Video_rewards": 10})",
                "Remote configuration: unknown key \"Video_rewards\" in {file} ignored", 2500},
        BadFile{"NotAnObject", "[1, 2, 3]",
                "Remote configuration: {file} is not a JSON object; the built-in values apply", 2500},
        BadFile{"BrokenJson", R"({"Video_reward": 30)",
                "Remote configuration: {file} is not a JSON object; the built-in values apply", 2500}),
    [](const ::testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

TEST_F(DatabaseTest, AFileTooLargeToBeTuningIsNotRead) {
    // The JSON is well formed and its reward of 10 is in range, so reading 2500 afterwards shows
    // that the size alone, a little over 70 KiB, ruled out the whole file.
    WriteFile(R"({"Video_reward": 10, "pad": ")" + std::string(70 * 1024, 'x') + "\"}");
    LogCapture log;
    Database::Create(file);
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning, "Remote configuration: cannot read " + file + "; the built-in values apply"));
    EXPECT_EQ(Database::GetInt("Video_reward"), 2500);
}

TEST_F(DatabaseTest, ASecondDatabaseGoesAndTheFirstStays) {
    WriteFile(R"({"Video_reward": 3000})");
    Database* first = Database::Create(file);
    LogCapture log;
    // The component is added directly because Create returns the existing database, as the last
    // check shows, and would never make a second one.
    GameObject::Create("Database")->AddComponent<Database>();
    EXPECT_EQ(Count(log, kFetching), 1) << "the second one fetches too";
    // The surplus object is looked for only after a step, which gives its destruction time to take
    // effect.
    World::Get().Step(0.1);
    EXPECT_EQ(Database::GetInstance(), first);
    int databases = 0;
    for (const auto& o : World::Get().Objects()) databases += o->Name() == "Database" && !o->IsDestroyed();
    EXPECT_EQ(databases, 1) << "the second one's object is gone";
    EXPECT_EQ(Database::GetInt("Video_reward"), 3000) << "the first one's values stay";

    // An empty scene is enough to show that the first database survives a scene load.
    engine::SceneManager::Register("db-next", [] {});
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("db-next"));
    EXPECT_EQ(Database::GetInstance(), first);
    EXPECT_EQ(Database::Create(file), first);
}

TEST_F(DatabaseTest, ResumingFromAPauseFetches) {
    Database::Create(file);
    // The capture starts after creation, which fetches as well, so the count covers the pause and
    // the resume alone.
    LogCapture log;
    engine::Application::BroadcastPause(true);
    EXPECT_EQ(Count(log, kFetching), 0);
    engine::Application::BroadcastPause(false);
    EXPECT_EQ(Count(log, kFetching), 1);
}

TEST_F(DatabaseTest, KeysReadBeforeAnyDatabaseOrUnknownOnes) {
    EXPECT_FALSE(Database::Initialized);
    // The default is readable with no database at all; a plain 0 here would bring anything
    // multiplied by it to a standstill.
    EXPECT_FLOAT_EQ(Database::GetPercentage("Balloon_speed_multiply"), 1.0f) << "never a 0 speed factor";
    LogCapture log;
    EXPECT_EQ(Database::GetInt("No_such_key"), 0);
    EXPECT_EQ(Database::GetInt("No_such_key"), 0);
    // STATIC marks a key with neither a file value nor a default. This is the third read of the
    // same key, and still only one line may be logged.
    EXPECT_EQ(Database::GetValue("No_such_key").source, Database::ValueSource::STATIC);
    EXPECT_EQ(Count(log, "Remote configuration has no value under \"No_such_key\"; it reads as 0"), 1)
        << "said once, not at every read";
}

TEST_F(DatabaseTest, ReportsItsFields) {
    WriteFile(R"({"Video_reward": 3000})");
    Database* database = Database::Create(file);
    nlohmann::json fields;
    engine::Fields f(fields);
    database->ReportFields(f);
    EXPECT_EQ(fields["Initialized"], true);
    // All three known keys are listed, including the two the file does not mention.
    EXPECT_EQ(fields["values"].size(), 3u);
    // Searching the dumped text avoids fixing the layout of an entry. None of the defaults 120,
    // 2500 and 100 contains 3000, so a match must come from the file.
    EXPECT_NE(fields["values"].dump().find("3000"), std::string::npos) << "the activated value is shown";
}

}  // namespace
}  // namespace hamfall
