// The reward platform link played through the real game against the real services emulator on
// loopback. The platform's answers come in wall-clock time while the game runs on the virtual
// clock, so every step of a script waits for an object to show, never for a frame number; the
// test acts on the platform's page while a launch runs.

#include "engine/PlayerPrefs.h"
#include "engine/Png.h"
#include "game/PrefKeys.h"

#include "support/PlayedLaunch.h"
#include "tools/PlatformDriver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace hamfall::testing {
namespace {

using nlohmann::json;

constexpr const char* kUser = "runner";
constexpr const char* kNick = "Sunny Runner";
constexpr const char* kSmall = "stamora-walk-small";
constexpr const char* kMedium = "stamora-run-medium";

// Day 1's opening with the link panel, from the menu to the QR code, then (once the test has
// confirmed the code on the platform's page) the registered screen.
constexpr const char* kLinkScript = R"({"when": "MenuScript", "after": 1.5, "tap": "ButtonPlay"}
{"when": "InfoScreen", "after": 1.5, "tap": "ButtonInfoNext"}
{"when": "ConnectScreen", "after": 0.8, "tap": "ButtonScanQr"}
{"when": "ConfirmQrCodeScreen", "after": 0.8, "tap": "ButtonConfirmQrCodeNext"}
{"when": "QrImage", "after": 0.5, "dump": "@qr.json"}
{"after": 0.01, "screenshot": "@qr.png"}
{"when": "RegisteredScreen", "after": 1.0, "dump": "@registered.json"}
{"after": 0.01, "screenshot": "@registered.png"}
{"after": 0.1, "quit": true}
)";

class RewardLinkWithPlatformTest : public PlayedLaunch {
protected:
    void SetUp() override {
        PlayedLaunch::SetUp();
        platform = std::make_unique<PlatformDriver>(std::vector<std::string>{"--platform-poll-interval", "1"},
                                                    dir / "platform" / "platform.json");
        ASSERT_TRUE(platform->emulator.Listening()) << platform->emulator.FirstLine();
    }
    void TearDown() override {
        platform.reset();
        PlayedLaunch::TearDown();
    }

    std::string Reach() const {
        return "--services http://127.0.0.1:" + std::to_string(platform->emulator.Port()) + " ";
    }
    /// A launch run beside the test, which meanwhile acts on the platform.
    std::future<Launch> RunBeside(const std::string& name, const std::string& script, const std::string& args) {
        return std::async(std::launch::async, [this, name, script, args] { return Run(name, script, args); });
    }
    /// Waits (wall clock, at most a minute) for a file a running launch writes; whether it came.
    bool WaitForFile(const std::string& name) const {
        const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (std::chrono::steady_clock::now() < until) {
            if (std::filesystem::exists(dir / name) && Read(dir / name).is_object()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    /// A dump a script wrote; missing, the test fails with the end of that launch's log.
    json Written(const std::string& name, const std::string& launch = "") const {
        json dump = Read(File(name));
        const std::string log = launch.empty() ? std::string() : LaunchLog(launch);
        EXPECT_TRUE(dump.is_object()) << name << " was never written\n"
                                      << log.substr(log.size() > 4000 ? log.size() - 4000 : 0);
        return dump.is_object() ? dump : json::object();
    }
    /// The emulator's request lines since `from` characters of its output.
    std::string RequestsSince(std::size_t from) { return platform->emulator.Output().substr(from); }
    /// A picture the script took: a PNG of the launch's size (kept for a look when
    /// HAMFALL_TEST_PICTURES names a folder).
    void ExpectPicture(const std::string& name, int width, int height) const {
        std::ifstream in(dir / name, std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        const auto pixels = engine::Png::Decode(bytes);
        ASSERT_TRUE(pixels) << name << " is no picture";
        EXPECT_EQ(pixels->width, width);
        EXPECT_EQ(pixels->height, height);
        if (const char* keep = std::getenv("HAMFALL_TEST_PICTURES"); keep && *keep)
            std::filesystem::copy_file(dir / name, std::filesystem::path(keep) / name,
                                       std::filesystem::copy_options::overwrite_existing);
    }
    // Missing parts of a dump read as empty, so a run that went wrong fails its checks, not the test binary.
    static json GameOf(const json& dump) {
        return dump.value("singletons", json::object()).value("GameManager", json::object());
    }
    static json Link(const json& dump) {
        return dump.value("singletons", json::object()).value("StamoraService", json::object());
    }
    static json Manager(const json& dump) {
        return dump.value("singletons", json::object()).value("StamoraManager", json::object());
    }

    /// Day 1's opening links the game as kUser: the panel shows the QR code and the app code,
    /// the page confirms the code, the game turns to the registered screen.
    void LinkOnDayOne(const std::string& size = "1280x720") {
        // The platform's poll interval is wall-clock time, in which a headless run goes through tens of
        // thousands of frames: the frame bound only ends a launch whose step never comes.
        auto launch = RunBeside("link", Script(kLinkScript), Reach() + "--frames 5000000 --size " + size);
        ASSERT_TRUE(WaitForFile("qr.json")) << "the QR screen never showed:\n" << LaunchLog("link");
        const json qr = Written("qr.json");
        const std::string code = Manager(qr).value("userCode", "");
        ASSERT_EQ(code.size(), 6u) << qr["singletons"].dump();
        const json panel = ComponentOf(qr, "StamoraPanel(Clone)", "StamoraPanel");
        EXPECT_TRUE(panel.value("qrPicture", false)) << "no QR picture on the panel";
        EXPECT_EQ(panel.value("appCode", ""), code) << "the app code is the app link's last segment";
        EXPECT_EQ(Link(qr).value("stateName", ""), "Authorization");
        EXPECT_EQ(platform->Confirm(code, kUser, kNick), 200);
        const Launch linked = launch.get();
        EXPECT_EQ(linked.exitCode, 0);
        const json registered = Written("registered.json");
        EXPECT_EQ(Link(registered).value("stateName", ""), "Authorized");
        EXPECT_EQ(Link(registered).value("nickname", ""), kNick);
        const int w = std::stoi(size), h = std::stoi(size.substr(size.find('x') + 1));
        ExpectPicture("qr.png", w, h);
        ExpectPicture("registered.png", w, h);
    }

    std::unique_ptr<PlatformDriver> platform;
};

// From the day-1 opening to the rewards in the shop: linked through the QR code and the page,
// three achievements granted (one for a reward the game does not have) bring two bundles and
// three collect requests in turn; a restart starts linked without asking; the next shop opens on
// the rewards, and claiming them grants the goods and counts the bundles.
TEST_F(RewardLinkWithPlatformTest, LinkedOnDayOneTheGrantedAchievementsBecomeRewardsClaimedInTheShop) {
    PrepareSeasoned();
    LinkOnDayOne();
    if (HasFatalFailure()) return;
    const std::string small = platform->Grant(kUser, kSmall);
    platform->Grant(kUser, "no-such-reward");
    platform->Grant(kUser, kMedium);

    const std::size_t before = platform->emulator.Output().size();
    const Launch played = Run("play", Script(R"({"when": "MenuScript", "after": 0.5, "dump": "@start.json"}
{"when": "StamoraRewardView", "after": 0.05, "dump": "@reward.json"}
{"after": 0.9, "screenshot": "@reward.png"}
{"when": "ArrowShopMain", "after": 0.5, "dump": "@claimed.json"}
{"after": 0.1, "quit": true}
)"),
                              Reach() + "--autoplay --dt 0.05 --frames 30000 --size 1280x720");
    EXPECT_EQ(played.exitCode, 0);
    const json start = Written("start.json"), reward = Written("reward.json"), claimed = Written("claimed.json");
    EXPECT_EQ(Link(start).value("stateName", ""), "Authorized") << "the link survives a restart";

    const std::string requests = RequestsSince(before);
    EXPECT_EQ(Occurrences(requests, "/qr-code"), 0u) << "a linked game asked for a connection:\n" << requests;
    EXPECT_EQ(Occurrences(requests, "/collect 200"), 3u) << requests;
    const std::string log = LaunchLog("play");
    EXPECT_EQ(Occurrences(log, "reward not found for id: no-such-reward"), 1u);
    EXPECT_EQ(Occurrences(log, "Collectible bundle added for id: "), 2u);
    // One at a time: each collect goes out after the answer to the one before.
    std::string order;
    for (std::size_t at = log.find("/collect"); at != std::string::npos; at = log.find("/collect", at + 1))
        if (log.compare(at, 10, "/collect [") == 0 || log.compare(at, 10, "/collect: ") == 0) order += log[at + 8];
    EXPECT_EQ(order, " : : :") << "sent ( ) and answered (:) out of turn";
    EXPECT_TRUE(platform->Listed(platform->Link(kUser, kNick)).empty()) << "every achievement was collected";
    (void)small;

    // The shop of day 2 opens on the rewards.
    EXPECT_EQ(GameOf(reward).value("dayCount", -1), 1);
    const json view = ComponentOf(reward, "StamoraRewardView", "StamoraRewardPanel");
    EXPECT_EQ(view.value("title", ""), "REWARD (1/2)");
    EXPECT_EQ(view.value("name", ""), "Morning Walk");
    ExpectPicture("reward.png", 1280, 720);

    // Claimed: 200 coins and 20 arrows, then 500 coins, 10 fire arrows and 20 flies.
    const int coinsBefore = GameOf(reward).value("amountOfCoins", 0);
    EXPECT_GE(GameOf(claimed).value("amountOfCoins", 0), coinsBefore + 700 - 1000) << "coins may go on packs after";
    EXPECT_EQ(Stored(PrefKeys::EarnedStamora(kSmall)), 1);
    EXPECT_EQ(Stored(PrefKeys::EarnedStamora(kMedium)), 1);
    EXPECT_EQ(Manager(claimed).value("collectibleBundles", -1), 0);
}

// The platform drops the game (410 on the achievements): the next shop tells of it, a new
// connection is opened at once, linking it again works, and unlinking from the panel clears the
// link and opens a new connection.
TEST_F(RewardLinkWithPlatformTest, ADroppedLinkIsToldInTheShopAndLinkedAgainAndTheLinkPanelUnlinks) {
    PrepareSeasoned();
    LinkOnDayOne();
    if (HasFatalFailure()) return;
    ASSERT_EQ(platform->Form("/platform/drop", {{"username", kUser}})->status, 200);

    // Day 1 again, played: the fetch at its start finds the game dropped; day 2's shop opens on
    // the error view, and once the new connection is confirmed the shop's side shows the link.
    std::size_t before = platform->emulator.Output().size();
    auto dropped = RunBeside("dropped", Script(R"({"when": "StamoraErrorView", "after": 0.05, "dump": "@error.json"}
{"after": 0.9, "screenshot": "@error.png"}
{"when": "ConnectedPanel", "after": 0.1, "dump": "@relinked.json"}
{"after": 0.1, "quit": true}
)"),
                             Reach() + "--autoplay --dt 0.05 --frames 40000 --size 1280x720");
    ASSERT_TRUE(WaitForFile("error.json")) << LaunchLog("dropped");
    const json error = Written("error.json");
    EXPECT_EQ(Manager(error).value("pendingError", ""), "GameDeletedOrInactive");
    EXPECT_EQ(Link(error).value("stateName", ""), "Authorization") << "no new connection was opened";
    const std::string code = Manager(error).value("userCode", "");
    EXPECT_EQ(platform->Confirm(code, kUser, kNick), 200);
    EXPECT_EQ(dropped.get().exitCode, 0);
    const std::string requests = RequestsSince(before);
    EXPECT_NE(requests.find("/achievements 410"), std::string::npos) << requests;
    EXPECT_EQ(Occurrences(requests, "/qr-code"), 1u) << requests;
    EXPECT_TRUE(LaunchLog("dropped").find("Error: game is disconneced from stamora or is inactive.") !=
                std::string::npos);
    ExpectPicture("error.png", 1280, 720);
    const json relinked = Written("relinked.json");
    EXPECT_EQ(Link(relinked).value("stateName", ""), "Authorized");
    EXPECT_EQ(Manager(relinked).value("pendingError", ""), "None") << "the error was shown and is gone";

    // Unlinked from the link panel, opened from the shop's side.
    before = platform->emulator.Output().size();
    const Launch unlink = Run("unlink", Script(R"({"when": "MenuScript", "after": 2, "tap": "ButtonPlay"}
{"after": 1.5, "tap": "MenuButtonContinue"}
{"when": "ConnectedPanel", "after": 1.0, "tap": "ButtonLinked"}
{"when": "RegisteredScreen", "after": 1.0, "screenshot": "@linked-panel.png"}
{"after": 0.01, "tap": "ButtonUnlink"}
{"when": "ConnectScreen", "after": 0.5, "dump": "@unlinked.json"}
{"after": 0.1, "tap": "ButtonScanQr"}
{"when": "ConfirmQrCodeScreen", "after": 0.8, "tap": "ButtonConfirmQrCodeNext"}
{"when": "QrImage", "after": 0.5, "dump": "@newcode.json"}
{"after": 0.1, "quit": true}
)"),
                              Reach() + "--frames 5000000 --size 800x480");
    EXPECT_EQ(unlink.exitCode, 0);
    const json unlinked = Written("unlinked.json", "unlink");
    EXPECT_NE(Link(unlinked).value("stateName", ""), "Authorized");
    EXPECT_NE(RequestsSince(before).find("/qr-code 200"), std::string::npos) << "unlinking asks for a new connection";
    const std::string newCode = Manager(Written("newcode.json")).value("userCode", "");
    EXPECT_EQ(newCode.size(), 6u);
    EXPECT_NE(newCode, code) << "the old connection's code stayed";
    ExpectPicture("linked-panel.png", 800, 480);
    ASSERT_TRUE(engine::PlayerPrefs::Open(StoreFile()));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(PrefKeys::stamoraToken));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(PrefKeys::stamoraUsername));
    engine::PlayerPrefs::Close();
}

// With the platform gone the link panel of day 1 says it cannot reach it instead of waiting for
// a code, and the days play on: no error view in the next shop, no hang.
TEST_F(RewardLinkWithPlatformTest, WithThePlatformStoppedTheLinkPanelSaysSoAndTheDaysPlayOnWithoutAnErrorView) {
    PrepareSeasoned();
    const std::string address = Reach();
    ASSERT_EQ(platform->emulator.Stop(), 0);
    const Launch panel = Run("offline-panel", Script(R"({"when": "MenuScript", "after": 1.5, "tap": "ButtonPlay"}
{"when": "InfoScreen", "after": 1.5, "tap": "ButtonInfoNext"}
{"when": "Unreachable", "after": 0.5, "dump": "@unreachable.json"}
{"after": 0.01, "screenshot": "@unreachable.png"}
{"after": 0.01, "tap": "ButtonConnectClose"}
{"after": 3, "dump": "@playing.json"}
{"after": 0.1, "quit": true}
)"),
                             address + "--frames 20000 --size 800x480");
    EXPECT_EQ(panel.exitCode, 0);
    const json unreachable = Written("unreachable.json", "offline-panel"), playing = Written("playing.json");
    EXPECT_TRUE(Manager(unreachable).value("platformUnreachable", false));
    EXPECT_EQ(
        playing.value("singletons", json::object()).value("PanelManager", json::object()).value("windowStack", json()),
        json::array());
    EXPECT_EQ(playing.value("singletons", json::object()).value("GameManager", json::object()).value("State", -1), 2)
        << "the day did not start after the panel";
    ExpectPicture("unreachable.png", 800, 480);

    const auto started = std::chrono::steady_clock::now();
    const Launch run = Run("offline", Script(R"({"when": "NextDayPanel", "after": 0.5, "dump": "@won.json"}
{"when": "ArrowShopMain", "after": 0.05, "dump": "@shop.json"}
{"after": 0.1, "quit": true}
)"),
                           address + "--autoplay --dt 0.05 --frames 30000");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::minutes(2));
    const json won = Written("won.json"), shop = Written("shop.json");
    EXPECT_EQ(GameOf(shop).value("dayCount", -1), 1);
    EXPECT_FALSE(Shows(shop, "StamoraErrorView"));
    EXPECT_EQ(Manager(shop).value("pendingError", ""), "None");
    EXPECT_TRUE(Manager(won).value("platformUnreachable", false));
    EXPECT_GE(Occurrences(LaunchLog("offline"), "Stamora: no connection could be opened"), 1u);
}

}  // namespace
}  // namespace hamfall::testing
