// The lines that tell the player what is going on: the practice rounds' hint at the top centre
// and the final battle's name and time left under the score plate.
#include "combat/GunHandler.h"
#include "engine/GameObject.h"
#include "engine/TextLabel.h"
#include "engine/World.h"
#include "game/DayNumbers.h"
#include "game/GameManager.h"
#include "game/PlayState.h"
#include "game/Spawn.h"
#include "ui/FinalBattleClock.h"
#include "ui/PracticeHint.h"
#include "util/SceneBuilding.h"

#include "support/IdleSpawner.h"
#include "support/TempStore.h"
#include "support/WorldTest.h"

#include <memory>
#include <string>
#include <utility>

namespace hamfall {
namespace {

using engine::GameObject;
using engine::TextLabel;
using engine::World;

class PlayHintsTest : public testing::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        store = std::make_unique<testing::TempStore>("hamfall-hints");
        ASSERT_TRUE(store->Opened());
        {
            World::BuildScope scope;
            gm = GameManager::Create();
        }
        spawn = testing::CreateStandInSpawner(PlayState::PAUSED);
        ASSERT_NE(gm, nullptr);
    }
    void TearDown() override {
        WorldTest::TearDown();
        store.reset();
    }
    template <class C>
    TextLabel* Line(const std::string& name) {
        World::BuildScope scope;
        GameObject* o = GameObject::Create(name);
        TextLabel* label = AddLabel(o, "", 48, "body");
        o->AddComponent<C>();
        return label;
    }
    static void Frame() { World::Get().Step(0.05); }
    // What the player reads on the line: nothing when it is hidden.
    static std::string Shown(const TextLabel* label) { return label->Enabled() ? label->Text() : ""; }

    std::unique_ptr<testing::TempStore> store;
    GameManager* gm = nullptr;
    Spawn* spawn = nullptr;
};

// Each practice says how it is played, in the control mode chosen, and the gun practice moves on
// to what to shoot once an arrow has left the gun; the real day shows no line.
TEST_F(PlayHintsTest, APracticeSaysWhatToDoUntilItEnds) {
    struct Case {
        const char* what;
        bool aimAnywhere;
        PlayState state;
        const char* before;
        const char* afterShot;
    };
    const Case cases[] = {
        {"gun, mode 0", false, PlayState::PRACTICE_GUN, "Pull the gun back and let go to shoot", "Pop the balloons!"},
        {"gun, mode 1", true, PlayState::PRACTICE_GUN, "Drag anywhere to aim, let go to shoot", "Pop the balloons!"},
        {"dragon", false, PlayState::PRACTICE_FLUFFY, "Meter full? Touch the dragon! Shoot flies to feed it",
         "Meter full? Touch the dragon! Shoot flies to feed it"},
        {"the real day", false, PlayState::PLAYING, "", ""},
        {"the final battle", true, PlayState::FINAL_BOSS, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gm->SetControl(c.aimAnywhere);
        spawn->currentPlayState = c.state;
        TextLabel* label = Line<PracticeHint>("PracticeHint");
        Frame();
        EXPECT_EQ(Shown(label), c.before);
        GunHandler::PracticeArrowFired().Invoke();
        Frame();
        EXPECT_EQ(Shown(label), c.afterShot);
        // The practice done: the day proper begins, and the line goes.
        spawn->currentPlayState = PlayState::PLAYING;
        Frame();
        EXPECT_EQ(Shown(label), "");
        engine::Destroy(&label->GetGameObject());
        Frame();
    }
}

// The line follows the mode when the player changes it in the options during the practice, and a
// practice played again starts from its first instruction.
TEST_F(PlayHintsTest, TheGunPracticeLineFollowsTheModeAndStartsAgainWithTheRound) {
    spawn->currentPlayState = PlayState::PRACTICE_GUN;
    TextLabel* label = Line<PracticeHint>("PracticeHint");
    Frame();
    EXPECT_EQ(Shown(label), "Pull the gun back and let go to shoot");
    gm->SetControl(true);
    Frame();
    EXPECT_EQ(Shown(label), "Drag anywhere to aim, let go to shoot");
    GunHandler::PracticeArrowFired().Invoke();
    Frame();
    EXPECT_EQ(Shown(label), "Pop the balloons!");
    spawn->currentPlayState = PlayState::PAUSED;
    Frame();
    spawn->currentPlayState = PlayState::PRACTICE_GUN;
    Frame();
    EXPECT_EQ(Shown(label), "Drag anywhere to aim, let go to shoot");
}

TEST_F(PlayHintsTest, TheFinalBattleShowsItsNameAndTheTimeItHasLeft) {
    gm->EditProgress().SetDayCount(kFinalDay);
    spawn->currentPlayState = PlayState::FINAL_BOSS;
    spawn->finalBossTime = 125;
    spawn->elapsedTime = 0;
    TextLabel* label = Line<FinalBattleClock>("FinalBattleClock");
    Frame();
    EXPECT_EQ(Shown(label), "Final battle  2:05");
    // Whole seconds round up: 0:00 only when the time is up.
    const std::pair<float, const char*> times[] = {{5.5f, "Final battle  2:00"},
                                                   {65.2f, "Final battle  1:00"},
                                                   {124.5f, "Final battle  0:01"},
                                                   {125, "Final battle  0:00"},
                                                   {130, "Final battle  0:00"}};
    for (const auto& [elapsed, text] : times) {
        spawn->elapsedTime = elapsed;
        Frame();
        EXPECT_EQ(Shown(label), text) << elapsed << " s played";
    }
}

TEST_F(PlayHintsTest, TheLastOrdinaryDayShowsNoBattleClock) {
    gm->EditProgress().SetDayCount(kLastOrdinaryDay);
    spawn->currentPlayState = PlayState::PLAYING;
    TextLabel* label = Line<FinalBattleClock>("FinalBattleClock");
    Frame();
    EXPECT_EQ(Shown(label), "");
    {
        World::BuildScope scope;
        AddLabel(GameObject::Create("ScoreLabel"), "", 40);
    }
    gm->UpdateScoreLabel();
    EXPECT_EQ(GameObject::Find("ScoreLabel")->GetComponent<TextLabel>()->Text(), "Day 40/40    SCORE: 00000000");
}

}  // namespace
}  // namespace hamfall
