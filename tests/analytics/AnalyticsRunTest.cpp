/*
 * Plays the same scripted headless launch twice from one saved state and compares the events each
 * run leaves in its file. The fixture prepares the save, locates the file and parses it line by
 * line. The test puts the save aside once, restores it before each run and compares the events
 * without their times.
 */
#include "analytics/Analytics.h"
#include "game/PrefKeys.h"
#include "support/PlayedLaunch.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace hamfall {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

class AnalyticsRunTest : public testing::PlayedLaunch {
protected:
    // A saved third day with its lessons behind it, entered from the menu past its shop.
    void PrepareThirdDay() const { PrepareSeasoned({{PrefKeys::lastDay.name, 2}}); }
    static constexpr const char* kIntoTheDay = R"({"when": "MenuScript", "after": 2, "tap": "ButtonPlay"}
{"after": 1.5, "tap": "MenuButtonContinue"}
{"when": "ArrowShopPanel", "after": 1.5, "tap": "ButtonBack"}
{"when": "Spawner", "after": 3, "quit": true}
)";
    fs::path AnalyticsFile() const { return dir / "data" / Analytics::kFileName; }
    std::vector<json> Events() const {
        std::ifstream in(AnalyticsFile());
        std::vector<json> events;
        // With exceptions off, a line that isn't JSON becomes a discarded value, which later fails
        // the is_object check instead of throwing here.
        for (std::string line; std::getline(in, line);) events.push_back(json::parse(line, nullptr, false));
        return events;
    }
};

// The same headless run writes the same file twice over, but for the wall-clock field.
TEST_F(AnalyticsRunTest, HeadlessRunWritesTheSameEventsEachTime) {
    PrepareThirdDay();
    const fs::path saved = dir / "saved";
    fs::copy(dir / "data", saved, fs::copy_options::recursive);
    std::vector<std::vector<json>> runs;
    for (const char* name : {"first", "second"}) {
        SCOPED_TRACE(name);
        // Without this, what the first run wrote would still be there for the second.
        fs::remove_all(dir / "data");
        fs::copy(saved, dir / "data", fs::copy_options::recursive);
        ASSERT_EQ(Run(name, Script(kIntoTheDay), "--frames 3000").exitCode, 0);
        struct stat st {};
        ASSERT_EQ(::stat(AnalyticsFile().c_str(), &st), 0);
        // The mask drops the file type bits; 0600 is read and write for the owner alone.
        EXPECT_EQ(st.st_mode & 0777u, 0600u);
        std::vector<json> events = Events();
        for (json& e : events) {
            ASSERT_TRUE(e.is_object());
            EXPECT_TRUE(e["time"].is_string());
            e.erase("time");
        }
        runs.push_back(events);
    }
    std::vector<std::string> names;
    for (const json& e : runs[0]) names.push_back(e["name"]);
    // Days count from zero, so a lastDay of 2 starts the third day as day2_start.
    EXPECT_EQ(names, (std::vector<std::string>{"day2_start", "arrowshop_show"}));
    EXPECT_EQ(runs[0], runs[1]);
    EXPECT_NE(LogText().find("Analytics event: day2_start"), std::string::npos) << "the log line stays";
}

}  // namespace
}  // namespace hamfall
