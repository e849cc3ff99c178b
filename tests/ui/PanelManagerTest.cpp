/*
 * Checks how panels are shown, stacked, hidden and removed, and what that does to the game state,
 * the time scale and the mask behind them. The fixture registers test panels as templates and
 * lists them in the manager's catalogue, so showing one goes from id to template to an object
 * under the anchor. The stack changes at once, while slides and the end of objects need stepped
 * frames, hence the waits before positions and handles are checked. Questions run beside the stack
 * with their own object, answer and, if asked for, mask. Some tests reach the manager through the
 * installed IPanelStack interface instead.
 */
#include "ui/PanelManager.h"

#include "engine/GameObject.h"
#include "engine/Installed.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/TextLabel.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "game/GameManager.h"
#include "game/IPanelStack.h"
#include "ui/ConfirmPanel.h"
#include "ui/GenericButton.h"
#include "ui/PanelTemplates.h"
#include "ui/PanelsBase.h"
#include "ui/Popup.h"

#include "support/TempStore.h"
#include "support/TestPanel.h"
#include "support/WorldTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace hamfall {
namespace {

using engine::GameObject;
using engine::Vector3;
using engine::World;

using testing::BuildTestPanel;

// A real store, a game manager playing, the scene's centre and a started panel manager with
// three test panels in its catalogue.
class PanelManagerTest : public testing::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        store = std::make_unique<testing::TempStore>("hamfall-panels");
        ASSERT_TRUE(store->Opened());
        anchor = GameObject::Create("Anchor_MC");
        // Away from the origin, so a panel's local position differs from its world position and
        // the two cannot be confused in a check.
        anchor->GetTransform().SetPosition({1024, 768, 0});
        gm = GameManager::Create();
        // Each lambda copies the pointer to a string literal, so it stays valid after the loop,
        // when a panel is built from it.
        for (const char* id : {"TestA", "TestB", "TestC"})
            engine::Resources::Register(std::string("Panels/") + id, [id] { return BuildTestPanel(id); });
        pm = PanelManager::Create();
        // An entry joins a panel id to the name of the anchor it hangs under. A registered
        // template alone does not make an id showable.
        for (const char* id : {"TestA", "TestB", "TestC"}) pm->panels.push_back({id, "Anchor_MC"});
        Frames(1);
        // Set after the first frame: the tests start from a running game, so that a pause made by
        // a panel can be seen.
        gm->SetState(GameState::PLAYING);
        engine::Time::SetTimeScale(1);
    }
    void TearDown() override {
        // The base teardown runs while the store still exists; the store goes last. The screen
        // size is global, so it is set to the size that the ratio checks count on.
        WorldTest::TearDown();
        engine::Screen::SetSize(1920, 1080);
        store.reset();
    }

    // Real seconds in frames of 0.05 s, whatever the time scale.
    static void Seconds(double s) {
        // The small margin keeps rounding in the summed steps from adding a frame: 0.6 s is meant
        // to be 12 steps.
        for (double t = 0; t < s - 1e-9; t += 0.05) World::Get().Step(0.05);
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) World::Get().Step(0.05);
    }
    // Ids from the bottom of the stack to the top.
    std::vector<std::string> StackIds() const {
        std::vector<std::string> ids;
        for (const auto& item : pm->windowStack) ids.push_back(item.panelId);
        return ids;
    }
    // Position relative to the parent, which for a shown panel is the anchor.
    static Vector3 Local(GameObject* o) { return o->GetTransform().LocalPosition(); }

    std::unique_ptr<testing::TempStore> store;
    GameObject* anchor = nullptr;
    GameManager* gm = nullptr;
    PanelManager* pm = nullptr;
};

TEST_F(PanelManagerTest, StartsWithTheScreenRatioTheCatalogueAndItsHooks) {
    EXPECT_EQ(PanelManager::GetInstance(), pm);
    EXPECT_FLOAT_EQ(pm->panelSizeRatio, 0.75f);  // 1920 × 1080
    // -1 stands for no answer yet; the question tests below get 1 from the yes button and 0 from
    // the no button.
    EXPECT_EQ(pm->GetConfirmStatus(), -1);
    EXPECT_FALSE(pm->IsConfirmPanelActive());
    // The fixture did not add this entry; the manager brings it along.
    ASSERT_NE(pm->GetPanel("PausePanel"), nullptr);
    EXPECT_EQ(pm->GetPanel("PausePanel")->targetAnchor, "Anchor_MC");
    EXPECT_EQ(pm->GetPanel(""), nullptr);
    EXPECT_EQ(pm->GetPanel("ConfirmPanel"), nullptr);  // questions are not stacked
    EXPECT_NE(engine::Resources::Load(kConfirmPanelPath), nullptr);
    EXPECT_NE(engine::Resources::Load(kPausePanelPath), nullptr);
    // Create returns the living manager and makes no second one.
    EXPECT_EQ(PanelManager::Create(), pm);

    IPanelStack& stack = engine::Installed<IPanelStack>::Get();
    ASSERT_TRUE(stack.Available());
    stack.ShowPanel("TestA");
    EXPECT_TRUE(stack.IsPanelActive());
    EXPECT_EQ(stack.ConfirmStatus(), -1);

    // The interface reference is still used after the manager has gone. It must then report that
    // it is not available and has no active panel, although TestA was showing.
    engine::Destroy(&pm->GetGameObject());
    Frames(1);
    EXPECT_EQ(PanelManager::GetInstance(), nullptr);
    EXPECT_FALSE(stack.Available());
    EXPECT_FALSE(stack.IsPanelActive());
}

TEST_F(PanelManagerTest, ShowingPausesBehindOneMaskAndStacksNearerTheViewer) {
    PanelsBase* a = pm->ShowPanel("TestA");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(gm->GetState(), GameState::PAUSED);
    EXPECT_EQ(engine::Time::TimeScale(), 0);
    EXPECT_EQ(gm->Masks()->GetMaskCounter(), 1);
    GameObject* aObj = &a->GetGameObject();
    EXPECT_EQ(aObj->GetTransform().Parent(), &anchor->GetTransform());
    Seconds(0.6);
    // The first panel rests at depth -280. The next one opened over it stands 20 nearer, at -300.
    EXPECT_EQ(Local(aObj), Vector3(0, 0, -280));

    PanelsBase* b = pm->ShowPanel("TestB");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(gm->Masks()->GetMaskCounter(), 1);  // nested panels share the mask
    Seconds(0.6);
    GameObject* bObj = &b->GetGameObject();
    EXPECT_EQ(Local(bObj), Vector3(0, 0, -300));
    EXPECT_EQ(Local(aObj), Vector3(0, -1300, -280));  // slid out, kept
    EXPECT_EQ(StackIds(), (std::vector<std::string>{"TestA", "TestB"}));
    EXPECT_EQ(pm->GetTopmostWindow()->panelId, "TestB");

    // A panel can be on the stack once: the second request returns null and changes nothing.
    EXPECT_EQ(pm->ShowPanel("TestA"), nullptr);  // already stacked
    EXPECT_EQ(StackIds().size(), 2u);

    engine::Handle<GameObject> bGone(bObj);
    pm->RemovePanel();
    // Remembers the removal until the next panel is shown, which moves that panel one step nearer
    // and clears the flag.
    EXPECT_EQ(pm->hadPrevPanel, 1);
    Seconds(0.6);
    EXPECT_FALSE(bGone);
    EXPECT_EQ(Local(aObj), Vector3(0, 0, -280));
    EXPECT_EQ(gm->GetState(), GameState::PAUSED);

    // One step nearer after a removal, then the flag is cleared.
    PanelsBase* c = pm->ShowPanel("TestC");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(pm->hadPrevPanel, 0);
    Seconds(0.6);
    // -280, less 20 for the panel below and 20 for the earlier removal. Without the removal it
    // would be -300.
    EXPECT_EQ(Local(&c->GetGameObject()).z, -320);
    EXPECT_EQ(StackIds(), (std::vector<std::string>{"TestA", "TestC"}));
}

// The last panel closed leaves the extra step behind for the next one (a help panel closed, then
// the pause panel): the panel opened over that one still stands in front of it.
TEST_F(PanelManagerTest, APanelOverOneOpenedAfterARemovalStandsInFrontOfIt) {
    ASSERT_NE(pm->ShowPanel("TestA"), nullptr);
    Seconds(0.6);
    pm->RemovePanel();
    Seconds(0.6);
    PanelsBase* b = pm->ShowPanel("TestB");
    ASSERT_NE(b, nullptr);
    Seconds(0.6);
    EXPECT_EQ(Local(&b->GetGameObject()).z, -300);  // one step nearer after the removal
    PanelsBase* c = pm->ShowPanel("TestC");
    ASSERT_NE(c, nullptr);
    Seconds(0.6);
    // Counting only the panels below would give -300, exactly where the panel under it stands. The
    // depth has to follow from that panel's own.
    EXPECT_EQ(Local(&c->GetGameObject()).z, -320) << "not at the depth of the panel below";
}

TEST_F(PanelManagerTest, RemovingTheLastPanelResumesAsAskedAndCallsBackAtOnce) {
    // One way of closing the last panel, with the state and time scale expected afterwards. When
    // canResume is false, toTransition makes no difference: the game stays paused.
    struct Case {
        bool toTransition;
        bool canResume;
        GameState after;
        float timeScale;
    };
    for (const Case& c : {Case{false, true, GameState::PLAYING, 1}, Case{true, true, GameState::TRANSITION, 1},
                          Case{false, false, GameState::PAUSED, 0}, Case{true, false, GameState::PAUSED, 0}}) {
        SCOPED_TRACE(std::to_string(c.toTransition) + " " + std::to_string(c.canResume));
        // Cases end in different states, so each one starts again from a running game.
        gm->SetState(GameState::PLAYING);
        engine::Time::SetTimeScale(1);
        ASSERT_NE(pm->ShowPanel("TestA"), nullptr);
        Seconds(0.6);
        int calls = 0;
        pm->RemovePanel([&calls] { ++calls; }, c.toTransition, c.canResume);
        // The callback runs inside RemovePanel, before any frame is stepped.
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(pm->HasActivePanels());
        Seconds(2);
        EXPECT_EQ(gm->GetState(), c.after);
        EXPECT_EQ(engine::Time::TimeScale(), c.timeScale);
        // Without a resume the mask stays up for the panel that follows.
        EXPECT_EQ(gm->Masks()->GetMaskCounter(), c.canResume ? 0 : 1);
        if (!c.canResume) {
            // The caller shows its next panel; closing that one resumes.
            ASSERT_NE(pm->ShowPanel("TestB"), nullptr);
            // The new panel takes over the mask left standing. A count of 2 here would leave one
            // mask behind after the single removal below.
            EXPECT_EQ(gm->Masks()->GetMaskCounter(), 1);
            pm->RemovePanel();
            Seconds(2);
            EXPECT_EQ(gm->GetState(), GameState::PLAYING);
            EXPECT_EQ(gm->Masks()->GetMaskCounter(), 0);
        }
    }
    // An empty stack: nothing, and no callback.
    int calls = 0;
    pm->RemovePanel([&calls] { ++calls; });
    EXPECT_EQ(calls, 0);
}

TEST_F(PanelManagerTest, AnUnknownIdShowsNothingAndLeavesTheGameRunning) {
    // ConfirmPanel does have a template but no catalogue entry, so it cannot be put on the stack.
    for (const char* id : {"NoSuchPanel", "", "ConfirmPanel"}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(pm->ShowPanel(id), nullptr);
        EXPECT_FALSE(pm->HasActivePanels());
        // A failed show must not pause the game: with nothing on the stack, no removal could
        // resume it.
        EXPECT_EQ(gm->GetState(), GameState::PLAYING);
        EXPECT_EQ(engine::Time::TimeScale(), 1);
        EXPECT_EQ(gm->Masks()->GetMaskCounter(), 0);
    }
    // In the catalogue but without a template: the same.
    pm->panels.push_back({"NoTemplate", "Anchor_MC"});
    EXPECT_EQ(pm->ShowPanel("NoTemplate"), nullptr);
    EXPECT_FALSE(pm->HasActivePanels());
    EXPECT_EQ(gm->GetState(), GameState::PLAYING);

    // Over a shown panel, that panel stays shown.
    PanelsBase* a = pm->ShowPanel("TestA");
    ASSERT_NE(a, nullptr);
    // The lookup has to fail before the current panel is slid out, or the player would face an
    // empty pause.
    EXPECT_EQ(pm->ShowPanel("NoSuchPanel"), nullptr);
    Seconds(0.6);
    EXPECT_EQ(Local(&a->GetGameObject()), Vector3(0, 0, -280));
    EXPECT_EQ(StackIds(), (std::vector<std::string>{"TestA"}));
}

TEST_F(PanelManagerTest, TopWindowHidesAndShowsAgainAndResetForgetsTheStack) {
    PanelsBase* a = pm->ShowPanel("TestA");
    ASSERT_NE(a, nullptr);
    Seconds(0.6);
    // Hiding slides the panel out but leaves it on the stack, so ShowTopWindow can bring the same
    // object back.
    pm->HideTopWindow();
    Seconds(0.6);
    GameObject* aObj = &a->GetGameObject();
    EXPECT_EQ(Local(aObj), Vector3(0, -1300, -280));
    pm->ShowTopWindow();
    Seconds(0.6);
    EXPECT_EQ(Local(aObj), Vector3(0, 0, -280));

    // A show that overtakes a hide keeps the panel.
    pm->HideTopWindow();
    // Shorter than the slide, so the show arrives while the panel is still on its way out.
    Seconds(0.2);
    pm->ShowTopWindow();
    Seconds(0.6);
    EXPECT_EQ(Local(aObj), Vector3(0, 0, -280));

    // A removal soon after a hide ends the panel with its own slide, not the earlier one's.
    ASSERT_NE(pm->ShowPanel("TestB"), nullptr);
    GameObject* bObj = pm->GetTopmostWindow()->panelObject.Get();
    engine::Handle<GameObject> bHandle(bObj);
    Seconds(0.6);
    pm->HideTopWindow();
    Seconds(0.3);
    int calls = 0;
    // This callback belongs to the panel and runs when the removal's slide has ended, unlike one
    // passed to RemovePanel for the last panel, which is called at once.
    bObj->GetComponent<PanelsBase>()->callbackFn = [&calls] { ++calls; };
    pm->RemovePanel();
    // The hide began 0.6 s ago by the end of this wait, long enough for its slide to be over. The
    // panel must still live, because the removal's slide counts from its own start, and end only
    // within the next 0.4 s.
    Seconds(0.3);
    EXPECT_TRUE(bHandle);
    EXPECT_EQ(calls, 0);
    Seconds(0.4);
    EXPECT_FALSE(bHandle);
    EXPECT_EQ(calls, 1);

    engine::Handle<GameObject> kept(aObj);
    pm->Reset();
    EXPECT_FALSE(pm->HasActivePanels());
    EXPECT_EQ(pm->GetTopmostWindow(), nullptr);
    Seconds(0.6);
    EXPECT_TRUE(kept);  // left for the next scene to end
}

TEST_F(PanelManagerTest, TheQuestionTakesItsTextPlaceAndAnswerWithoutPausing) {
    // A question's message and sideways place, the button pressed, and the answer and label text
    // expected.
    struct Case {
        std::string message;
        float xPos;
        const char* button;
        int answer;
        std::string text;
    };
    for (const Case& c :
         {Case{"Main Menu?", 240, "ConfirmYes", 1, "Main Menu?"}, Case{"", 0, "ConfirmNo", 0, "Are you sure?"}}) {
        SCOPED_TRACE(c.button);
        pm->ShowConfirmPanel("ConfirmPanel", c.message, c.xPos);
        ASSERT_TRUE(pm->IsConfirmPanelActive());
        // In the second pass the answer 1 from the first is still stored; showing a new question
        // must clear it to -1.
        EXPECT_EQ(pm->GetConfirmStatus(), -1);
        EXPECT_FALSE(pm->HasActivePanels());
        EXPECT_EQ(gm->GetState(), GameState::PLAYING);
        GameObject* q = pm->confirmPanel.Get();
        ASSERT_NE(q, nullptr);
        auto* panel = q->GetComponent<ConfirmPanel>();
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(panel->label.Get(), nullptr);
        EXPECT_EQ(panel->label->Text(), c.text);
        EXPECT_EQ(panel->hiddenDestPos.x, c.xPos);
        Seconds(0.6);
        // With no panel on the stack a question rests at height 60 and depth -320; xPos moves only
        // its sideways place.
        EXPECT_EQ(Local(q), Vector3(c.xPos, 60, -320));

        // A second question while one is up is not shown.
        pm->ShowConfirmPanel("ConfirmPanel", "Restart day?");
        EXPECT_EQ(pm->confirmPanel.Get(), q);
        EXPECT_EQ(panel->label->Text(), c.text);

        GameObject* button = GameObject::Find(c.button);
        ASSERT_NE(button, nullptr);
        // Calls the button's handler directly, so neither a finger nor the button's position plays
        // a part.
        button->GetComponent<GenericButton>()->OnButtonPress();
        EXPECT_EQ(pm->GetConfirmStatus(), c.answer);
        // The other button, tapped while the question leaves, changes nothing.
        GameObject::Find(c.answer ? "ConfirmNo" : "ConfirmYes")->GetComponent<GenericButton>()->OnButtonPress();
        EXPECT_EQ(pm->GetConfirmStatus(), c.answer);
        EXPECT_TRUE(pm->IsConfirmPanelActive());
        engine::Handle<GameObject> gone(q);
        Seconds(0.6);
        EXPECT_FALSE(gone);
        EXPECT_FALSE(pm->IsConfirmPanelActive());
        // The answer outlives the question, so whoever asked can still read it after the panel has
        // gone.
        EXPECT_EQ(pm->GetConfirmStatus(), c.answer);
    }
}

TEST_F(PanelManagerTest, AQuestionOverTheStackStandsInFrontWithItsOwnMask) {
    ASSERT_NE(pm->ShowPanel("TestA"), nullptr);
    pm->ShowConfirmPanelWithMask("ConfirmPanel");
    ASSERT_TRUE(pm->maskNeeded);
    ASSERT_NE(gm->Masks()->GetTheSecondMask().Get(), nullptr);
    // The second mask lies between the stacked panel at -280 and the question at -340, so it
    // covers the first and not the second. The anchor has depth 0, so world and local depths can
    // be compared.
    EXPECT_FLOAT_EQ(gm->Masks()->GetTheSecondMask()->GetTransform().Position().z, -325);
    Seconds(0.6);
    // One stacked panel brings the question 20 nearer than the -320 it has over an empty stack.
    EXPECT_EQ(Local(pm->confirmPanel.Get()).z, -340);
    pm->HideConfirmPanel(0);
    EXPECT_FALSE(pm->maskNeeded);
    Seconds(2);
    EXPECT_FALSE(pm->IsConfirmPanelActive());
    EXPECT_EQ(StackIds(), (std::vector<std::string>{"TestA"}));
    // Closing the question takes away only what it added: TestA is still stacked, so the game
    // stays paused.
    EXPECT_EQ(gm->GetState(), GameState::PAUSED);
}

TEST_F(PanelManagerTest, ThePracticeOffersAreAskedAndAnsweredThroughThePanelStack) {
    IPanelStack& stack = engine::Installed<IPanelStack>::Get();
    for (const char* id : {"ConfirmPanelGun", "ConfirmPanelFluffy"}) {
        SCOPED_TRACE(id);
        // The fixture registers no template for these ids; the manager must be able to build them
        // itself.
        stack.ShowConfirmPanel(id);
        ASSERT_TRUE(pm->IsConfirmPanelActive());
        EXPECT_EQ(stack.ConfirmStatus(), -1);
        GameObject::Find("ConfirmYes")->GetComponent<GenericButton>()->OnButtonPress();
        EXPECT_EQ(stack.ConfirmStatus(), 1);
        // The first question must be gone before the second is asked, since a question is refused
        // while another is up.
        Seconds(0.6);
        EXPECT_FALSE(pm->IsConfirmPanelActive());
    }
}

TEST_F(PanelManagerTest, AMissingQuestionTemplateAnswersNo) {
    pm->ShowConfirmPanel("NoSuchQuestion");
    EXPECT_FALSE(pm->IsConfirmPanelActive());
    // An answer of 0 instead of -1 keeps an asker from waiting for a question that never appears.
    EXPECT_EQ(pm->GetConfirmStatus(), 0);
}

TEST_F(PanelManagerTest, ThePausePanelSlidesInFromTheLeftAtTheScreenRatio) {
    PanelsBase* p = pm->ShowPanel("PausePanel");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->hiddenDestPos, Vector3(-530, 0, -280));
    // Before the first step it is still at its hidden x and 20 behind its resting depth, so it
    // slides forward as well as in from the left.
    EXPECT_EQ(Local(&p->GetGameObject()), Vector3(-530, 0, -260));
    Seconds(0.6);
    EXPECT_EQ(Local(&p->GetGameObject()), Vector3(0, 0, -280));
    // Width and height take the manager's 0.75 screen ratio; depth keeps its scale of 1.
    EXPECT_EQ(p->GetTransform().LocalScale(), Vector3(0.75f, 0.75f, 1));
}

TEST_F(PanelManagerTest, TheScreenFactorShrinksOnlyFlaggedPanels) {
    // With neither flag set the factor is 1, whatever the ratio.
    EXPECT_FLOAT_EQ(PanelsBase::ScreenFactor(0.5625f, false, false), 1);
    // (0.7 - 0.05625) × 0.5 + 0.46 is about 0.782.
    EXPECT_FLOAT_EQ(PanelsBase::ScreenFactor(0.5625f, true, false), (0.7f - 0.1f * 0.5625f) * 0.5f + 0.46f);
    // The other flag starts from 0.54 instead of 0.7: 0.34 × 0.5 + 0.46 = 0.63.
    EXPECT_FLOAT_EQ(PanelsBase::ScreenFactor(2, false, true), (0.54f - 0.2f) * 0.5f + 0.46f);
}

TEST_F(PanelManagerTest, TheManagerSurvivesSceneLoadsAndASecondOneGoes) {
    EXPECT_TRUE(pm->GetGameObject().SurvivesSceneLoads());
    EXPECT_TRUE(pm->IsCentralSingleton());
    GameObject* other = GameObject::Create("PanelManager2");
    // Added as a component because Create would only return the first manager. After the frame the
    // first must still be the instance.
    other->AddComponent<PanelManager>();
    Frames(1);
    EXPECT_EQ(PanelManager::GetInstance(), pm);
    EXPECT_TRUE(engine::Installed<IPanelStack>::Get().Available()) << "the second one leaves the stack in place";
    engine::SceneManager::Register("panels-next", [] {});
    // The manager must come through the change to an otherwise empty scene.
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("panels-next"));
    EXPECT_EQ(PanelManager::GetInstance(), pm);
}

TEST_F(PanelManagerTest, ClosingAPopupTakesItOffWithoutResumingAndBringsBackThePlatformPanel) {
    // Only a template is registered here; the catalogue entry for this id comes with the manager.
    engine::Resources::Register("Panels/StamoraPanel", [] { return BuildTestPanel("StamoraPanel"); });
    engine::Resources::Register("Panels/TestPopup", [] {
        GameObject* root = GameObject::Create("TestPopup");
        root->AddComponent<Popup>();
        return root;
    });
    pm->panels.push_back({"TestPopup", "Anchor_MC"});
    ASSERT_NE(pm->ShowPanel("StamoraPanel"), nullptr);
    // Taken off without resuming, so the game stays paused and masked for the popup that follows.
    pm->RemovePanel(nullptr, false, false);
    auto* popup = dynamic_cast<Popup*>(pm->ShowPanel("TestPopup"));
    ASSERT_NE(popup, nullptr);
    // The popup is alone on the stack, yet the removal before it moves it one step nearer: -280 -
    // 20 = -300.
    EXPECT_EQ(popup->hiddenDestPos, Vector3(0, -1300, -300));
    Seconds(0.6);
    engine::Handle<GameObject> gone(&popup->GetGameObject());
    popup->Close();
    EXPECT_EQ(StackIds(), (std::vector<std::string>{"TestPopup"}));  // only once hidden
    Seconds(0.7);
    EXPECT_FALSE(gone);
    // The popup was alone on the stack, so this panel did not merely reappear from below it:
    // closing the popup showed it anew.
    EXPECT_EQ(StackIds(), (std::vector<std::string>{"StamoraPanel"}));
    EXPECT_EQ(gm->GetState(), GameState::PAUSED);
    EXPECT_EQ(engine::Time::TimeScale(), 0);
}

TEST_F(PanelManagerTest, TheHandIsPlacedAtItsObjectOrInTheWorld) {
    pm->theHand = nullptr;
    EXPECT_EQ(pm->InitHand("", "BR", {1, 2, 3}, 0), nullptr);  // no hand template
    engine::Resources::Register("Test/Hand", [] { return GameObject::Create("Hand"); });
    // What is kept is the template; InitHand makes the hand objects from it.
    pm->theHand = engine::Resources::Load("Test/Hand");
    GameObject* gun = GameObject::Create("GunHandle");
    gun->GetTransform().SetPosition({300, 200, 0});

    GameObject* hand = pm->InitHand("GunHandle", "BR", {100, 0, -50}, 0);
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->GetTransform().Parent(), &gun->GetTransform());
    EXPECT_EQ(Local(hand), Vector3(100, 0, -50));
    // The offset is added to the object's place: 300 + 100, 200 + 0 and 0 - 50.
    EXPECT_EQ(hand->GetTransform().Position(), Vector3(400, 200, -50));

    // With no object named, the hand gets no parent and the given position is taken as a place in
    // the world.
    GameObject* free = pm->InitHand("", "TL", {500, 600, -10}, 0);
    ASSERT_NE(free, nullptr);
    EXPECT_EQ(free->GetTransform().Parent(), nullptr);
    EXPECT_EQ(free->GetTransform().Position(), Vector3(500, 600, -10));

    // Whoever asked for it, a hand carries the tag the gun and the day's clean-up find it by.
    for (const GameObject* h : {hand, free}) EXPECT_EQ(h->Tag(), "mightyhand");
}

}  // namespace
}  // namespace hamfall
