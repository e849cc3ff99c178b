/*
 * Steps a small game world frame by frame and checks what the escape key and a loss of focus do in
 * it. The fixture registers panels whose buttons add to the shared Clicks() map, then starts the
 * game and panel managers and sets the state to PLAYING. The key tests add a BackKey, press escape
 * and read the map to see which button was hit. The counting buttons do not close their panels, so
 * the tests do that themselves and then step enough frames for the panel to leave.
 */
#include "ui/BackKey.h"

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "game/GameManager.h"
#include "ui/BasicButton.h"
#include "ui/MenuButtonBase.h"
#include "ui/PanelManager.h"
#include "ui/PanelsBase.h"
#include "ui/PauseOnFocusLoss.h"

#include "support/TempStore.h"
#include "support/TestPanel.h"
#include "support/WorldTest.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>

namespace hamfall {
namespace {

using engine::GameObject;
using engine::World;

// Counts the clicks of every button by name.
std::map<std::string, int>& Clicks() {
    // One map serves both button classes and outlives the single test, which is why SetUp clears
    // it. Reading a name that was never pressed inserts it with 0, so tests can compare without
    // looking it up first.
    static std::map<std::string, int> clicks;
    return clicks;
}

class CountingButton : public BasicButton {
public:
    void OnButtonPress() override { ++Clicks()[GetGameObject().Name()]; }
};

class CountingMenuButton : public MenuButtonBase {
public:
    // The same count for buttons derived from MenuButtonBase, which carry the buttonEnabled flag
    // that the menu test switches off.
    void OnButtonPress() override { ++Clicks()[GetGameObject().Name()]; }
};

using testing::BuildTestPanel;

// Each panel but the pause panel (built in the fixture) and the button that closes it.
constexpr std::pair<const char*, const char*> kClosers[] = {
    {"TestOptions", "ButtonOK"},
    {"ArrowShopPanel", "ButtonBack"},
    {"AchievementsPanel", "ButtonHideAchievements"},
};

// A started game manager and panel stack over a real store, with a pause panel and a plain
// panel in the catalogue, each with the buttons the key presses.
class BackKeyTest : public testing::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Clicks().clear();
        // The store is opened before the game manager is created, as the manager is to run over
        // it.
        store = std::make_unique<testing::TempStore>("hamfall-backkey");
        ASSERT_TRUE(store->Opened());
        // The panel list below names this object as the anchor of its panels, so it is created
        // before any of them is shown.
        GameObject::Create("Anchor_MC")->GetTransform().SetPosition({1024, 768, 0});
        gm = GameManager::Create();
        engine::Resources::Register("Panels/PausePanel", [] {
            GameObject* p = BuildTestPanel("PausePanel");
            GameObject* b = GameObject::Create("ButtonBackToGame");
            b->GetTransform().SetParent(&p->GetTransform(), false);
            b->AddComponent<CountingButton>();
            return p;
        });
        // Panels that close with a button of their own, and one that closes with OK.
        for (const auto& [panel, button] : kClosers) {
            // The names are copied into strings and captured by value, because the function may
            // run long after this loop has ended.
            const std::string id = panel, name = button;
            engine::Resources::Register("Panels/" + id, [id, name] {
                GameObject* p = BuildTestPanel(id);
                GameObject* b = GameObject::Create(name);
                b->GetTransform().SetParent(&p->GetTransform(), false);
                b->AddComponent<CountingButton>();
                return p;
            });
        }
        pm = PanelManager::Create();
        // Pairs of panel id and anchor name. The ids repeat the names registered above behind
        // "Panels/".
        pm->panels = {{"PausePanel", "Anchor_MC"},
                      {"TestOptions", "Anchor_MC"},
                      {"ArrowShopPanel", "Anchor_MC"},
                      {"AchievementsPanel", "Anchor_MC"}};
        // The new managers get one frame before the state is forced, so their first step does not
        // run after it.
        Frames(1);
        gm->SetState(GameState::PLAYING);
        engine::Time::SetTimeScale(1);
    }
    void TearDown() override {
        // The world goes first, so that its objects are gone before the store they worked on is
        // closed.
        WorldTest::TearDown();
        store.reset();
    }
    static void Frames(int n) {
        // A frame is 0.05 seconds, so the Frames(30) used after closing a panel stands for 1.5
        // seconds.
        for (int i = 0; i < n; ++i) World::Get().Step(0.05);
    }
    static void PressEscape() {
        // Down and up get a frame each, so the key is released again and the next call counts as a
        // new press.
        engine::Input::QueueKey("escape", true);
        Frames(1);
        engine::Input::QueueKey("escape", false);
        Frames(1);
    }
    BackKey* Key(BackKey::Where where) {
        auto* key = GameObject::Create("BackKey")->AddComponent<BackKey>();
        // Set before the first frame runs, so the component does not spend a step with another
        // setting.
        key->where = where;
        Frames(1);
        return key;
    }
    std::unique_ptr<testing::TempStore> store;
    GameManager* gm = nullptr;
    PanelManager* pm = nullptr;
};

TEST_F(BackKeyTest, InADayItIsThePauseButtonAndThePausePanelsResume) {
    GameObject::Create("ButtonPause")->AddComponent<CountingButton>();
    Key(BackKey::Where::DAY);
    PressEscape();
    EXPECT_EQ(Clicks()["ButtonPause"], 1);

    pm->ShowPanel("PausePanel");
    Frames(2);
    PressEscape();
    EXPECT_EQ(Clicks()["ButtonBackToGame"], 1);
    // Still 1 from the first press: with the pause panel open, the key goes to the panel and not
    // to the button behind it.
    EXPECT_EQ(Clicks()["ButtonPause"], 1);
}

TEST_F(BackKeyTest, AnotherPanelIsClosedByItsOwnButtonAndAQuestionIsAnsweredNo) {
    Key(BackKey::Where::DAY);
    for (const auto& [panel, button] : kClosers) {
        SCOPED_TRACE(panel);
        pm->ShowPanel(panel);
        Frames(2);
        PressEscape();
        EXPECT_EQ(Clicks()[button], 1);
        // The counting button left the panel open. It is removed by hand and given time to leave,
        // so that the next panel shown is the one the key meets.
        pm->RemovePanel();
        Frames(30);
    }
    // This panel lies under the question, to show which of the two gets the key.
    pm->ShowPanel("TestOptions");
    Frames(2);

    pm->ShowConfirmPanel("ConfirmPanel", "Sure?", 0);
    Frames(2);
    ASSERT_TRUE(pm->IsConfirmPanelActive());
    PressEscape();
    // Status 0 is the answer no.
    EXPECT_EQ(pm->GetConfirmStatus(), 0);
    // The 1 comes from the loop above. A second click would mean that the key had reached the
    // panel under the question.
    EXPECT_EQ(Clicks()["ButtonOK"], 1);
}

TEST_F(BackKeyTest, InTheMenuItIsTheBackButtonOfTheLevelShown) {
    gm->SetState(GameState::MENU);
    struct Level {
        const char* tag;
        const char* button;
    };
    for (const Level& l : {Level{"menulevel2", "MenuButtonBack"}, Level{"menulevel3", "MenuButtonBackNewGame"}}) {
        GameObject* o = GameObject::Create(l.button);
        o->SetTag(l.tag);
        o->AddComponent<CountingMenuButton>();
    }
    Key(BackKey::Where::MENU);
    Frames(1);
    // Both levels take clicks here: the deeper one wins.
    PressEscape();
    EXPECT_EQ(Clicks()["MenuButtonBackNewGame"], 1);
    EXPECT_EQ(Clicks()["MenuButtonBack"], 0);

    // With the deeper button disabled the key falls back to the level above it, which shows that
    // the choice depends on the button's state and not on the tag alone.
    GameObject::Find("MenuButtonBackNewGame")->GetComponent<MenuButtonBase>()->buttonEnabled = false;
    PressEscape();
    EXPECT_EQ(Clicks()["MenuButtonBack"], 1);
}

TEST_F(BackKeyTest, OnTheFirstMenuLevelItAsksBeforeQuitting) {
    gm->SetState(GameState::MENU);
    // Stands for the first level, which has no back button that the key could press.
    GameObject* play = GameObject::Create("ButtonPlay");
    play->SetTag("menulevel1");
    play->AddComponent<CountingMenuButton>();
    Key(BackKey::Where::MENU);

    PressEscape();
    ASSERT_TRUE(pm->IsConfirmPanelActive());
    // Answers no, which must leave the quit request unset.
    pm->HideConfirmPanel(0);
    Frames(2);
    EXPECT_FALSE(engine::Application::QuitRequested());

    Frames(30);  // the question slides away
    PressEscape();
    ASSERT_TRUE(pm->IsConfirmPanelActive());
    pm->HideConfirmPanel(1);
    Frames(2);
    EXPECT_TRUE(engine::Application::QuitRequested());
    // The request is held by the application and not by this fixture, so it is cleared here to
    // keep it from reaching later tests.
    engine::Application::ClearQuit();
    // The key must not press the one button of this level on its way to the question.
    EXPECT_EQ(Clicks()["ButtonPlay"], 0);
}

// Losing the focus in a day opens the pause panel; the day stays paused when the focus comes
// back; a loss during a wipe pauses the day once it plays.
TEST_F(BackKeyTest, FocusLossPausesTheDayUntilThePlayerResumes) {
    auto* pauser = GameObject::Create("Pauser")->AddComponent<PauseOnFocusLoss>();
    Frames(1);

    engine::Application::BroadcastFocus(false);
    Frames(2);
    ASSERT_TRUE(pm->HasActivePanels());
    EXPECT_EQ(pm->GetTopmostWindow()->panelId, "PausePanel");
    EXPECT_EQ(gm->GetState(), GameState::PAUSED);
    engine::Application::BroadcastFocus(true);
    Frames(10);
    EXPECT_EQ(gm->GetState(), GameState::PAUSED);
    // A time scale of 0 confirms that the day really stands still, beyond what the state says.
    EXPECT_EQ(engine::Time::TimeScale(), 0);

    pm->RemovePanel();
    Frames(30);
    // The test does not set this state itself: closing the pause panel must have resumed the day.
    ASSERT_EQ(gm->GetState(), GameState::PLAYING);
    gm->SetState(GameState::TRANSITION);
    // The second way in: a pause of the application must be handled like a loss of focus.
    engine::Application::BroadcastPause(true);
    Frames(2);
    EXPECT_FALSE(pm->HasActivePanels());
    // During the transition no panel opens; the pause is just remembered in this flag, and it is
    // cleared once the panel has been shown.
    EXPECT_TRUE(pauser->pending);
    gm->SetState(GameState::PLAYING);
    Frames(2);
    EXPECT_TRUE(pm->HasActivePanels());
    EXPECT_FALSE(pauser->pending);
}

}  // namespace
}  // namespace hamfall
