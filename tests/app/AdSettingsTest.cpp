// The ad manager's build settings: the game's file, the environment, the command line.

#include "ads/AdManager.h"
#include "app/AdSettings.h"
#include "engine/GamePaths.h"
#include "engine/Log.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

namespace hamfall {
namespace {

using Orvane::AdManagement::AdManager;

TEST(AdSettings, TheGamesFileHoldsTestValuesOnlyAndReadsClean) {
    // The capture has to exist before Load, or warnings logged while reading would be missed.
    engine::LogCapture log;
    const AdSettings s = AdSettings::Load(std::string(HAMFALL_SOURCE_DIR) + "/content/" + AdSettings::kFileName);
    // The streamed text is evaluated only on failure, when there is at least one line, so front()
    // is never called on an empty list.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
    EXPECT_EQ(s.serverURL, "http://127.0.0.1:8787");
    EXPECT_EQ(s.version, "1");
    // Nothing real is committed: the emulator's values and an ad unit of no account.
    EXPECT_NE(s.androidKey.find("test"), std::string::npos);
    EXPECT_NE(s.androidSecret.find("test"), std::string::npos);
    EXPECT_NE(s.admobAppID.find("test"), std::string::npos);
    EXPECT_TRUE(s.interstitialsEnabled);
}

TEST(AdSettings, BadMembersKeepTheBuiltInValuesAndTheRestOverride) {
    engine::Log::SetEchoToStderr(false);
    const std::filesystem::path dir = testing::MakeTestFolder("hamfall-adsettings");
    const std::string path = (dir / "services.json").string();
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before Load reads it.
    std::ofstream(path) << R"({"serverURL": 5, "version": "2", "androidKey": "k", "interstitials": "no",
                              "admobExtraInterstitialIDs": ["a", 3], "admobAppID": "app"})";
    engine::LogCapture log;
    AdSettings s = AdSettings::Load(path);
    EXPECT_EQ(s.serverURL, "http://127.0.0.1:8787");
    EXPECT_EQ(s.version, "2");
    EXPECT_TRUE(s.interstitialsEnabled);
    // One wrong element drops the whole list: "a" is a text, but the 3 beside it leaves no IDs.
    EXPECT_TRUE(s.extraInterstitialIDs.empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "Ad settings: " + path + ": \"serverURL\" is not a text; the built-in value is used"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Ad settings: " + path +
                                                            ": \"interstitials\" is not true or false; the built-in "
                                                            "value is used"));

    // The environment's key and secret win over the file's; an empty one does not.
    const std::map<std::string, const char*> env = {{"HAMFALL_MEDIATION_KEY", "real-key"},
                                                    {"HAMFALL_MEDIATION_SECRET", ""}};
    // The lookup is passed in, so the test supplies its own variables without touching the process
    // environment; nullptr stands for a name that isn't set.
    s.ApplyEnvironment([&](const char* name) {
        const auto it = env.find(name);
        return it == env.end() ? nullptr : it->second;
    });
    EXPECT_EQ(s.androidKey, "real-key");
    EXPECT_EQ(s.androidSecret, "");
    // The second argument turns ads off and the third turns interstitials off; here only the third
    // is set.
    s.ApplyCommandLine("http://127.0.0.1:9999", false, true);
    EXPECT_EQ(s.serverURL, "http://127.0.0.1:9999");
    EXPECT_TRUE(s.adsEnabled);
    EXPECT_FALSE(s.interstitialsEnabled);
    // An empty address keeps the one already set. The false third argument doesn't turn
    // interstitials back on, as the manager's value shows further down.
    s.ApplyCommandLine("", true, false);
    EXPECT_EQ(s.serverURL, "http://127.0.0.1:9999");
    EXPECT_FALSE(s.adsEnabled);

    // Each layer leaves its mark on the manager: the address comes from the command line, the key
    // from the environment and the app ID from the file.
    AdManager* m = AdManager::Create([&](AdManager& m) { s.ApplyTo(m); });
    EXPECT_EQ(m->serverURL, "http://127.0.0.1:9999");
    EXPECT_EQ(m->androidKey, "real-key");
    EXPECT_EQ(m->admob.android.appID, "app");
    EXPECT_FALSE(AdManager::AdsEnabled());
    EXPECT_FALSE(m->interstitialsEnabled);
    // Removing the folder also sets up the next step, where the same path no longer leads to a
    // file.
    std::filesystem::remove_all(dir);

    // A file that is not there: the built-in settings, said once.
    log.Clear();
    EXPECT_EQ(AdSettings::Load(path).serverURL, "http://127.0.0.1:8787");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "Ad settings: cannot read " + path + "; ads use the built-in settings"));
}

}  // namespace
}  // namespace hamfall
