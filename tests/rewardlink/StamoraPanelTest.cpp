/*
 * Opens the reward-link screens inside the menu's interface and checks what the player would see
 * as a link is made, refused, used and dropped. The fixture puts a loopback platform, a client and
 * a link manager under the panels, and tests drive them either through real HTTP answers (Settle)
 * or by calling the manager's handlers directly. Panel, manager and client keep state in statics
 * that outlive a test, so those are reset around each test, and again inside loops that replay a
 * launch. Link has to run before a panel is opened, because the opening screen depends on whether
 * the client is linked. Panel changes take game time, hence the Seconds calls between opening,
 * closing and checking.
 */
#include "engine/Clipboard.h"
#include "engine/GameObject.h"
#include "engine/GamePaths.h"
#include "engine/HttpClient.h"
#include "engine/Installed.h"
#include "engine/Log.h"
#include "engine/NumberFormat.h"
#include "engine/Picture.h"
#include "engine/PlayerPrefs.h"
#include "engine/Png.h"
#include "engine/SpriteCollection.h"
#include "engine/TextLabel.h"
#include "engine/World.h"
#include "game/GameManager.h"
#include "game/IRewardLink.h"
#include "game/PrefKeys.h"
#include "progress/ArrowShopPanel.h"
#include "rewardlink/RewardLinkService.h"
#include "rewardlink/StamoraBundle.h"
#include "rewardlink/StamoraErrorPanel.h"
#include "rewardlink/StamoraErrorPopup.h"
#include "rewardlink/StamoraHistoryAchievement.h"
#include "rewardlink/StamoraManager.h"
#include "rewardlink/StamoraPanel.h"
#include "rewardlink/StamoraRewardPanel.h"
#include "rewardlink/StamoraService.h"
#include "rewardlink/StamoraSidePanel.h"
#include "rewardlink/StamoraTemplates.h"
#include "rewardlink/StamoraTokenStore.h"

#include "support/MenuUiTest.h"
#include "support/StamoraPlatform.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace hamfall {
namespace {

using engine::GameObject;
using ErrorCode = StamoraService::ErrorCode;
using State = StamoraService::State;

// The values are indices into StamoraPanel::panels, so their order must match the order of the
// panel's screens. kScreens is no screen but the count, 7, which the first test compares with the
// size of that list.
enum Screen { kInfo, kConnect, kConfirmDirect, kConfirmQr, kQr, kRegistered, kHistory, kScreens };

// A small PNG of a solid colour, as the platform sends its QR code.
std::vector<std::uint8_t> PngBytes(int side) {
    // Four bytes a pixel: a side of 8 gives 8 * 8 * 4 = 256 bytes, with every channel, alpha
    // included, at 200.
    engine::RgbaPixels pixels{side, side, std::vector<std::uint8_t>(static_cast<std::size_t>(side * side * 4), 200)};
    const std::string path = (std::filesystem::temp_directory_path() / "hamfall-panel-test-qr.png").string();
    EXPECT_TRUE(engine::Png::Write(path, pixels));
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(path.c_str());
    return bytes;
}

// The link panels over the menu's interface with the game's own templates and content: a
// platform client talking to the platform on the loopback (linked when a token is saved first),
// the link manager, and a player on the third day, playing, with 1000 coins.
class StamoraPanelTest : public testing::MenuUiTest {
protected:
    // The base set-up comes first because gm, used further down, belongs to it. A day count of 2
    // is the third day, as days are counted from zero. The 30 in the first ammunition slot is the
    // base for the arrow count that the reward test expects in the shop.
    void SetUp() override {
        MenuUiTest::SetUp();
        engine::GamePaths::SetRoot(HAMFALL_SOURCE_DIR);
        engine::SpriteCollection::UnloadAll();
        engine::Installed<IRewardLink>::Install(&link);
        StamoraPanel::ResetStatics();
        StamoraManager::ResetStatics();
        StamoraService::ResetStatics();
        engine::Clipboard::Reset();
        gm->SetState(GameState::PLAYING);
        gm->EditProgress().SetDayCount(2);
        gm->EditProgress().SetCoins(1000);
        gm->EditProgress().SetAmmunition({30, -1, -1, -1, -1});
    }
    void TearDown() override {
        // The installed pointer refers to a member of this fixture, so it is taken back before the
        // fixture is destroyed.
        engine::Installed<IRewardLink>::Install(nullptr);
        MenuUiTest::TearDown();
        StamoraPanel::ResetStatics();
        StamoraManager::ResetStatics();
        StamoraService::ResetStatics();
    }

    // The client and the manager; linked as "Sunny" (sunny.r) when `linked`.
    void Link(bool linked) {
        // The token and the names are saved before the client is created, since a new client takes
        // its state from what is stored. Saved later, they would leave it NotAuthorized and the
        // assertion at the end would fail.
        if (linked) {
            StamoraTokenStore::Save("saved-token");
            engine::PlayerPrefs::SetString(PrefKeys::stamoraUsername, "sunny.r");
            engine::PlayerPrefs::SetString(PrefKeys::stamoraNickname, "Sunny");
        }
        {
            engine::World::BuildScope scope;
            // The address is set in the creation callback, so the client points at the loopback
            // before a frame can make it send anything.
            client = StamoraService::Create([this](StamoraService& s) { s.baseURL = platform.Base(); });
            manager = GameObject::Create("StamoraManager")->AddComponent<StamoraManager>();
        }
        Frame();
        // One comparison covers both cases: Authorized is expected exactly when `linked` is true.
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_EQ(client->CurrentState() == State::Authorized, linked);
    }
    // Every request answered by the platform, then a frame: what the client makes of them.
    static void Settle() {
        engine::HttpClient& http = engine::HttpClient::Default();
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // Polling stops when nothing is pending or after 20 seconds of real time, so a lost answer
        // fails the assertion below instead of hanging the run. Requests that the closing frame
        // sends are not waited for; those need another Settle.
        while (http.Pending() > 0 && std::chrono::steady_clock::now() < until) {
            http.WaitForOutcome(std::chrono::milliseconds(50));
            http.Poll();
        }
        ASSERT_EQ(http.Pending(), 0u) << "the platform did not answer in time";
        Frame();
    }
    // Opening takes game time, and 0.6 seconds lets it finish before the panel is looked up. The
    // check is an EXPECT because an ASSERT cannot be used in a function that returns a value.
    StamoraPanel* OpenPanel() {
        pm->ShowPanel("StamoraPanel");
        Seconds(0.6);
        StamoraPanel* panel = StamoraPanel::Open();
        EXPECT_NE(panel, nullptr);
        return panel;
    }
    ArrowShopPanel* OpenShop() {
        pm->ShowPanel("ArrowShopPanel");
        Seconds(0.6);
        ArrowShopPanel* shop = ArrowShopPanel::Open();
        EXPECT_NE(shop, nullptr);
        return shop;
    }
    // An empty handle counts as not shown, and so does an object that is active itself under an
    // inactive parent.
    static bool Shown(const engine::Handle<GameObject>& o) { return o && o->ActiveInHierarchy(); }
    // Gives an empty string when no window is open, so a comparison with a panel's name fails
    // cleanly instead of following a null pointer.
    static std::string TopPanel(const PanelManager& pm) {
        const auto* top = pm.GetTopmostWindow();
        return top ? top->panelId : std::string();
    }
    // Achievements whose rewards are the game's first `n` bundles.
    static std::vector<StamoraService::Achievement> Achievements(std::size_t n) {
        std::vector<StamoraService::Achievement> list;
        for (std::size_t i = 0; i < n; ++i)
            list.push_back({"uuid-" + std::to_string(i), StamoraBundle::All()[i].Id(), "2027-01-01T10:00:00Z"});
        return list;
    }

    testing::StamoraPlatform platform;
    RewardLinkService link;
    // Both are null until Link runs. They point at components of objects in the world, so a test
    // that destroys those objects has to call Link again before using them.
    StamoraService* client = nullptr;
    StamoraManager* manager = nullptr;
};

// Stepping stops at both ends instead of wrapping: PrevPanel from kInfo (0) stays at 0 and
// NextPanel from kHistory (6) stays at 6, while kQr (4) goes on to kRegistered (5).
TEST_F(StamoraPanelTest, TheScreensStepWithinTheirEnds) {
    Link(false);
    StamoraPanel* panel = OpenPanel();
    ASSERT_EQ(panel->panels.size(), static_cast<std::size_t>(kScreens));
    ASSERT_EQ(StamoraPanel::PanelIndex, kInfo);
    struct Case {
        int from;
        // A pointer to the step method lets one table hold moves in both directions.
        void (StamoraPanel::*step)();
        int to;
    } cases[] = {
        {kInfo, &StamoraPanel::PrevPanel, kInfo},          {kInfo, &StamoraPanel::NextPanel, kConnect},
        {kQr, &StamoraPanel::NextPanel, kRegistered},      {kHistory, &StamoraPanel::NextPanel, kHistory},
        {kHistory, &StamoraPanel::PrevPanel, kRegistered},
    };
    for (const Case& c : cases) {
        panel->ActivatePanel(c.from);
        (panel->*c.step)();
        SCOPED_TRACE(c.from);
        EXPECT_EQ(StamoraPanel::PanelIndex, c.to);
        // Checks the hidden screens too: exactly the target screen may be active, so a step that
        // forgot to hide the one it left would fail here.
        for (int i = 0; i < kScreens; ++i) EXPECT_EQ(Shown(panel->panels[static_cast<std::size_t>(i)]), i == c.to) << i;
    }
    // Out-of-range indices are clamped, not refused: 99 becomes the last screen, 6, and -3 becomes
    // 0.
    panel->ActivatePanel(99);
    EXPECT_EQ(StamoraPanel::PanelIndex, kHistory);
    panel->ActivatePanel(-3);
    EXPECT_EQ(StamoraPanel::PanelIndex, kInfo);
}

TEST_F(StamoraPanelTest, OpensOnTheRegisteredScreenWhileLinkedWhateverWasShownLast) {
    for (const bool linked : {true, false}) {
        SCOPED_TRACE(linked);
        // Each pass plays a fresh launch. Without wiping the preferences, the token saved in the
        // linked pass would still be there and the second pass would start linked.
        StamoraService::ResetStatics();
        engine::PlayerPrefs::DeleteAll();
        Link(linked);
        // Plants a leftover index (3) from an earlier showing. Opening has to override it with
        // kRegistered (5) when linked and kInfo (0) when not.
        StamoraPanel::PanelIndex = kConfirmQr;
        engine::LogCapture log;
        StamoraPanel* panel = OpenPanel();
        EXPECT_EQ(StamoraPanel::PanelIndex, linked ? kRegistered : kInfo);
        EXPECT_TRUE(log.Contains(std::string("Stamora state: ") + (linked ? "Authorized" : "NotAuthorized")));
        if (linked) {
            EXPECT_EQ(panel->registeredText->Text(), "Linked as Sunny\n(sunny.r)");
        }
        // The next pass needs a client and manager of its own, so the panel is closed first, then
        // both objects are destroyed, and the destruction is flushed before Link builds new ones.
        pm->RemovePanel();
        Seconds(0.6);
        engine::World::Get().FlushDestroyed();
        for (GameObject* o : {GameObject::Find("StamoraService"), GameObject::Find("StamoraManager")})
            if (o) engine::Destroy(o);
        engine::World::Get().FlushDestroyed();
    }
}

// The panel is opened before any connection data exists, so the picture and the code can only come
// from the panel noticing the manager's new data while it is already on show.
TEST_F(StamoraPanelTest, TheQrCodeAppearsWhenTheConnectionArrivesWithoutReopening) {
    Link(false);
    StamoraPanel* panel = OpenPanel();
    panel->ActivatePanel(panel->qrScreen.Get());
    Seconds(0.2);
    EXPECT_FALSE(panel->qrImage->HasPixels());
    EXPECT_EQ(panel->appCodeText->Text(), "");
    EXPECT_FALSE(Shown(panel->qrScreenNextButton)) << "not linked yet";

    // The code on screen is the last part of the link's path, K7P2QX, and not the user code USER42
    // passed as the first argument.
    manager->OnAuthorization("USER42", PngBytes(8), "https://stamora.example/link/K7P2QX");
    Frame();
    EXPECT_TRUE(panel->qrImage->HasPixels());
    EXPECT_EQ(panel->appCodeText->Text(), "K7P2QX");

    panel->CopyCode();
    EXPECT_EQ(engine::Clipboard::GetText(), "K7P2QX");

    // Linked meanwhile: the next button shows when the screen is shown again.
    client->OnAuthorized.Invoke("sunny.r", "Sunny", "https://stamora.example/app");
    // No frame runs between the event and this check, so the move from kQr to kRegistered has to
    // happen while the event is being raised.
    EXPECT_EQ(StamoraPanel::PanelIndex, kRegistered);
}

// Here the QR screen is activated after the link state is settled, in contrast to the test above,
// where the link arrives while that screen is open.
TEST_F(StamoraPanelTest, TheQrScreensNextButtonShowsOnlyWhileLinked) {
    for (const bool linked : {false, true}) {
        SCOPED_TRACE(linked);
        StamoraService::ResetStatics();
        engine::PlayerPrefs::DeleteAll();
        Link(linked);
        StamoraPanel* panel = OpenPanel();
        panel->ActivatePanel(kQr);
        EXPECT_EQ(Shown(panel->qrScreenNextButton), linked);
        pm->RemovePanel();
        Seconds(0.6);
        for (GameObject* o : {GameObject::Find("StamoraService"), GameObject::Find("StamoraManager")})
            if (o) engine::Destroy(o);
        engine::World::Get().FlushDestroyed();
    }
}

// A PNG's signature and header chunk claiming `width` × `height` pixels, with nothing after.
std::vector<std::uint8_t> PngHeader(std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13};
    std::vector<std::uint8_t> chunk{'I', 'H', 'D', 'R'};
    // PNG numbers are big-endian, so the highest byte goes first: 600 is written as 0, 0, 2, 88.
    for (const std::uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) chunk.push_back(static_cast<std::uint8_t>(v >> shift));
    // Bit depth 8 and colour type 6 (RGBA), then compression, filter and interlace methods, all 0.
    chunk.insert(chunk.end(), {8, 6, 0, 0, 0});
    // The CRC-32 that PNG uses, worked bit by bit. It covers the chunk's type and data but not its
    // length, which is why the chunk is built apart from `out`. The mask 0u - (crc & 1u) is all
    // ones when the low bit is set and zero otherwise, so the polynomial is applied without a
    // branch.
    std::uint32_t crc = 0xffffffffu;
    for (const std::uint8_t byte : chunk) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    crc = ~crc;
    out.insert(out.end(), chunk.begin(), chunk.end());
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(crc >> shift));
    return out;
}

// The three cases fail at different depths: the signature is cut short, the size would need 100000
// * 100000 * 4 bytes (40 GB) of pixels, and a plausible size has no pixel data behind it.
TEST_F(StamoraPanelTest, ABadQrPictureIsALogLineAndAnEmptyPicture) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"not a PNG", {0x89, 'P', 'N', 'G', 1, 2, 3}},
        {"giant dimensions", PngHeader(100000, 100000)},
        {"a header and no pixels", PngHeader(600, 600)},
    };
    Link(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::LogCapture log;
        manager->OnAuthorization("USER42", c.bytes, "https://stamora.example/link/K7P2QX");
        StamoraPanel* panel = OpenPanel();
        EXPECT_FALSE(panel->qrImage->HasPixels());
        // ActiveSelf reads the picture's own flag. The panel opens on the info screen here, so a
        // check through the hierarchy would pass even if the empty picture had been left active.
        EXPECT_FALSE(panel->qrImage->GetGameObject().ActiveSelf()) << "an empty QR card on show";
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                                 "Stamora: the platform's QR code is not a PNG picture; none is shown"));
        // The code still reads.
        EXPECT_EQ(panel->appCodeText->Text(), "K7P2QX");
        panel->Close();
        // Lets the panel finish closing, since the next case opens it again over the same manager.
        Seconds(1.0);
    }
}

TEST_F(StamoraPanelTest, WhileThePlatformCannotBeReachedTheScreensSaySoInsteadOfWaiting) {
    Link(false);
    StamoraPanel* panel = OpenPanel();
    panel->ActivatePanel(kQr);
    Frame();
    ASSERT_EQ(panel->unreachableNotes.size(), 2u);
    // Each object's own flag is read, so the result does not depend on which screen happens to be
    // showing.
    for (const auto& note : panel->unreachableNotes) EXPECT_FALSE(note->ActiveSelf());
    // A connection refused without a link held.
    manager->OnError(ErrorCode::GameDeletedOrInactive);
    Frame();
    for (const auto& note : panel->unreachableNotes) EXPECT_TRUE(note->ActiveSelf());
    for (const auto& content : panel->reachableContent) EXPECT_FALSE(content->ActiveSelf());
    // A connection that arrives undoes the unreachable state: the notes go, the normal content
    // returns and the picture is filled, without reopening the panel.
    manager->OnAuthorization("USER42", PngBytes(8), "https://stamora.example/link/K7P2QX");
    Frame();
    for (const auto& note : panel->unreachableNotes) EXPECT_FALSE(note->ActiveSelf());
    for (const auto& content : panel->reachableContent) EXPECT_TRUE(content->ActiveSelf());
    EXPECT_TRUE(panel->qrImage->HasPixels());
}

TEST_F(StamoraPanelTest, ClosingGoesBackToTheShopPausedOrResumesThePlayItInterrupted) {
    Link(false);
    // From the shop, through its side panel.
    ArrowShopPanel* shop = OpenShop();
    auto* side = shop->stamoraSidePanel->GetComponent<StamoraSidePanel>();
    ASSERT_NE(side, nullptr);
    EXPECT_TRUE(Shown(side->joinPanel));
    EXPECT_FALSE(Shown(side->connectedPanel));
    side->ShowStamoraPanel();
    Seconds(0.6);
    StamoraPanel* panel = StamoraPanel::Open();
    ASSERT_NE(panel, nullptr);
    // The panel remembers where it was opened from, and the stack holding one window shows that it
    // replaced the shop instead of lying on top of it. Close uses the remembered name to bring the
    // shop back, still paused.
    EXPECT_EQ(panel->PreviousPanel, "ArrowShopPanel");
    ASSERT_EQ(pm->windowStack.size(), 1u);
    panel->Close();
    // Longer than the usual 0.6 seconds, because one panel has to close and the next to open.
    Seconds(1.2);
    EXPECT_EQ(TopPanel(*pm), "ArrowShopPanel");
    EXPECT_EQ(pm->windowStack.size(), 1u);
    EXPECT_EQ(gm->GetState(), GameState::PAUSED);
    pm->RemovePanel();
    Seconds(0.6);
    ASSERT_EQ(gm->GetState(), GameState::PLAYING);

    // From the day opening: play goes on.
    panel = OpenPanel();
    EXPECT_EQ(gm->GetState(), GameState::PAUSED);
    panel->Close();
    Seconds(1.2);
    EXPECT_FALSE(pm->HasActivePanels());
    EXPECT_EQ(gm->GetState(), GameState::PLAYING);
}

TEST_F(StamoraPanelTest, DisconnectDropsTheLinkAsksForANewOneAndShowsTheConnectChoices) {
    Link(true);
    // Gives the panel a picture and a code to lose; otherwise the checks that they are cleared
    // would pass on an empty panel.
    manager->OnAuthorization("USER42", PngBytes(8), "https://stamora.example/link/K7P2QX");
    StamoraPanel* panel = OpenPanel();
    ASSERT_EQ(StamoraPanel::PanelIndex, kRegistered);
    // Requests already under way are answered before the count is taken, so that the one extra
    // connection further down can only be Disconnect's.
    Settle();
    const int connections = platform.Count(testing::StamoraPlatform::Connection);
    panel->Disconnect();
    // These checks run before any frame or answer, so the link, the stored token, the code and the
    // screen must all have changed by the time Disconnect returns.
    EXPECT_FALSE(client->IsAuthorized());
    EXPECT_EQ(StamoraTokenStore::Load(), "");
    EXPECT_TRUE(StamoraManager::QrCode().empty());
    EXPECT_EQ(StamoraManager::AppCode(), "");
    EXPECT_FALSE(panel->qrImage->HasPixels());
    EXPECT_EQ(panel->appCodeText->Text(), "");
    EXPECT_EQ(StamoraPanel::PanelIndex, kConnect);
    EXPECT_TRUE(Shown(panel->connectScreen));
    // The new connection is asked for at once, and its code shows when it comes.
    Settle();
    EXPECT_EQ(platform.Count(testing::StamoraPlatform::Connection), connections + 1);
    Frame();
    EXPECT_EQ(panel->appCodeText->Text(), "AB12CD");
}

TEST_F(StamoraPanelTest, TheRewardViewClaimsEachBundleInTurnThenShowsTheShopWithFreshCounts) {
    struct Case {
        std::size_t bundles;
        std::vector<std::string> titles;
    } cases[] = {
        {1, {"REWARD"}},
        {3, {"REWARD (1/3)", "REWARD (2/3)", "REWARD (3/3)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bundles);
        StamoraService::ResetStatics();
        StamoraManager::ResetStatics();
        engine::PlayerPrefs::DeleteAll();
        gm->EditProgress().SetCoins(1000);
        gm->EditProgress().SetAmmunition({30, -1, -1, -1, -1});
        Link(true);
        // Goes straight to the manager's handler, so the number of waiting bundles is exactly the
        // case's and no request for the list is needed.
        manager->OnAchievements(Achievements(c.bundles));
        ASSERT_EQ(StamoraManager::CollectibleBundleCount(), static_cast<int>(c.bundles));
        ArrowShopPanel* shop = OpenShop();
        ASSERT_TRUE(Shown(shop->stamoraRewardPanel));
        EXPECT_FALSE(Shown(shop->arrowShopPanel));
        auto* view = shop->stamoraRewardPanel->GetComponent<StamoraRewardPanel>();
        int coins = 1000;
        for (std::size_t i = 0; i < c.bundles; ++i) {
            const StamoraBundle& bundle = StamoraBundle::All()[i];
            EXPECT_EQ(view->titleText->Text(), c.titles[i]);
            EXPECT_EQ(view->nameText->Text(), bundle.DisplayName());
            EXPECT_EQ(view->rewardList->GetTransform().Children().size(), bundle.Rewards().size());
            // Adds up only the coin rewards to predict the balance; the arrows are checked once,
            // at the end, through the shop's first label.
            for (const auto& r : bundle.Rewards())
                if (r.Item() == StamoraBundle::RewardItem::Coin) coins += r.Amount();
            view->Collect();
            Frame();
            // The first bundle is claimed in both cases, so a count of 1 the second time also
            // depends on the resets at the top of the loop.
            EXPECT_EQ(bundle.EarnedCount(), 1);
        }
        EXPECT_EQ(gm->GetCoins(), coins);
        EXPECT_TRUE(Shown(shop->arrowShopPanel));
        EXPECT_FALSE(Shown(shop->stamoraRewardPanel));
        EXPECT_EQ(StamoraManager::CollectibleBundleCount(), 0);
        // The shop was opened before the rewards were claimed, so its coin figure and labels must
        // be refreshed when it is shown again. The first label reads 30 + 20 = 50 in both cases.
        EXPECT_EQ(shop->currentCoinsShown, coins);
        EXPECT_EQ(shop->coinsLabel->Text(), engine::FormatNumber(coins, "N0"));
        EXPECT_EQ(shop->amountLabels[0]->Text(), "50") << "the first bundle's 20 normal arrows";
        pm->RemovePanel();
        Seconds(0.6);
        for (GameObject* o : {GameObject::Find("StamoraService"), GameObject::Find("StamoraManager")})
            if (o) engine::Destroy(o);
        engine::World::Get().FlushDestroyed();
    }
}

TEST_F(StamoraPanelTest, TheHistoryCountsEachBundleAsOftenAsItWasClaimed) {
    Link(true);
    const auto& all = StamoraBundle::All();
    ASSERT_GE(all.size(), 2u);
    all[0].CollectRewards();
    all[0].CollectRewards();
    StamoraPanel* panel = OpenPanel();
    panel->ActivatePanel(panel->historyScreen.Get());
    const auto rows = panel->historyScreen->GetComponentsInChildren<StamoraHistoryAchievement>();
    // There is a row for each bundle in the game, claimed or not; bundles without a claim read "x
    // 0".
    ASSERT_EQ(rows.size(), all.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i]->nameText->Text(), all[i].DisplayName());
        EXPECT_EQ(rows[i]->amountText->Text(), i == 0 ? "x 2" : "x 0") << i;
    }
    // Read again at each showing.
    all[1].CollectRewards();
    // Stepping from kHistory to kRegistered and back shows the screen again. The row pointers
    // fetched earlier are read afterwards, so the rows must be updated in place, not rebuilt.
    panel->PrevPanel();
    panel->NextPanel();
    EXPECT_EQ(rows[1]->amountText->Text(), "x 1");
}

TEST_F(StamoraPanelTest, TheErrorViewTellsOfTheDroppedLinkAndLogsAnyOtherError) {
    Link(false);
    ArrowShopPanel* shop = OpenShop();
    auto* view = shop->stamoraErrorPanel->GetComponent<StamoraErrorPanel>();
    ASSERT_NE(view, nullptr);
    struct Case {
        ErrorCode error;
        bool message;
        const char* logged;
    } cases[] = {
        {ErrorCode::TokenOrProductIsNotRegistered, true, nullptr},
        {ErrorCode::GameDeletedOrInactive, true, nullptr},
        {ErrorCode::AchievementIsUnknown, false, "Error: AchievementIsUnknown is not handled!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.error));
        // Puts the shop into its error view for the case, then hides the message by hand so that a
        // message left on by the case before cannot satisfy the check.
        shop->SwitchToStamoraError();
        view->disconnectedPanel->SetActive(false);
        engine::LogCapture log;
        view->Initialize(c.error);
        EXPECT_EQ(Shown(view->disconnectedPanel), c.message);
        // An error without a message sends the player back to the shop by itself; one with a
        // message keeps the shop hidden until Close.
        EXPECT_EQ(Shown(shop->arrowShopPanel), !c.message);
        if (c.logged) {
            EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.logged));
        }
        view->Close();
        EXPECT_TRUE(Shown(shop->arrowShopPanel));
        EXPECT_EQ(StamoraManager::PendingError(), ErrorCode::None);
    }
}

TEST_F(StamoraPanelTest, TheManagersErrorPopupShowsTheDroppedLinkAndClosingResumes) {
    Link(false);
    manager->ShowError(ErrorCode::GameDeletedOrInactive);
    Seconds(0.6);
    ASSERT_EQ(TopPanel(*pm), "StamoraErrorPanel");
    // The window's id is "StamoraErrorPanel", but the component on its object is
    // StamoraErrorPopup, a different type from the error view inside the shop.
    GameObject* popupObject = pm->GetTopmostWindow()->panelObject.Get();
    auto* popup = popupObject->GetComponent<StamoraErrorPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(Shown(popup->disconnectedPanel));
    popup->Close();
    Seconds(1.2);
    EXPECT_FALSE(pm->HasActivePanels());
    EXPECT_EQ(gm->GetState(), GameState::PLAYING);
}

// One bad value costs only itself: the number given for the title is replaced by the default and
// logged, while the valid "TAKE" in the same text is still used.
TEST_F(StamoraPanelTest, ATextThatIsNotOneIsLoggedAndKeepsItsDefault) {
    engine::LogCapture log;
    const StamoraContent c = StamoraContent::Parse(R"({"title": 7, "claim": "TAKE"})", "stamora.json");
    EXPECT_EQ(c.title, StamoraContent::Defaults().title);
    EXPECT_EQ(c.claim, "TAKE");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "Stamora content: stamora.json: title is not a text; the built-in one is used"));
}

}  // namespace
}  // namespace hamfall
