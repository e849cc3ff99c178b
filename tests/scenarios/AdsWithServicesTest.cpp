// The ads played through the real game against the real services emulator on loopback. Its
// answers come in wall-clock time while the game runs on the virtual clock, so every step waits
// for an event (an object showing up), never for a frame number.

#include "game/PrefKeys.h"

#include "support/PlayedLaunch.h"
#include "support/ServicesEmulator.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace hamfall::testing {
namespace {

using nlohmann::json;

// A reward the game's built-in default (2500) is not, so a payment proves the remote value.
constexpr int kVideoReward = 777;
// The emulator's smart banner unit; the strip on screen is named after it.
constexpr const char* kBanner = "Banner ca-app-pub-0000000000000000/3333333333";

class AdsWithServicesTest : public PlayedLaunch {
protected:
    /// The emulator on a free port, serving its own data files with this interval between
    /// interstitials and kVideoReward coins a video, with `switches` on its command line.
    std::unique_ptr<ServicesEmulator> StartServices(int interstitialTimer, std::vector<std::string> switches = {},
                                                    int port = 0) {
        const std::filesystem::path data = dir / "services";
        std::filesystem::create_directories(data);
        const std::filesystem::path source = std::filesystem::path(HAMFALL_SOURCE_DIR) / "tools/hamfall-services/data";
        json mediation = Read(source / "mediation.json"), tuning = Read(source / "remote_config.json");
        EXPECT_TRUE(mediation.is_object() && tuning.is_object()) << "the emulator's data files in " << source;
        mediation["interstitial_timer"] = interstitialTimer;
        tuning["Video_reward"] = kVideoReward;
        std::ofstream(data / "mediation.json") << mediation.dump(2);
        std::ofstream(data / "remote_config.json") << tuning.dump(2);
        std::vector<std::string> args{"--port", std::to_string(port), "--data", data.string()};
        args.insert(args.end(), switches.begin(), switches.end());
        auto services = std::make_unique<ServicesEmulator>(args);
        EXPECT_TRUE(services->Listening()) << services->FirstLine();
        return services;
    }
    static std::string Reach(const ServicesEmulator& services) {
        return "--services http://127.0.0.1:" + std::to_string(services.Port()) + " ";
    }
    /// A dump the script wrote, failing the test when it is missing.
    json Written(const std::string& name) const {
        json dump = Read(File(name));
        EXPECT_TRUE(dump.is_object()) << name << " was never written";
        return dump.is_object() ? dump : json::object();
    }
    static json Ads(const json& dump) { return dump.value("singletons", json::object()).value("AdManager", json()); }
    static int Coins(const json& dump) {
        return dump.value("singletons", json::object()).value("GameManager", json::object()).value("amountOfCoins", -1);
    }
    static int Day(const json& dump) {
        return dump.value("singletons", json::object()).value("GameManager", json::object()).value("dayCount", -1);
    }
    /// The text of the first active label that starts with `prefix`, or "".
    static std::string LabelStarting(const json& dump, const std::string& prefix) {
        if (dump.contains("objects"))
            for (const json& o : dump["objects"])
                if (o["active"].get<bool>() && o["components"].contains("TextLabel")) {
                    const std::string text = o["components"]["TextLabel"].value("text", "");
                    if (text.rfind(prefix, 0) == 0) return text;
                }
        return "";
    }
};

// The menu once the configuration has come: the banner strip on screen at a wide and a narrow
// size, and the first interstitial interval by the install rule (300 s on a new install, 180 s
// on an install that had a configuration before), counted from the moment it came. A late answer
// is waited for while the menu runs on.
TEST_F(AdsWithServicesTest, TheMenuShowsTheBannerAndStartsTheFirstIntervalByTheInstallRule) {
    struct Case {
        int width, height;
        bool installedBefore;
        double firstInterval;
        int answerDelayMs;
    };
    for (const Case c :
         {Case{1280, 720, false, 300, 0}, Case{800, 480, true, 180, 0}, Case{800, 480, true, 180, 1500}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        std::filesystem::remove_all(dir / "data");
        std::vector<std::pair<std::string, int>> keys;
        if (c.installedBefore) keys.emplace_back(PrefKeys::adManagerFirstInstall, 1);
        PrepareSeasoned(keys);
        std::vector<std::string> switches;
        if (c.answerDelayMs > 0) switches = {"--mediation-delay-ms", std::to_string(c.answerDelayMs)};
        const auto services = StartServices(120, switches);
        const Launch menu =
            Run("menu", Script(std::string(R"({"when": ")") + kBanner + R"(", "after": 0.2, "dump": "@menu.json"}
{"after": 0.1, "quit": true}
)"),
                Reach(*services) + "--size " + std::to_string(c.width) + "x" + std::to_string(c.height));
        EXPECT_EQ(menu.exitCode, 0);
        const json dump = Written("menu.json");
        EXPECT_EQ(dump.value("scene", ""), "_menu");
        const json* strip = Object(dump, kBanner);
        ASSERT_NE(strip, nullptr) << "no banner in the menu";
        EXPECT_TRUE((*strip)["active"].get<bool>());
        // The world is 2048 units wide and as high as the screen's shape makes it.
        const json& size = (*strip)["components"]["SlicedSprite"]["dimensions"];
        const double x = (*strip)["position"][0], y = (*strip)["position"][1];
        const double w = size[0], h = size[1], top = 2048.0 * c.height / c.width;
        EXPECT_GT(w, 0);
        EXPECT_GT(h, 0);
        EXPECT_GE(x - w / 2, -0.5);
        EXPECT_LE(x + w / 2, 2048.5);
        EXPECT_GE(y - h / 2, -0.5);
        EXPECT_LE(y + h / 2, top + 0.5) << "the strip reaches over the top of the screen";

        const json ads = Ads(dump);
        EXPECT_TRUE(ads.value("adsReady", false));
        const double left = ads.value("interstitialTimeLeft", 0.0), now = dump["unscaledTime"];
        EXPECT_LE(left, c.firstInterval + 1e-3);
        EXPECT_GT(left, c.firstInterval - now);
        // A wait for the answer that held the frames back would leave the menu's clock where the
        // request went out, a few frames in; sixty frames in 1.5 s of waiting is slow even here.
        if (c.answerDelayMs > 0) {
            EXPECT_GT(now, 1.0) << "the menu stood still waiting for the answer";
        }
        EXPECT_EQ(Stored(PrefKeys::adManagerFirstInstall), 1);
    }
}

// A won day's Next shows the interstitial once the first interval is over; under it the day's
// clock and the sound stand still; closing it leads on to the next day; and the next comes only
// after the configured interval, so a day shorter than that goes on without one.
TEST_F(AdsWithServicesTest, NextShowsAnInterstitialOnceItsIntervalAllowsAndTheGameStandsStillUnderIt) {
    constexpr int kInterval = 100;
    PrepareSeasoned({{PrefKeys::adManagerFirstInstall, 1}});
    const auto services = StartServices(kInterval);
    const Launch run = Run("days", Script(R"({"when": "HouseAd", "after": 0.5, "dump": "@card.json"}
{"after": 1.5, "dump": "@card-later.json"}
{"after": 6, "dump": "@closed.json"}
{"when": "HouseAd", "after": 0.5, "dump": "@second.json"}
{"after": 0.1, "quit": true}
)"),
                           Reach(*services) + "--autoplay --dt 0.05 --frames 30000");
    EXPECT_EQ(run.exitCode, 0);
    const json card = Written("card.json"), later = Written("card-later.json");
    const json closed = Written("closed.json"), second = Written("second.json");
    ASSERT_TRUE(card.contains("singletons"));

    // The first comes after the 180 s of an install that had a configuration before.
    EXPECT_GE(card["unscaledTime"].get<double>(), 180);
    EXPECT_TRUE(Ads(card).value("isShowingAd", false));
    EXPECT_EQ(Panels(card)["windowStack"], json::array({"NextDayPanel"})) << "shown from the day's summary";
    EXPECT_EQ(LabelStarting(card, "HOUSE AD"), "HOUSE AD");
    // The summary has stilled the day's time already; the sound is the ad's to pause.
    for (const json* d : {&card, &later}) {
        EXPECT_EQ((*d)["timeScale"], 0.0);
        EXPECT_TRUE((*d).value("audioPaused", false)) << "the sound plays on under the ad";
    }
    EXPECT_GT(later["unscaledTime"].get<double>(), card["unscaledTime"].get<double>() + 1);
    EXPECT_EQ(later["time"], card["time"]) << "the day's clock ran under the ad";
    EXPECT_EQ(Day(later), Day(card));

    EXPECT_FALSE(Shows(closed, "HouseAd"));
    EXPECT_FALSE(Ads(closed).value("isShowingAd", true));
    EXPECT_FALSE(closed.value("audioPaused", true)) << "the sound stayed off after the ad";
    EXPECT_EQ(Day(closed), Day(card) + 1) << "closing the ad leads on to the next day";
    EXPECT_EQ(closed["scene"], "_ingame");

    ASSERT_TRUE(second.contains("singletons")) << "no second interstitial";
    EXPECT_GE(second["unscaledTime"].get<double>() - card["unscaledTime"].get<double>(), kInterval);
    EXPECT_GE(Day(second), Day(card) + 2) << "a day ended within the interval and went on without an ad";
    const std::string log = LogText();
    EXPECT_GE(Occurrences(log, "Finish panel next"), 1u);
    EXPECT_EQ(Occurrences(log, "Showing interstitial..."), 2u);
}

// The shop's free-coins button shows once a video has loaded and names the remote reward; a
// video watched to its end pays that reward once, a skipped one nothing, and the coins are saved.
TEST_F(AdsWithServicesTest, TheFreeCoinsVideoPaysTheRemoteRewardOnceAndNothingWhenSkipped) {
    PrepareSeasoned({{PrefKeys::lastDay.name, 1}, {PrefKeys::adManagerFirstInstall, 1}});
    const auto services = StartServices(20);
    const Launch run = Run("video", Script(R"({"when": "ButtonPlay", "after": 2, "tap": "ButtonPlay"}
{"when": "MenuButtonContinue", "after": 1, "tap": "MenuButtonContinue"}
{"when": "ButtonFreeCoins", "after": 0.5, "dump": "@offer.json"}
{"after": 0, "tap": "ButtonFreeCoins"}
{"when": "HouseAd", "after": 1, "dump": "@counting.json"}
{"after": 0, "key": "escape"}
{"after": 0.3, "tap": "ButtonBack"}
{"after": 0.3, "tap": "ButtonPause"}
{"after": 0.3, "dump": "@behind.json"}
{"after": 9, "dump": "@paid.json"}
{"after": 0, "focus": false}
{"after": 0.5, "focus": true}
{"after": 0.5, "dump": "@refocused.json"}
{"after": 0, "tap": "Close"}
{"when": "ButtonFreeCoins", "after": 0.5, "dump": "@again.json"}
{"after": 0, "tap": "ButtonFreeCoins"}
{"when": "HouseAd", "after": 2, "tap": "Skip"}
{"after": 1, "dump": "@skipped.json"}
{"after": 0.1, "quit": true}
)"),
                           Reach(*services));
    EXPECT_EQ(run.exitCode, 0);
    const json offer = Written("offer.json"), counting = Written("counting.json"), paid = Written("paid.json");
    const json again = Written("again.json"), skipped = Written("skipped.json");
    ASSERT_TRUE(offer.contains("singletons")) << "the free-coins button never showed";
    const int before = Coins(offer);
    EXPECT_EQ(LabelStarting(offer, std::to_string(kVideoReward)), std::to_string(kVideoReward) + " COINS");

    EXPECT_TRUE(Shows(counting, "HouseAd"));
    EXPECT_EQ(LabelStarting(counting, "+" + std::to_string(kVideoReward)), "+" + std::to_string(kVideoReward))
        << "the card says what it pays";
    EXPECT_NE(LabelStarting(counting, "REWARD IN "), "") << "no countdown on the card";
    EXPECT_EQ(Coins(counting), before);
    EXPECT_TRUE(counting.value("audioPaused", false));

    // The card takes the back key and the touches meant for the shop behind it.
    const json behind = Written("behind.json");
    EXPECT_TRUE(Shows(behind, "HouseAd"));
    EXPECT_NE(LabelStarting(behind, "REWARD IN "), "") << "the video ended early";
    EXPECT_EQ(Panels(behind)["windowStack"], json::array({"ArrowShopPanel"}));

    EXPECT_EQ(LabelStarting(paid, "REWARD"), "REWARD EARNED!");
    EXPECT_EQ(Coins(paid), before + kVideoReward);
    // The earned card is still an ad on screen: coming back to the game under it starts nothing.
    const json refocused = Written("refocused.json");
    EXPECT_TRUE(Shows(refocused, "HouseAd"));
    EXPECT_TRUE(refocused.value("audioPaused", false)) << "the sound came back under the card";
    EXPECT_EQ(refocused["timeScale"], 0.0);

    EXPECT_EQ(Coins(again), before + kVideoReward) << "one video, one payment";
    EXPECT_FALSE(Shows(again, "HouseAd"));
    // Closed, the card gives back the sound it stilled and leaves the shop's own stillness.
    EXPECT_EQ(again["timeScale"], offer["timeScale"]);
    EXPECT_EQ(again.value("audioPaused", true), offer.value("audioPaused", false));

    EXPECT_FALSE(Shows(skipped, "HouseAd")) << "skip closes the card";
    EXPECT_EQ(Coins(skipped), before + kVideoReward) << "a skipped video pays";
    EXPECT_EQ(Stored(PrefKeys::amountOfCoins.name), before + kVideoReward);
}

// The pause menu's way back to the menu, once answered yes, shows the interstitial first over the
// paused day, and the menu it leads to runs with its time and sound.
TEST_F(AdsWithServicesTest, ThePauseMenusWayToTheMenuShowsTheInterstitialFirst) {
    PrepareSeasoned({{PrefKeys::lastDay.name, 1}, {PrefKeys::adManagerFirstInstall, 1}});
    const auto services = StartServices(20);
    // The shop of the day's start offers its video once the configuration has come, and the SDK's
    // host object comes with it: the 180 s count from there.
    const Launch run = Run("leave", Script(R"({"when": "ButtonPlay", "after": 2, "tap": "ButtonPlay"}
{"when": "MenuButtonContinue", "after": 1, "tap": "MenuButtonContinue"}
{"when": "ButtonFreeCoins", "after": 1, "tap": "ButtonBack"}
{"after": 2, "tap": "ButtonPause"}
{"when": "MobileAdsSdk", "after": 185, "tap": "ButtonMenu"}
{"after": 1, "tap": "ConfirmYes"}
{"when": "HouseAd", "after": 1, "dump": "@card.json"}
{"after": 3, "tap": "Close"}
{"when": "ButtonPlay", "after": 1, "dump": "@menu.json"}
{"after": 1, "dump": "@menu-later.json"}
{"after": 0.1, "quit": true}
)"),
                           Reach(*services) + "--dt 0.05 --frames 20000");
    EXPECT_EQ(run.exitCode, 0);
    const json card = Written("card.json"), menu = Written("menu.json"), later = Written("menu-later.json");
    ASSERT_TRUE(card.contains("singletons")) << "no interstitial on the way to the menu";
    EXPECT_EQ(card["scene"], "_ingame");
    EXPECT_EQ(Panels(card)["windowStack"], json::array({"PausePanel"}));
    EXPECT_TRUE(card.value("audioPaused", false));
    EXPECT_EQ(menu["scene"], "_menu");
    EXPECT_FALSE(Shows(menu, "HouseAd"));
    EXPECT_EQ(menu["timeScale"], 1.0);
    EXPECT_FALSE(menu.value("audioPaused", true));
    EXPECT_GT(later["time"].get<double>(), menu["time"].get<double>() + 0.5);
}

// The game started before its services, straight in the menu so that no later scene load asks
// again: the fetch gets no answer, waits for a connection, and asks again once the service is
// up, so the banner and the ads come all the same.
TEST_F(AdsWithServicesTest, ServicesThatComeUpAfterTheGameStartedStillBringTheAds) {
    PrepareSeasoned({});
    int port = 0;
    {
        // A port that was free a moment ago and has nothing listening now.
        const auto gone = StartServices(120);
        port = gone->Port();
        ASSERT_EQ(gone->Stop(), 0);
    }
    const std::string script = File("late.jsonl");
    std::ofstream(script) << Script(std::string(R"({"when": ")") + kBanner + R"(", "after": 0.2, "dump": "@menu.json"}
{"after": 0.1, "quit": true}
)");
    const std::string cmd = ChildEnvironment(dir) + HAMFALL_BINARY + " --headless --scene _menu --data-dir " +
                            (dir / "data").string() + " --input " + script +
                            " --services http://127.0.0.1:" + std::to_string(port) + " --dt 0.05 --frames 100000 2>&1";
    // The game's log comes line by line on its error output: the service starts on the line
    // that says the game waits for it.
    FILE* game = ::popen(cmd.c_str(), "r");
    ASSERT_NE(game, nullptr);
    std::unique_ptr<ServicesEmulator> services;
    char line[4096];
    while (std::fgets(line, sizeof line, game))
        if (!services && std::string(line).find("Waiting for connection...") != std::string::npos)
            services = StartServices(120, {}, port);
    const int status = ::pclose(game);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_NE(services, nullptr) << "the game never waited for a connection";
    const json menu = Written("menu.json");
    ASSERT_TRUE(menu.contains("singletons")) << "no banner once the service was up";
    EXPECT_EQ(menu["scene"], "_menu");
    EXPECT_TRUE(Ads(menu).value("adsReady", false));
    EXPECT_NE(LogText().find("Connection restored..."), std::string::npos);
}

// Without usable services the game plays on with no ad at all and says why in its log: no
// emulator (the closed port of every test), an error status and bodies that are no record.
TEST_F(AdsWithServicesTest, WithoutUsableServicesTheDaysGoOnWithNoAdAndALogLine) {
    struct Case {
        const char* name;
        std::vector<std::string> switches;  // empty: no emulator at all
        const char* logLine;
        // No connection: the one fetch waits for it, asking nothing more. Answers that are no
        // configuration are asked for again at each scene load.
        bool once;
    };
    const std::vector<Case> cases{
        {"no emulator", {}, "HTTP GET http://127.0.0.1:9/api/mediation/1/***/*** failed", true},
        {"status 500", {"--mediation-status", "500"}, "Mediation info recieved: 500", false},
        {"half a body", {"--broken-body", "mediation=truncated"}, "Could not convert mediation data!", false},
        {"an html page", {"--broken-body", "mediation=not-json"}, "Could not convert mediation data!", false},
    };
    constexpr int kFrames = 3000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir / "data");
        PrepareSeasoned({{PrefKeys::lastDay.name, 1}, {PrefKeys::adManagerFirstInstall, 1}});
        std::unique_ptr<ServicesEmulator> services;
        if (!c.switches.empty()) services = StartServices(1, c.switches);
        const Launch run = Run(
            "plain", Script(R"js({"when": "ArrowShopPanel(Clone)", "after": 0, "dump": "@shop.json"}
)js"),
            (services ? Reach(*services) : std::string()) + "--autoplay --dt 0.05 --frames " + std::to_string(kFrames));
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.dump.value("frame", 0), kFrames) << "the run did not play all its frames";
        EXPECT_GE(Day(run.dump), 2) << "the days stopped";
        EXPECT_FALSE(Ads(run.dump).value("adsReady", true));
        const json shop = Written("shop.json");
        EXPECT_TRUE(shop.contains("objects")) << "the shop never opened";
        EXPECT_FALSE(Shows(shop, "ButtonFreeCoins")) << "a free-coins offer with no video";
        const std::string log = LogText();
        EXPECT_NE(log.find(c.logLine), std::string::npos);
        if (c.once) {
            EXPECT_EQ(Occurrences(log, c.logLine), 1u) << "asked again and again with no connection";
        }
        EXPECT_EQ(log.find("Showing interstitial"), std::string::npos);
        EXPECT_EQ(log.find("Showing Rewarded"), std::string::npos);
    }
}

}  // namespace
}  // namespace hamfall::testing
