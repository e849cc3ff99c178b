/*
 * Drives the interface's command buttons with scripted finger touches and checks what follows on
 * the panel stack, in the question panel, in the game state and in the stored preferences. A
 * shared fixture builds a small world with a camera, touch tracker, game manager, silent audio and
 * panel manager, and time moves only when a helper steps the world. A tap therefore runs through
 * input, button, panel manager and game manager within a known number of frames, and the
 * assertions read the result afterwards. Two derived fixtures add the menu script and the gun and
 * dragon practice. Buttons have to be made, and given a frame, before they are tapped, and table
 * tests rebuild the whole scene between cases that leave it.
 */
#include "combat/Fluffy.h"
#include "combat/TouchManager.h"
#include "engine/Audio.h"
#include "engine/AudioClip.h"
#include "engine/AudioSilentBackend.h"
#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/GamePaths.h"
#include "engine/Input.h"
#include "engine/Installed.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "engine/Sprite.h"
#include "engine/SpriteCollection.h"
#include "engine/TextLabel.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "game/GameAudioManager.h"
#include "game/GameManager.h"
#include "game/MenuScript.h"
#include "game/PrefKeys.h"
#include "game/Spawn.h"
#include "support/ScriptedAds.h"
#include "ui/ButtonAchievements.h"
#include "ui/ButtonArrowShop.h"
#include "ui/ButtonArrowShopBack.h"
#include "ui/ButtonArrowShopPause.h"
#include "ui/ButtonBackToGame.h"
#include "ui/ButtonCredits.h"
#include "ui/ButtonHelpScreens.h"
#include "ui/ButtonMenu.h"
#include "ui/ButtonMenuGameOver.h"
#include "ui/ButtonMenuNextDay.h"
#include "ui/ButtonNext.h"
#include "ui/ButtonOptions.h"
#include "ui/ButtonPause.h"
#include "ui/ButtonPlay.h"
#include "ui/ButtonPracticeDone.h"
#include "ui/ButtonRestart.h"
#include "ui/ButtonRestartGameOver.h"
#include "ui/ButtonRestartNextDay.h"
#include "ui/CommandPatterns.h"
#include "ui/ConfirmNo.h"
#include "ui/ConfirmYes.h"
#include "ui/MenuButtonBack.h"
#include "ui/MenuButtonBackNewGame.h"
#include "ui/MenuButtonContinue.h"
#include "ui/MenuButtonNew.h"
#include "ui/MenuButtonNewReset.h"
#include "ui/MenuButtonNewStart.h"
#include "ui/PanelManager.h"
#include "ui/PanelTemplates.h"
#include "ui/PanelsBase.h"

#include "support/IdleSpawner.h"
#include "support/ReferenceCamera.h"
#include "support/TempStore.h"
#include "support/TestPanel.h"
#include "support/WorldTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace hamfall {
namespace {

using engine::GameObject;
using engine::Input;
using engine::Vector3;
using engine::World;

// Serves both as the panel's id in the catalogue and, behind "Panels/", as its resource path. The
// two uses have to agree, or ShowPanel would find no template for the id.
constexpr const char* kSummary = "CmdTestSummary";

using testing::BuildTestPanel;

// The in-game interface without the game: a camera over the reference frame (a 4:3 screen, so
// panels show at scale 1), the touch tracker, the game manager on a real store, a silent sound
// manager that knows the click, and the panel manager with a test summary in its catalogue.
class CommandButtonsTest : public testing::WorldTest {
protected:
    // Runs again for each case of a table through Restart, so it has to reset what an earlier
    // round left in the members: the clicks already counted and the menu root, which pointed into
    // the old world.
    void SetUp() override {
        WorldTest::SetUp();
        heard.clear();
        menuRoot = nullptr;
        engine::Audio::OpenSilent();
        // The game's own art, whatever root a suite before left behind.
        engine::GamePaths::SetRoot(HAMFALL_SOURCE_DIR);
        engine::SpriteCollection::UnloadAll();
        // 2048 by 1536 is the 4:3 frame whose middle is (1024, 768), the place given to Anchor_MC
        // below.
        engine::Screen::SetSize(2048, 1536);
        store = std::make_unique<testing::TempStore>("hamfall-commands");
        // The game's own panels, also where another suite left a stand-in under their paths.
        RegisterPanelTemplates(true);
        ASSERT_TRUE(store->Opened());
        // The factory runs when the panel is loaded, so a panel removed by one step can be built
        // afresh by the next ShowPanel.
        engine::Resources::Register(std::string("Panels/") + kSummary, [] { return BuildTestPanel(kSummary); });
        {
            // Objects made inside the scope wake when it closes, so the managers find each other
            // and the camera already in place.
            World::BuildScope scope;
            testing::CreateReferenceCamera();
            GameObject::Create("Anchor_MC")->GetTransform().SetPosition({1024, 768, 0});
            TouchManager::Create();
            gm = GameManager::Create();
            audio = GameObject::Create("GameAudioManager")->AddComponent<GameAudioManager>();
            // The clip has a length of 0.2 s but no samples. Its name is what counts here, since
            // Clicks() recognises a voice by it.
            auto clip = std::make_shared<const engine::AudioClip>("BUTTONCLICK", 0.2,
                                                                  [] { return engine::AudioClip::Samples{}; });
            audio->soundClips.push_back({"BUTTONCLICK", std::move(clip), AudioGroup::SFX});
            pm = PanelManager::Create();
        }
        // After its creation, which fills in the game's own catalogue.
        pm->panels.push_back({kSummary, "Anchor_MC"});
        // One frame passes before the state is forced, so whatever the managers do in their first
        // frame cannot overwrite PLAYING or the time scale of 1.
        Frames(1);
        gm->SetState(GameState::PLAYING);
        engine::Time::SetTimeScale(1);
    }
    // The base teardown goes first and the store is released last, so the store outlives the other
    // teardown steps. Ads, audio and screen size are process-wide and have to be put back for the
    // suites that follow.
    void TearDown() override {
        WorldTest::TearDown();
        Orvane::AdManagement::AdManager::ResetStatics();
        engine::Audio::OpenSilent();
        engine::Screen::SetSize(1920, 1080);
        store.reset();
    }

    // A fresh scene for the next case of a table: a command that left for another scene must
    // not load it into the next case.
    void Restart() {
        // Both calls are virtual, so a derived fixture also gets its own scene back. Pointers to
        // buttons and panels taken before this call belong to the old world and must not be used
        // after it.
        TearDown();
        SetUp();
    }
    static int AdsShown() { return Orvane::AdManagement::MobileAdsSdk::ShowCount(); }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) World::Get().Step(0.05);
    }
    // Real seconds in frames of 0.05 s, whatever the time scale.
    static void Seconds(double s) {
        // The small margin keeps rounding in the repeated 0.05 from adding a frame. Seconds(0.6)
        // is meant to be 12 steps; if the sum stopped a hair below 0.6, a plain comparison would
        // run a 13th.
        for (double t = 0; t < s - 1e-9; t += 0.05) World::Get().Step(0.05);
    }
    // A finger down on the object's place and up again, one frame each.
    static void Tap(const GameObject* o) {
        // A fatal assertion leaves only the function it stands in. A missing object marks the test
        // as failed, but the caller carries on with its next line.
        ASSERT_NE(o, nullptr);
        // The screen point is worked out once, before the press, so the finger lifts where it went
        // down even if the object starts to slide in the first frame.
        const engine::Vector2 at = engine::Camera::Main()->WorldToScreenPoint(o->GetTransform().Position());
        Input::QueueFingerDown(0, at);
        World::Get().Step(0.05);
        Input::QueueFingerUp(0, at);
        World::Get().Step(0.05);
    }
    // The component must not be null, as it is dereferenced here before the other overload can
    // check the object.
    static void Tap(const engine::Component* c) { Tap(&c->GetGameObject()); }
    // Looks the object up at the moment of the tap, which suits buttons of panels that are built
    // and destroyed during a test. A name that is not found ends in the assertion of the object
    // overload.
    static void Tap(const char* name) { Tap(GameObject::Find(name)); }

    // A button with round art and a collider, under `parent` at `local` or in the world at it.
    template <class B>
    static B* MakeButton(const std::string& name, Vector3 at, GameObject* parent = nullptr) {
        // Stays open until the function returns, so the image names set at the end are there when
        // the button wakes. Inside a caller's own scope the waking waits for that outer one, which
        // leaves room for further settings.
        World::BuildScope scope;
        GameObject* o = GameObject::Create(name);
        if (parent) {
            // The parent is set first and the position afterwards, so `at` is read in the parent's
            // space. For a button on a panel, {0, -200, -2} means 200 below the panel's origin,
            // wherever the panel has slid to.
            o->GetTransform().SetParent(&parent->GetTransform(), false);
            o->GetTransform().SetLocalPosition(at);
        } else {
            o->GetTransform().SetPosition(at);
        }
        o->AddComponent<engine::Sprite>()->SetSprite("ui", "button_round");
        // Gives a touch area of 140 by 140 units. Buttons meant to be told apart by touch need at
        // least that distance in one direction.
        o->AddComponent<engine::BoxCollider>()->SetSize({140, 140, 1});
        auto* b = o->AddComponent<B>();
        b->imageNormal = "button_round";
        b->imageSelected = "button_round_pressed";
        return b;
    }
    // A menu button of a level, tagged, shown at `at` and hidden below it, with a parent.
    template <class B>
    B* MenuButton(const std::string& name, const char* tag, Vector3 at) {
        // Made on first use and then shared, so that the buttons of all menu levels are siblings
        // under one root. SetUp clears the pointer because the root goes with its world.
        if (!menuRoot) {
            World::BuildScope scope;
            menuRoot = GameObject::Create("Menu");
        }
        B* b = MakeButton<B>(name, at, menuRoot);
        // The tag is the level's group name: ShowChildren and HideChildren are given the same
        // string to address the buttons.
        b->GetGameObject().SetTag(tag);
        b->visibleDestPos = at;
        // A button shown at (1024, 600) hides at (1024, 200). Both ends are set because the level
        // switch moves buttons between them.
        b->hiddenDestPos = at - Vector3{0, 400, 0};
        return b;
    }

    // Clicks heard since the last call.
    int Clicks() {
        // Counts voices and not events: a voice of the click clip is counted once, and its key is
        // kept in `heard`. Taps made since the last call add up, so two taps before one call give
        // 2.
        int n = 0;
        for (const auto& [voice, v] : engine::Audio::Silent()->Voices())
            if (v.clip && v.clip->Name() == "BUTTONCLICK" && !heard.count(voice)) {
                heard.insert(voice);
                ++n;
            }
        return n;
    }
    std::vector<std::string> StackIds() const {
        // Lists the ids from the bottom of the stack to the top, the last one being the panel that
        // Top() returns.
        std::vector<std::string> ids;
        for (const auto& item : pm->windowStack) ids.push_back(item.panelId);
        return ids;
    }
    // Gives null for an empty stack, and also when the panel behind the top entry no longer
    // exists, since the entry holds a handle.
    GameObject* Top() const { return pm->windowStack.empty() ? nullptr : pm->windowStack.back().panelObject.Get(); }
    static Vector3 Local(const GameObject* o) { return o->GetTransform().LocalPosition(); }
    std::string QuestionText() const {
        // Without a question, or without a label in it, the result is an empty string, so a
        // comparison with the expected text fails cleanly and nothing is dereferenced.
        GameObject* q = pm->confirmPanel.Get();
        auto* label = q ? q->GetComponentInChildren<engine::TextLabel>(true) : nullptr;
        return label ? label->Text() : "";
    }
    // Opens the summary and lets it slide in.
    GameObject* ShowSummary() {
        // EXPECT and not ASSERT, because a fatal GoogleTest assertion needs a function returning
        // void. If the panel did not open, the caller receives whatever Top() gives, possibly
        // null.
        EXPECT_NE(pm->ShowPanel(kSummary), nullptr);
        Seconds(0.6);
        return Top();
    }
    // Every panel and question gone, the game playing again.
    void ClearPanels() {
        // The question goes first, then the stack is emptied from the top. The loop ends only
        // because each RemovePanel call takes an entry off the stack.
        if (pm->IsConfirmPanelActive()) pm->HideConfirmPanel(0);
        while (pm->HasActivePanels()) pm->RemovePanel();
        // State and time scale are set after the closing has had its 12 frames, so they override
        // anything the closing panels still change on their way out.
        Seconds(0.6);
        gm->SetState(GameState::PLAYING);
        engine::Time::SetTimeScale(1);
    }
    // The default of -100 tells a key that was never written from a stored 0 or -1, both of which
    // are ordinary values in these tests.
    static int Stored(const char* key) { return engine::PlayerPrefs::GetInt(key, -100); }

    // Owned by the fixture and replaced in each SetUp, so no case reads preferences that another
    // one saved.
    std::unique_ptr<testing::TempStore> store;
    // The pointers from here to the menu root do not own anything. They point into the current
    // world and are assigned again whenever SetUp builds a new one.
    GameManager* gm = nullptr;
    GameAudioManager* audio = nullptr;
    PanelManager* pm = nullptr;
    GameObject* menuRoot = nullptr;
    // Holds the voices already counted by Clicks(). It has to be emptied with a new audio backend,
    // whose voice keys may repeat.
    std::set<engine::AudioVoice> heard;
};

// ---- The pause panel ---------------------------------------------------------------------------------

TEST_F(CommandButtonsTest, ThePauseButtonOpensThePausePanelWithItsNamedButtons) {
    auto* pause = MakeButton<ButtonPause>("ButtonPause", {1900, 1400, -100});
    Frames(1);
    Tap(pause);
    EXPECT_EQ(Clicks(), 1);
    // Asserted, not merely expected, since the loop below compares parents through Top(), which
    // would be null with nothing on the stack.
    ASSERT_EQ(StackIds(), std::vector<std::string>{"PausePanel"});
    EXPECT_EQ(gm->GetState(), GameState::PAUSED);
    Seconds(0.6);

    // Pairs an object name with a check for its component type. GetComponent takes the type as a
    // template argument, so a table can carry it only wrapped in a function.
    struct Named {
        const char* name;
        std::function<bool(GameObject*)> isIt;
    };
    const Named buttons[] = {
        {"ButtonBackToGame", [](GameObject* o) { return o->GetComponent<ButtonBackToGame>() != nullptr; }},
        {"ButtonRestart", [](GameObject* o) { return o->GetComponent<ButtonRestart>() != nullptr; }},
        {"ButtonMenu", [](GameObject* o) { return o->GetComponent<ButtonMenu>() != nullptr; }},
        {"ButtonOptions", [](GameObject* o) { return o->GetComponent<ButtonOptions>() != nullptr; }},
        {"ButtonHelpScreens", [](GameObject* o) { return o->GetComponent<ButtonHelpScreens>() != nullptr; }},
        {"ButtonCredits", [](GameObject* o) { return o->GetComponent<ButtonCredits>() != nullptr; }},
    };
    for (const Named& b : buttons) {
        SCOPED_TRACE(b.name);
        GameObject* o = GameObject::Find(b.name);
        ASSERT_NE(o, nullptr);
        EXPECT_TRUE(b.isIt(o));
        // The button has to be a direct child of the panel, so that it slides with it and goes
        // when it goes.
        EXPECT_EQ(o->GetTransform().Parent(), &Top()->GetTransform());
        EXPECT_TRUE(TouchManager::GetInstance()->IsRegistered(b.name));
        const auto* caption = o->GetComponentInChildren<engine::TextLabel>(true);
        ASSERT_NE(caption, nullptr);
        EXPECT_FALSE(caption->Text().empty());
    }

    // Paused, the pause button does nothing more.
    Tap(pause);
    // The count is 1 and not 0: the refused press still clicks. It is the stack size that shows
    // the refusal.
    EXPECT_EQ(Clicks(), 1);
    EXPECT_EQ(StackIds().size(), 1u);

    // Resume by touch: the panel goes and the game plays again once the mask is gone.
    Tap("ButtonBackToGame");
    EXPECT_EQ(Clicks(), 1);
    // The stack is empty as soon as the tap is over, while the state is checked only 0.6 s later.
    // Resuming is thus a two-step affair, and code that looks at the state right after the tap may
    // still see the pause.
    EXPECT_FALSE(pm->HasActivePanels());
    Seconds(0.6);
    EXPECT_EQ(gm->GetState(), GameState::PLAYING);
    EXPECT_EQ(engine::Time::TimeScale(), 1);
}

// The pause button refuses for two separate reasons, the game state and an open panel. The test
// before this one covers the state; here it is set back to PLAYING by hand, so the open panel
// alone can stop the press.
TEST_F(CommandButtonsTest, ThePauseButtonDoesNothingWhileAPanelIsUp) {
    auto* pause = MakeButton<ButtonPause>("ButtonPause", {1900, 1400, -100});
    ShowSummary();
    // Even when the state says playing (a panel swapped without resuming), no pause over it.
    gm->SetState(GameState::PLAYING);
    Tap(pause);
    EXPECT_EQ(Clicks(), 1);
    EXPECT_EQ(StackIds(), std::vector<std::string>{kSummary});
}

TEST_F(CommandButtonsTest, BackToGameWhileAQuestionIsUpDoesNothing) {
    ASSERT_NE(pm->ShowPanel("PausePanel"), nullptr);
    Seconds(0.6);
    // The question is placed at x = 240, beside the pause panel, which leaves the resume button
    // free to be touched. The refusal must then come from the button's own guard.
    pm->ShowConfirmPanel("ConfirmPanel", "Restart day?", 240);
    ASSERT_NE(GameObject::Find("ButtonBackToGame"), nullptr);
    auto* resume = GameObject::Find("ButtonBackToGame")->GetComponent<ButtonBackToGame>();
    Tap(resume);
    EXPECT_EQ(Clicks(), 1);
    // A refused press must not use the button up, or the player could no longer resume after
    // answering the question.
    EXPECT_TRUE(resume->buttonEnabled);
    EXPECT_EQ(StackIds(), std::vector<std::string>{"PausePanel"});
    EXPECT_EQ(gm->GetState(), GameState::PAUSED);
}

// ---- Guards of the panel openers -----------------------------------------------------------------------

TEST_F(CommandButtonsTest, PanelOpenersKeepTheirGuards) {
    // Names the condition that has to block the opener: a question on screen, or a paused game.
    enum Guard { QUESTION, PAUSED };
    struct Case {
        const char* name;
        // A function and not a ready button, because all the buttons share the place (300, 300)
        // and may exist only one at a time.
        std::function<BasicButton*()> make;
        const char* panel;
        Guard guard;
    };
    const Case cases[] = {
        {"options",
         [] {
             return MakeButton<ButtonOptions>("ButtonOptions", {300, 300, -400});
         },
         "OptionsPanel", QUESTION},
        {"credits",
         [] {
             return MakeButton<ButtonCredits>("ButtonCredits", {300, 300, -400});
         },
         "CreditsPanel", QUESTION},
        {"help",
         [] {
             return MakeButton<ButtonHelpScreens>("ButtonHelpScreens", {300, 300, -400});
         },
         "MainMenuHelpPanel", QUESTION},
        {"shop from pause",
         [] {
             return MakeButton<ButtonArrowShopPause>("ButtonShop", {300, 300, -400});
         },
         "ArrowShopPanel", QUESTION},
        {"achievements",
         [] {
             return MakeButton<ButtonAchievements>("ButtonAch", {300, 300, -400});
         },
         "AchievementsPanel", PAUSED},
        {"shop",
         [] {
             return MakeButton<ButtonArrowShop>("ButtonArrowShop", {300, 300, -400});
         },
         "ArrowShopPanel", PAUSED},
    };
    // Every opener is pressed twice: first with its guard in force, where nothing may be asked
    // for, then free, where the same press must ask for the panel. The second press proves that
    // the silence of the first came from the guard.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BasicButton* button = c.make();
        Frames(1);
        // Has to match the panel manager's log message word for word. With a different text a
        // refused panel would look as if it had never been asked for.
        const std::string missing = std::string("PanelManager: no template \"Panels/") + c.panel + "\"";
        // Asked for: stacked, or refused for want of its template (built in a later part).
        const auto askedFor = [&](const engine::LogCapture& log) {
            for (const auto& item : pm->windowStack)
                if (item.panelId == c.panel) return true;
            return log.Contains(missing);
        };
        {
            // The inner block ends this capture before the second press, so messages of the
            // guarded round cannot count for the free one.
            engine::LogCapture log;
            if (c.guard == QUESTION) pm->ShowConfirmPanel("ConfirmPanel");
            if (c.guard == PAUSED) gm->SetState(GameState::PAUSED);
            Tap(button);
            EXPECT_EQ(Clicks(), 1) << "a guarded click still sounds";
            EXPECT_FALSE(askedFor(log));
            // Lifts either guard: it hides the question and sets the state back to PLAYING, which
            // the second press needs.
            ClearPanels();
        }
        engine::LogCapture log;
        Tap(button);
        EXPECT_EQ(Clicks(), 1);
        EXPECT_TRUE(askedFor(log));
        ClearPanels();
        // The next case puts its button on the same spot, so this one has to be gone first. The
        // frame after it lets the destruction take effect.
        engine::Destroy(&button->GetGameObject());
        Frames(1);
    }
}

// Tapping the button must remove the hand attached to it and nothing else. The caption is the
// control: clearing out every child would take it along.
TEST_F(CommandButtonsTest, TheShopButtonTakesAwayOnlyThePointingHandOnIt) {
    auto* shop = MakeButton<ButtonArrowShop>("ArrowShop", {300, 300, -100});
    GameObject* caption = nullptr;
    {
        World::BuildScope scope;
        caption = GameObject::Create("Caption");
        caption->AddComponent<engine::TextLabel>();
        caption->GetTransform().SetParent(&shop->GetTransform(), false);
    }
    // A handle turns false once its object is destroyed, which a raw pointer could not tell. That
    // makes the check after the tap possible.
    engine::Handle<GameObject> hand(pm->InitHand("ArrowShop", "TR", {0, 0, -10}, 0));
    ASSERT_TRUE(hand) << "the game's pointing hand";
    Frames(1);
    Tap(shop);
    // One more frame, so that a destruction requested during the tap has been carried out before
    // the handle is read.
    Frames(1);
    EXPECT_FALSE(hand);
    EXPECT_NE(GameObject::Find("Caption"), nullptr);
}

// ---- Questions before leaving ------------------------------------------------------------------------------

TEST_F(CommandButtonsTest, MainMenuFromTheSummaryAnsweredNoSlidesItBackAndYesLeavesAtOnce) {
    GameObject* summary = ShowSummary();
    auto* menu = MakeButton<ButtonMenuNextDay>("ButtonMenuNextDay", {300, -200, -2}, summary);
    int paid = 0;
    // Does the work of a payout: it counts its calls and adds 100 coins. The count shows when the
    // command runs, the coins show whether they were in time for the save.
    menu->SetCallback([&] {
        ++paid;
        gm->AddCoins(100);
    });
    // The numbers make the end of the day visible: a yes must turn day 4 into 5 and the score into
    // 1000 + 250 = 1250, while a no must leave day 4 alone.
    gm->EditProgress().SetDayCount(4);
    gm->EditProgress().SetScore(1000);
    gm->EditProgress().SetDailyScore(250);
    const int coins = gm->GetCoins();
    Frames(1);
    const Vector3 shown = Local(summary);

    Tap(menu);
    // The button is switched off as long as its question is open, so it cannot start a second one.
    // The no further down has to switch it on again.
    EXPECT_FALSE(menu->buttonEnabled);
    Frames(1);
    ASSERT_TRUE(pm->IsConfirmPanelActive());
    EXPECT_EQ(QuestionText(), "Main Menu?");
    // The question stands in the middle because the summary slides out of its way. From the pause
    // panel, which stays, it is placed at 240 instead.
    EXPECT_EQ(pm->confirmPanel->GetComponent<PanelsBase>()->visibleDestPos.x, 0);
    Seconds(0.6);
    EXPECT_EQ(Local(summary), summary->GetComponent<PanelsBase>()->hiddenDestPos) << "the question stands alone";

    Tap("ConfirmNo");
    Frames(1);
    EXPECT_TRUE(menu->buttonEnabled);
    Seconds(0.6);
    EXPECT_EQ(Local(summary), shown);
    // A no must not pay. Otherwise asking and declining repeatedly would add 100 coins each time.
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(gm->GetDayCount(), 4);
    EXPECT_EQ(StackIds(), std::vector<std::string>{kSummary});
    EXPECT_FALSE(pm->IsConfirmPanelActive());

    // The second round with the same button also shows that the no left the button usable.
    Tap(menu);
    Frames(1);
    Seconds(0.6);
    Tap("ConfirmYes");
    // No interstitial: gone in the frame of the answer.
    EXPECT_EQ(paid, 1);
    EXPECT_FALSE(pm->HasActivePanels());
    EXPECT_EQ(gm->GetIsFirstRun(), 0);
    EXPECT_EQ(gm->GetState(), GameState::TRANSITION);
    EXPECT_EQ(gm->GetDayCount(), 5);
    EXPECT_EQ(gm->GetScore(), 1250);
    // Reopened before reading, so that the values compared are the ones that reached the store and
    // not just those held by the running game.
    ASSERT_TRUE(store->Reopen());
    EXPECT_EQ(Stored(PrefKeys::lastDay.name), 5);
    EXPECT_EQ(Stored(PrefKeys::lastScore.name), 1250);
    EXPECT_EQ(Stored(PrefKeys::amountOfCoins.name), coins + 100) << "paid before the save";
}

// Leaving in the middle of a day has to store the arrows of the restart point plus those bought
// since. Kind 0 starts at 10 and is down to 3, with 5 bought: stored is 10 + 5 = 15, not 3 + 5.
// Kind 1 starts at 4 and is down to 1: stored is 4.
TEST_F(CommandButtonsTest, MainMenuFromThePauseStoresTheArrowsOfTheDayStart) {
    gm->EditProgress().SetAmmunition({10, 4, -1, -1, -1});
    gm->SaveArrows();  // the day's restart point
    gm->EditProgress().SetAmmunition({3, 1, -1, -1, -1});
    gm->AddToBoughtArrows(0, 5);
    ASSERT_NE(pm->ShowPanel("PausePanel"), nullptr);
    Seconds(0.6);
    GameObject* pause = Top();
    const Vector3 shown = Local(pause);

    Tap("ButtonMenu");
    Frames(1);
    EXPECT_EQ(QuestionText(), "Main Menu?");
    EXPECT_EQ(pm->confirmPanel->GetComponent<PanelsBase>()->visibleDestPos.x, 240);
    Seconds(0.6);
    EXPECT_EQ(Local(pause), shown) << "the pause panel stays beside the question";

    Tap("ConfirmYes");
    EXPECT_FALSE(pm->HasActivePanels());
    EXPECT_EQ(gm->GetIsFirstRun(), 0);
    EXPECT_EQ(gm->GetState(), GameState::TRANSITION);
    ASSERT_TRUE(store->Reopen());
    EXPECT_EQ(Stored(PrefKeys::arrowAmount[0].name), 15) << "the day's start plus the arrows bought";
    EXPECT_EQ(Stored(PrefKeys::arrowAmount[1].name), 4);
}

// Unlike the day summary, which moves day 4 on to 5, leaving from the game over stores day 7 as 7.
// The arrows are the 6 in hand, with no return to a restart point.
TEST_F(CommandButtonsTest, MainMenuFromTheGameOverSavesTheDayAsItIs) {
    GameObject* panel = ShowSummary();
    auto* menu = MakeButton<ButtonMenuGameOver>("ButtonMenuGameOver", {0, -200, -2}, panel);
    gm->EditProgress().SetDayCount(7);
    gm->EditProgress().SetStolenTreasures(8);
    gm->EditProgress().SetAmmunition({6, -1, -1, -1, -1});
    Frames(1);
    Tap(menu);
    Frames(1);
    EXPECT_EQ(QuestionText(), "Main Menu?");
    Seconds(0.6);
    Tap("ConfirmYes");
    EXPECT_FALSE(pm->HasActivePanels());
    EXPECT_EQ(gm->GetState(), GameState::TRANSITION);
    ASSERT_TRUE(store->Reopen());
    EXPECT_EQ(Stored(PrefKeys::lastDay.name), 7);
    EXPECT_EQ(Stored(PrefKeys::stolenTreasures.name), 8);
    EXPECT_EQ(Stored(PrefKeys::arrowAmount[0].name), 6);
}

// A no finds the day as it was, its pigs and boss included (else it could be neither won nor
// lost); only a yes clears the leftovers.
TEST_F(CommandButtonsTest, RestartKeepsTheDayOnANoAndClearsItOnAYes) {
    ASSERT_NE(pm->ShowPanel("PausePanel"), nullptr);
    Seconds(0.6);
    // Handles, so that the same list can be asked three times whether its objects still exist:
    // during the question, after the no and after the yes.
    std::vector<engine::Handle<GameObject>> day;
    // One object for each tag that the restart clears. A new kind of leftover needs its tag here
    // to be covered.
    for (const char* tag : {"complexroot", "pig", "arrow", "fly", "bosspig", "finalboss"}) {
        GameObject* o = GameObject::Create(std::string("Left") + tag);
        o->SetTag(tag);
        day.emplace_back(o);
    }
    gm->EditProgress().SetScore(500);
    // Kept for comparison, since neither opening the question nor declining it may touch the time
    // scale the pause panel has set.
    const float timeScale = engine::Time::TimeScale();
    ASSERT_NE(GameObject::Find("ButtonRestart"), nullptr);
    auto* restart = GameObject::Find("ButtonRestart")->GetComponent<ButtonRestart>();
    Tap(restart);
    Frames(1);
    for (const auto& o : day) EXPECT_TRUE(o) << "kept while asking";
    EXPECT_EQ(QuestionText(), "Restart day?");
    EXPECT_EQ(pm->confirmPanel->GetComponent<PanelsBase>()->visibleDestPos.x, 240);
    Seconds(0.6);
    Tap("ConfirmNo");
    Frames(1);
    Seconds(0.6);
    for (const auto& o : day) EXPECT_TRUE(o) << "kept after a no";
    EXPECT_TRUE(restart->buttonEnabled);
    EXPECT_EQ(StackIds(), std::vector<std::string>{"PausePanel"});
    EXPECT_EQ(gm->GetScore(), 500);
    // A restart counts only when it is carried out, so asking and declining leaves the count at 0
    // and the yes below makes it 1.
    EXPECT_EQ(gm->GetDailyRestarts(), 0);
    EXPECT_EQ(gm->GetState(), GameState::PAUSED);
    EXPECT_EQ(engine::Time::TimeScale(), timeScale);

    Tap(restart);
    Frames(1);
    Seconds(0.6);
    Tap("ConfirmYes");
    Frames(1);
    for (const auto& o : day) EXPECT_FALSE(o) << "cleared on a yes";
    EXPECT_EQ(gm->GetDailyRestarts(), 1);
}

TEST_F(CommandButtonsTest, RestartsGoBackToTheDayStartAndCountAsTheirPanelSays) {
    struct Case {
        const char* name;
        std::function<BasicButton*(GameObject*)> make;
        bool asks;
        bool backToRestartPoint;
        // What the restart adds to the day's restart count, on top of the 2 set before the tap.
        int counted;
    };
    const Case cases[] = {
        {"pause panel",
         [](GameObject* p) {
             return MakeButton<ButtonRestart>("R1", {0, -200, -2}, p);
         },
         true, true, 1},
        {"day summary",
         [](GameObject* p) {
             return MakeButton<ButtonRestartNextDay>("R2", {0, -200, -2}, p);
         },
         true, true, 0},
        {"game over",
         [](GameObject* p) {
             return MakeButton<ButtonRestartGameOver>("R3", {0, -200, -2}, p);
         },
         false, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A score of 100 goes into the restart point and 900 is the score at the tap, so the
        // result tells which one was used. Pause panel: 100 and 2 + 1 = 3 restarts. Day summary:
        // 100 and still 2. Game over: 900 and 3.
        gm->EditProgress().SetScore(100);
        gm->SaveForRestartDay();
        gm->EditProgress().SetScore(900);
        gm->SetDailyRestarts(2);
        GameObject* panel = ShowSummary();
        BasicButton* button = c.make(panel);
        Frames(1);
        // Started after the setup, so that a day start found in the log can only come from the
        // button.
        engine::LogCapture log;
        Tap(button);
        Frames(1);
        // The game over button has no question: its restart has already run in the tap and the
        // frame after it.
        if (c.asks) {
            EXPECT_EQ(QuestionText(), "Restart day?");
            Seconds(0.6);
            Tap("ConfirmYes");
        }
        EXPECT_FALSE(pm->HasActivePanels());
        EXPECT_EQ(gm->GetState(), GameState::TRANSITION) << "the day starts again";
        EXPECT_TRUE(log.Contains("GM: day started: 0"));
        EXPECT_EQ(gm->GetScore(), c.backToRestartPoint ? 100 : 900);
        EXPECT_EQ(gm->GetDailyRestarts(), 2 + c.counted);
        Restart();
    }
}

// Two command buttons tapped in one frame: the first starts, the other is ignored, so no
// question is left over a day (or a game) that has moved on without it.
TEST_F(CommandButtonsTest, TwoCommandsTappedInOneFrameStartOnlyOne) {
    struct Case {
        const char* name;
        // The order matters: `first` gets finger 0 and `second` finger 1. Menu and next are tried
        // both ways round, so neither order may let two commands through.
        std::function<BasicButton*(GameObject*)> first, second;
    };
    // Within each pair the buttons are at least 200 units apart, more than the 140 of a collider,
    // so each finger meets one button.
    const auto next = [](GameObject* p) { return MakeButton<ButtonNext>("Next", {-300, -200, -2}, p); };
    const auto menu = [](GameObject* p) { return MakeButton<ButtonMenuNextDay>("Menu", {300, -200, -2}, p); };
    const auto again = [](GameObject* p) { return MakeButton<ButtonRestartNextDay>("Again", {0, -400, -2}, p); };
    const auto back = [](GameObject* p) { return MakeButton<ButtonBackToGame>("Back", {-300, -200, -2}, p); };
    const auto leave = [](GameObject* p) { return MakeButton<ButtonMenu>("Leave", {300, -200, -2}, p); };
    const Case cases[] = {
        {"menu and next", menu, next},
        {"next and menu", next, menu},
        {"restart and menu", again, menu},
        {"back to the game and menu", back, leave},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gm->EditProgress().SetDayCount(4);
        GameObject* panel = ShowSummary();
        BasicButton* a = c.first(panel);
        BasicButton* b = c.second(panel);
        Frames(1);
        const auto at = [](const BasicButton* x) {
            return engine::Camera::Main()->WorldToScreenPoint(x->GetTransform().Position());
        };
        // Both touches are queued before the world steps, so they arrive in the same frame, as do
        // both releases below. With a step in between, the first command could finish before the
        // second button was touched at all.
        Input::QueueFingerDown(0, at(a));
        Input::QueueFingerDown(1, at(b));
        Frames(1);
        Input::QueueFingerUp(0, at(a));
        Input::QueueFingerUp(1, at(b));
        Frames(1);
        // Thirty frames, enough for a late second command to show its effect before the outcome is
        // judged.
        Seconds(1.5);
        const bool asking = pm->IsConfirmPanelActive();
        const bool moved = !pm->HasActivePanels();
        // For two booleans "not equal" means exactly one is true. Both true would be a question
        // left over a game that has moved on; both false would mean that neither command took
        // hold.
        EXPECT_NE(asking, moved) << "one command only: a question over the summary, or the summary gone";
        if (asking) {
            // The question still leads somewhere: its no gives the summary back.
            Tap("ConfirmNo");
            Seconds(0.6);
            EXPECT_FALSE(pm->IsConfirmPanelActive());
            EXPECT_EQ(StackIds(), std::vector<std::string>{kSummary});
        }
        Restart();
    }
}

// ---- Interstitials -------------------------------------------------------------------------------------------

TEST_F(CommandButtonsTest, AnInterstitialHoldsTheCommandOnlyWhileItIsOnScreen) {
    using Orvane::AdManagement::AdManager;
    using Orvane::AdManagement::MobileAdsSdk;
    // `opens` says whether the ad appears at all, `shownFor` how many seconds it stays up before
    // it can be closed.
    struct Case {
        const char* name;
        bool opens;
        double shownFor;
    };
    for (const Case& c : {Case{"fails to show", false, 0}, Case{"opens for five seconds", true, 5}}) {
        SCOPED_TRACE(c.name);
        testing::ReadyAds ads;
        AdManager* manager = ads.Start(static_cast<float>(c.shownFor));
        MobileAdsSdk::Config().failShows = !c.opens;
        Frames(2);
        // Without a ready ad the button would go ahead at once, and the test would pass without
        // having tested any waiting.
        ASSERT_TRUE(manager->CanShowInterstitial());
        gm->SetDailyRestarts(0);
        GameObject* panel = ShowSummary();
        ASSERT_EQ(engine::Time::TimeScale(), 0) << "the game stays paused behind the panel";
        auto* restart = MakeButton<ButtonRestartGameOver>("ButtonRestartGameOver", {0, -200, -2}, panel);
        Frames(1);
        Tap(restart);
        Frames(1);
        // Counts the attempt to show: the value is 1 in the failing case too.
        EXPECT_EQ(AdsShown(), 1);
        Tap(restart);  // a second tap while waiting starts nothing more
        EXPECT_EQ(AdsShown(), 1);
        // An ad that fails must release the command on its own within 2.1 s. The one that opens is
        // looked at after 3 s, while it is still up, and then given the remaining 5 - 3 = 2 s
        // before it is closed.
        Seconds(c.opens ? 3 : 2.1);
        if (c.opens) {
            EXPECT_TRUE(pm->HasActivePanels()) << "held while the ad is up";
            EXPECT_EQ(engine::Time::TimeScale(), 0) << "the panel's pause outlives the ad";
            Seconds(c.shownFor - 3);
            EXPECT_TRUE(MobileAdsSdk::PressClose());
            // The command does not run inside the closing call; it gets a frame to go on.
            Frames(1);
        }
        EXPECT_FALSE(pm->HasActivePanels());
        EXPECT_EQ(gm->GetDailyRestarts(), 1);
        Restart();
    }
}

TEST_F(CommandButtonsTest, NextGoesOnToTheNextDayAfterPayingWithOrWithoutAnAd) {
    using Orvane::AdManagement::MobileAdsSdk;
    for (const bool withAd : {false, true}) {
        SCOPED_TRACE(withAd ? "with an ad" : "without");
        testing::ReadyAds ads;
        // In the round without an ad the ad service is never started, so the button finds nothing
        // to show and goes on directly.
        if (withAd) {
            ads.Start();
            Frames(2);
        }
        // Going on must turn day 2 into 3 and drop the 3 restarts of the finished day to 0, with
        // or without an ad.
        gm->EditProgress().SetDayCount(2);
        gm->SetDailyRestarts(3);
        GameObject* panel = ShowSummary();
        auto* next = MakeButton<ButtonNext>("ButtonNext", {0, -200, -2}, panel);
        int paid = 0;
        next->SetCallback([&] { ++paid; });
        Frames(1);
        engine::LogCapture log;
        Tap(next);
        // The log line tells which way the button took, so a round cannot pass by way of the other
        // branch.
        EXPECT_TRUE(log.Contains(withAd ? "Finish panel interstitial" : "Finish panel next"));
        if (withAd) {
            EXPECT_EQ(AdsShown(), 1);
            Seconds(1.1);
            // Payment waits for the ad as well: it belongs to the command that is held back, not
            // to the tap. Without an ad it has happened by the end of the tap.
            EXPECT_EQ(paid, 0) << "held while the ad is up";
            EXPECT_TRUE(MobileAdsSdk::PressClose());
            Frames(2);
        }
        EXPECT_EQ(paid, 1);
        EXPECT_EQ(gm->GetDailyRestarts(), 0);
        EXPECT_EQ(gm->GetDayCount(), 3);
        EXPECT_FALSE(pm->HasActivePanels());
        Restart();
    }
}

// ---- The main menu -----------------------------------------------------------------------------------------------

class MainMenuTest : public CommandButtonsTest {
protected:
    // The menu script comes after the base scene, because the managers have to exist before it
    // wakes.
    void SetUp() override {
        CommandButtonsTest::SetUp();
        World::BuildScope scope;
        GameObject::Create("MenuScript")->AddComponent<MenuScript>();
    }
    // The scene as the menu shows it: the black mask gone, buttons taking touches.
    void EnterMenu() {
        // Called after the buttons are made, so they get their first frames here. The state is set
        // last, so the start of the scene cannot replace it.
        Seconds(1.5);
        gm->SetState(GameState::MENU);
    }
};

TEST_F(MainMenuTest, ContinueIsUnavailableWhenThereIsNothingToContinue) {
    // The cases sit on both sides of the limits: 7 stolen treasures can be continued and 8 cannot,
    // day 40 can and day 41 cannot. Day 0 with nothing stolen has nothing to continue.
    struct Case {
        const char* name;
        int day;
        int stolen;
        bool available;
    };
    const Case cases[] = {
        {"fresh install", 0, 0, false}, {"a day played", 3, 0, true},  {"seven stolen", 3, 7, true},
        {"game lost", 3, 8, false},     {"final battle", 40, 0, true}, {"game won", 41, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Progress is set before the button exists, so the button finds it whenever it first
        // decides whether it is available.
        gm->EditProgress().SetDayCount(c.day);
        gm->EditProgress().SetStolenTreasures(c.stolen);
        MenuButtonContinue* cont = nullptr;
        {
            World::BuildScope scope;  // the image is a setting, there before the button wakes
            cont = MenuButton<MenuButtonContinue>("MenuButtonContinue", "menulevel2", {1024, 600, -10});
            cont->imageDisabled = "button_round_disabled";
        }
        EnterMenu();
        const int disabledId = BasicButton::ImageId(cont->baseSprite.Get(), "button_round_disabled");
        // Rules out -1, the id for an image that is not found. Two failed lookups would otherwise
        // compare equal below and pass without the art.
        ASSERT_NE(disabledId, -1);
        EXPECT_EQ(cont->disabledId, disabledId);
        EXPECT_EQ(cont->inactive, !c.available);
        // Compares two truths: the disabled image is shown exactly when the button is unavailable.
        EXPECT_EQ(cont->baseSprite->SpriteId() == disabledId, !c.available);

        MenuButtonBase::ShowChildren("menulevel2");
        Seconds(0.6);
        // Showing a level normally enables its buttons, and an inactive one has to be passed over.
        // Otherwise a lost or finished game could be continued after all.
        EXPECT_EQ(cont->buttonEnabled, c.available) << "showing the level does not enable it";
        Tap(cont);
        EXPECT_EQ(gm->GetState(), c.available ? GameState::TRANSITION : GameState::MENU);
        Restart();
    }
}

TEST_F(MainMenuTest, PlayStartsAFirstGameAtOnceElseShowsTheSecondLevel) {
    struct Case {
        const char* name;
        int day;
        int stolen;
        bool secondLevel;
    };
    // The third case shows that the day alone does not decide: on day 0 with 3 treasures stolen a
    // game has begun, so the second level has to appear.
    for (const Case& c : {Case{"first game", 0, 0, false}, Case{"a day played", 2, 0, true},
                          Case{"treasures stolen on the first day", 0, 3, true}}) {
        SCOPED_TRACE(c.name);
        gm->EditProgress().SetDayCount(c.day);
        gm->EditProgress().SetStolenTreasures(c.stolen);
        auto* play = MenuButton<ButtonPlay>("ButtonPlay", "menulevel1", {1024, 600, -10});
        auto* fresh = MenuButton<MenuButtonNew>("MenuButtonNew", "menulevel2", {1024, 400, -10});
        // Serves as the probe for the second level. It starts switched off, so finding it enabled
        // later means the level was shown.
        fresh->buttonEnabled = false;
        EnterMenu();

        // Only in the menu.
        gm->SetState(GameState::PLAYING);
        Tap(play);
        EXPECT_TRUE(play->buttonEnabled);
        gm->SetState(GameState::MENU);

        Tap(play);
        // Both taps count here, the refused one outside the menu and the accepted one, because
        // Clicks() was not called in between.
        EXPECT_EQ(Clicks(), 2);
        EXPECT_FALSE(play->buttonEnabled);
        Seconds(0.6);
        EXPECT_EQ(fresh->buttonEnabled, c.secondLevel);
        EXPECT_EQ(gm->GetState(), c.secondLevel ? GameState::MENU : GameState::TRANSITION);
        Restart();
    }
}

TEST_F(MainMenuTest, TheLevelButtonsSwitchTheMenuGroups) {
    auto* play = MenuButton<ButtonPlay>("ButtonPlay", "menulevel1", {1024, 700, -10});
    auto* fresh = MenuButton<MenuButtonNew>("MenuButtonNew", "menulevel2", {700, 500, -10});
    auto* back = MenuButton<MenuButtonBack>("MenuButtonBack", "menulevel2", {1300, 500, -10});
    auto* start = MenuButton<MenuButtonNewStart>("MenuButtonNewStart", "menulevel3", {700, 300, -10});
    auto* backNew = MenuButton<MenuButtonBackNewGame>("MenuButtonBackNewGame", "menulevel3", {1300, 300, -10});
    EnterMenu();
    // Returns the flags in the order given, so a whole group is compared at once and a failure
    // prints all of its states.
    const auto enabled = [](std::initializer_list<BasicButton*> buttons) {
        std::vector<bool> out;
        for (BasicButton* b : buttons) out.push_back(b->buttonEnabled);
        return out;
    };
    // All buttons are made in their shown place. Hiding levels 2 and 3 first gives the starting
    // point of the real menu, with only the first level in view.
    MenuButtonBase::HideChildren("menulevel2");
    MenuButtonBase::HideChildren("menulevel3");
    Seconds(0.6);

    MenuButtonBase::ShowChildren("menulevel2");
    Seconds(0.6);
    // Each tap must switch off the level it leaves and switch on the one it goes to: new game
    // leads from 2 to 3, its back button from 3 to 2, and the other back button from 2 to 1.
    Tap(fresh);
    Seconds(0.6);
    EXPECT_EQ(enabled({fresh, back, start, backNew}), (std::vector<bool>{false, false, true, true}));
    Tap(backNew);
    Seconds(0.6);
    EXPECT_EQ(enabled({fresh, back, start, backNew}), (std::vector<bool>{true, true, false, false}));
    Tap(back);
    Seconds(0.6);
    EXPECT_EQ(enabled({play, fresh, back}), (std::vector<bool>{true, false, false}));

    // A back button without a parent switches nothing.
    auto* loose = MakeButton<MenuButtonBack>("LooseBack", {1800, 100, -10});
    Frames(1);
    Tap(loose);
    Seconds(0.6);
    // The press itself was taken, which is why the button is off. Just the switching of levels is
    // left out, and the flags of the others stay as they were.
    EXPECT_FALSE(loose->buttonEnabled);
    EXPECT_EQ(enabled({play, fresh, back}), (std::vector<bool>{true, false, false}));
}

TEST_F(MainMenuTest, NewGameKeepsTheFortuneAndResetRaisesASmallOne) {
    struct Case {
        const char* name;
        std::function<BasicButton*()> make;
        // Both cases start from 300 coins: a new game keeps the 300, a reset lifts them to 5000.
        int coinsAfter;
    };
    const Case cases[] = {
        {"new",
         [this] {
             return MenuButton<MenuButtonNewStart>("MenuButtonNewStart", "menulevel3", {700, 300, -10});
         },
         300},
        {"reset",
         [this] {
             return MenuButton<MenuButtonNewReset>("MenuButtonNewReset", "menulevel3", {700, 300, -10});
         },
         5000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gm->EditProgress().SetCoins(300);
        // Writes the 300 coins first, so the store already holds a known amount when the button
        // starts the new game.
        gm->SavePrefs();
        BasicButton* button = c.make();
        EnterMenu();
        Tap(button);
        EXPECT_FALSE(button->buttonEnabled);
        EXPECT_EQ(gm->GetState(), GameState::TRANSITION);
        ASSERT_TRUE(store->Reopen());
        EXPECT_EQ(Stored(PrefKeys::amountOfCoins.name), c.coinsAfter);
        EXPECT_EQ(Stored(PrefKeys::lastDay.name), 0);
        Restart();
    }
}

// ---- The practice's ready button --------------------------------------------------------------------------------

class PracticeDoneTest : public CommandButtonsTest {
protected:
    // Builds a practice in progress on top of the base scene: a pulsing dragon, a spawner in the
    // gun practice, three flies and the ready button made from its real template.
    void SetUp() override {
        CommandButtonsTest::SetUp();
        {
            // The dragon, pulsing ready to fire.
            World::BuildScope scope;
            dragon = GameObject::Create("Cheerleader")->AddComponent<Fluffy>();
        }
        dragon->isPulsating = true;
        spawner = testing::CreateStandInSpawner(PlayState::PRACTICE_GUN);
        // The subscriptions are kept in members, so that the listeners last for the whole test and
        // not just for SetUp.
        feeding = GameManager::DragonFliesSet().Listen([this](int n) { dragonFlies = n; });
        practiceEnded = ButtonPracticeDone::GunPracticeEnded().Listen([this](float t) {
            endTime = t;
            ++reported;
        });
        World::BuildScope scope;
        for (int i = 0; i < 3; ++i) flies.emplace_back(GameObject::Create("Fly"));
        for (auto& f : flies) f->SetTag("fly");
        // The restart point is saved with 2 flies on purpose. When the practice restarts the day
        // with 8, that number cannot have come from here.
        gm->SetNumberOfFlies(2);
        gm->SaveForRestartDay();
        GameObject* anchor = GameObject::Create("Anchor_LC");
        anchor->GetTransform().SetPosition({0, 768, 0});
        // The anchor sits at the middle of the left edge, (0, 768), so the local offset of 300
        // puts the button at (300, 768) on the reference frame.
        engine::Instantiate(engine::Resources::Load(kPracticeDoneButtonPath), &anchor->GetTransform())
            ->GetTransform()
            .SetLocalPosition({300, 0, -240});
    }
    // Looks the button up afresh at each call and gives null if it is missing, so no pointer is
    // kept across a restart of the day.
    ButtonPracticeDone* Ready() const {
        GameObject* o = GameObject::Find("ReadyButton");
        return o ? o->GetComponent<ButtonPracticeDone>() : nullptr;
    }

    Spawn* spawner = nullptr;
    engine::Subscription feeding;
    Fluffy* dragon = nullptr;
    // Starts at -1, which no report gives, so a missing report differs from a count of zero. The
    // end time uses the same mark.
    int dragonFlies = -1;
    float endTime = -1;
    int reported = 0;
    engine::Subscription practiceEnded;
    std::vector<engine::Handle<GameObject>> flies;
};

TEST_F(PracticeDoneTest, TheTemplateIsABigGreenReadyButton) {
    // The copy carries the template's name with "(Clone)" added, so the plain name would not find
    // it.
    GameObject* root = GameObject::Find("PracticeDoneButton(Clone)");
    ASSERT_NE(root, nullptr);
    ButtonPracticeDone* ready = Ready();
    ASSERT_NE(ready, nullptr);
    EXPECT_EQ(ready->GetTransform().Parent(), &root->GetTransform());
    EXPECT_EQ(ready->imageNormal, "button_big_green");
    const auto* caption = ready->GetGameObject().GetComponentInChildren<engine::TextLabel>(true);
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->Text(), "READY");
}

// The gun practice ends in two stages. The press clears the flies, feeds the dragon 8, stops its
// pulse, reports the end and opens the control help. The day starts again only after that help has
// left the stack.
TEST_F(PracticeDoneTest, TheGunPracticeShowsTheControlHelpAndRestartsOnceTheStackIsEmpty) {
    Frames(1);
    gm->SetState(GameState::PLAYING);
    engine::LogCapture log;
    Tap(Ready());
    EXPECT_EQ(Clicks(), 1);
    for (const auto& f : flies) EXPECT_FALSE(f);
    EXPECT_EQ(dragonFlies, 8);
    EXPECT_FALSE(dragon->isPulsating) << "the dragon's pulse stops";
    EXPECT_GE(endTime, 0);
    EXPECT_EQ(reported, 1);
    EXPECT_EQ(gm->GetHelpPanelStatus("gun_practice"), 1);
    EXPECT_EQ(gm->GetHelpPanelStatus("fluffy_practice"), 0);
    ASSERT_EQ(StackIds(), std::vector<std::string>{"practice_gun_ctrl"});

    // While the help is up the ready button takes no second press.
    Tap(Ready());
    EXPECT_EQ(StackIds().size(), 1u);
    // A full second passes with the help open, to show that the restart waits for the panel and
    // not for a timer of that length.
    Seconds(1);
    EXPECT_FALSE(log.Contains("GM: day started: 0"));

    pm->RemovePanel();
    Frames(2);
    EXPECT_TRUE(log.Contains("GM: day started: 0"));
    EXPECT_EQ(gm->GetState(), GameState::TRANSITION);
    // The 8 flies given at the press must survive the restart. Falling back to the saved restart
    // point would give 2.
    EXPECT_EQ(gm->GetFlies(), 8) << "the restarted day begins with the practice's flies";
    // A practice is not a lost day, so this restart is not counted.
    EXPECT_EQ(gm->GetDailyRestarts(), 0);
    ASSERT_TRUE(store->Reopen());
    EXPECT_EQ(Stored("gun_practice"), 1) << "saved with the restart";
}

// With the spawner in the dragon practice the same button skips the control help, so the day has
// started again by the end of the tap. The listener for the gun practice must hear nothing, which
// leaves the end time at -1.
TEST_F(PracticeDoneTest, TheDragonPracticeRestartsAtOnceAndReportsNoGunPractice) {
    spawner->currentPlayState = PlayState::PRACTICE_FLUFFY;
    Frames(1);
    gm->SetState(GameState::PLAYING);
    engine::LogCapture log;
    Tap(Ready());
    EXPECT_EQ(gm->GetHelpPanelStatus("fluffy_practice"), 1);
    EXPECT_EQ(gm->GetHelpPanelStatus("gun_practice"), 0);
    EXPECT_EQ(reported, 0);
    EXPECT_EQ(endTime, -1);
    EXPECT_FALSE(pm->HasActivePanels());
    EXPECT_TRUE(log.Contains("GM: day started: 0"));
}

// An open panel blocks the whole command: the click sounds, but the dragon keeps pulsing, no
// practice is marked as done and no help is added to the stack.
TEST_F(PracticeDoneTest, NothingHappensWhileAPanelIsUp) {
    ShowSummary();
    Tap(Ready());
    EXPECT_EQ(Clicks(), 1);
    EXPECT_TRUE(dragon->isPulsating);
    EXPECT_EQ(gm->GetHelpPanelStatus("gun_practice"), 0);
    EXPECT_EQ(StackIds(), std::vector<std::string>{kSummary});
}

// ---- Answers and the shop's back button ------------------------------------------------------------------------

TEST_F(CommandButtonsTest, TheQuestionButtonsAnswerOnceAndTheShopBackChecksTheArrowsFirst) {
    pm->ShowConfirmPanel("ConfirmPanel", "Main Menu?");
    Seconds(0.6);
    ASSERT_NE(GameObject::Find("ConfirmYes")->GetComponent<ConfirmYes>(), nullptr);
    ASSERT_NE(GameObject::Find("ConfirmNo")->GetComponent<ConfirmNo>(), nullptr);
    Tap("ConfirmYes");
    EXPECT_EQ(pm->GetConfirmStatus(), 1);
    // The question is still sliding out at this point, so its no button can still be touched. The
    // status has to stay 1, or the command that reads it later would get the wrong answer.
    Tap("ConfirmNo");
    EXPECT_EQ(pm->GetConfirmStatus(), 1) << "the question is leaving; the first answer stands";
    Seconds(0.6);
    EXPECT_FALSE(pm->IsConfirmPanelActive());

    GameObject* shop = ShowSummary();
    auto* back = MakeButton<ButtonArrowShopBack>("ButtonBack", {0, -200, -2}, shop);
    std::vector<std::string> calls;
    // Notes at the moment of the event whether the panel is still on the stack. Listeners have to
    // be told before the panel is removed, as they may still need it to check the arrows.
    engine::Subscription pressed = ButtonArrowShopBack::Pressed().Listen([&](const GameObject& button) {
        calls.push_back(button.Name() + (pm->HasActivePanels() ? " with the shop up" : " after"));
    });
    Frames(1);
    // Disabled means two things here: the art fades to an alpha of 0.4, and a tap neither raises
    // the event nor closes the panel. Enabling has to undo both.
    back->DisableButton();
    EXPECT_FLOAT_EQ(back->baseSprite->GetColor().a, 0.4f);
    Tap(back);
    EXPECT_TRUE(calls.empty());
    back->EnableButton();
    EXPECT_FLOAT_EQ(back->baseSprite->GetColor().a, 1);
    Tap(back);
    // Exactly one entry: the earlier tap on the disabled button left none, and the accepted one
    // raises the event once.
    EXPECT_EQ(calls, std::vector<std::string>{"ButtonBack with the shop up"});
    EXPECT_FALSE(pm->HasActivePanels());
}

}  // namespace
}  // namespace hamfall
