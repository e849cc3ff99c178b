/*
 * Drives an alert display through a hand-stepped world and checks when its messages, badges and
 * day titles appear, move and go. The first fixture builds a small scene, lets a test call the
 * display or its service, advances time in fixed frames and compares the recorded lifespans with
 * the expected timeline. The second loads the in-game scene at several screen sizes and compares
 * the resting badge's rectangle with the HUD's. Both touch global engine state, such as the time
 * scale, random source or screen size, so their teardowns put it back for the tests that follow.
 */
#include "progress/AlertDisplay.h"

#include "app/InGameScene.h"

#include "engine/Audio.h"
#include "engine/AudioClip.h"
#include "engine/GameObject.h"
#include "engine/Installed.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/SlicedSprite.h"
#include "engine/Sprite.h"
#include "engine/TextLabel.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "game/GameAudioManager.h"
#include "game/GameManager.h"
#include "game/IAlerts.h"
#include "game/Pulse.h"
#include "progress/AlertTemplates.h"
#include "util/View.h"

#include "support/TempStore.h"
#include "support/WorldTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace hamfall {
namespace {

using engine::Color;
using engine::GameObject;
using engine::LogCapture;
using engine::Vector3;
using engine::World;

constexpr double kFrame = 0.05;
// Appearances and removals are noticed at frame ends, so a recorded time can be one frame off; the
// extra 1e-6 absorbs rounding in the summed clock.
constexpr double kSlack = kFrame + 1e-6;

// The in-game scene's part of the display: both anchors, a game manager on a given day, a sound
// manager that knows the alerts' sounds, and the display made as the scene makes it. Every alert
// object and every sound object that comes and goes is written down with its real-time span.
class AlertDisplayTest : public testing::WorldTest {
protected:
    struct Seen {
        // A handle, not a raw pointer, because the record outlives the object: once the object is
        // freed, Get() gives null and the span can be closed.
        engine::Handle<GameObject> object;
        std::string name;
        std::string text;
        double from = 0;
        double to = -1;  // still there
    };

    // A store that fails to open ends the setup before Build, and gtest then skips the test body,
    // so no test runs with null scene pointers.
    void SetUp() override {
        WorldTest::SetUp();
        engine::Random::Reset();
        engine::Audio::OpenSilent();
        store = std::make_unique<testing::TempStore>("hamfall-alerts");
        ASSERT_TRUE(store->Opened());
        Build(5);
    }
    // Several tests leave the time scale at 0, which would freeze scaled time for later tests. The
    // store goes last, after the world whose objects may have used it.
    void TearDown() override {
        engine::Time::SetTimeScale(1);
        WorldTest::TearDown();
        engine::Random::Reset();
        store.reset();
    }

    void Build(int dayCount) {
        {
            // The scope closes before the anchors and the display are made, so the sound manager
            // already has its three clips when they come.
            World::BuildScope scope;
            auto* audio = GameObject::Create("GameAudioManager")->AddComponent<GameAudioManager>();
            for (const char* id : {"FLUFFY_HAPPY", "FLUFFY_HAPPY2", "ACHIEVEMENT_REACHED"}) {
                auto clip =
                    std::make_shared<const engine::AudioClip>(id, 0.2, [] { return engine::AudioClip::Samples{}; });
                audio->soundClips.push_back({id, std::move(clip), AudioGroup::SFX});
            }
        }
        mc = GameObject::Create("Anchor_MC");
        mc->GetTransform().SetPosition({1024, 768, 0});
        tc = GameObject::Create("Anchor_TC");
        tc->GetTransform().SetPosition({1024, 1536, 0});
        gm = GameManager::Create();
        gm->EditProgress().SetDayCount(dayCount);
        display = AlertDisplay::Create();
        // Records and clock start over with the new world, so a rebuilt case measures its times
        // from 0 and does not count the labels of the case before.
        seen.clear();
        now = 0;
        engine::Time::SetTimeScale(1);
    }
    // A new scene on another day, as the next test case needs it.
    void Rebuild(int dayCount) {
        // The old world goes first, and with it the objects behind mc, tc, gm and display; Build
        // then points all four at new ones. A pointer a test copied before this call must not be
        // used after it.
        World::Reset();
        engine::Random::Reset();
        Build(dayCount);
    }

    // Writes down what appeared and what went since the last look.
    void Watch() {
        // Open spans are closed before new objects are looked for, so when one label replaces
        // another in the same frame, both the end and the start get the same time.
        for (Seen& s : seen)
            if (s.to < 0 && (!s.object.Get() || s.object->IsDestroyed())) s.to = now;
        for (const auto& o : World::Get().Objects()) {
            if (o->IsDestroyed()) continue;
            const std::string& name = o->Name();
            // Sound objects carry their clip id after "CLIP: ", so they are matched by prefix;
            // rfind with position 0 succeeds only at the start of the name.
            if (name != "Label(Clone)" && name != "AchievementBadge(Clone)" && name.rfind("CLIP: ", 0) != 0) continue;
            const engine::Handle<GameObject> h = o.get();
            bool known = false;
            for (const Seen& s : seen) known = known || s.object == h;
            if (known) continue;
            // The text is read once, at first sight; later changes to the label are not recorded.
            // Objects without a label, such as sounds, get an empty text.
            const auto* label = o->GetComponentInChildren<engine::TextLabel>();
            seen.push_back({h, name, label ? label->Text() : "", now});
        }
    }
    // Real seconds in frames of 0.05 s, whatever the time scale.
    void Run(double seconds) {
        // Looking before the first step dates anything the test has just made at the current time,
        // not one frame later.
        Watch();
        // The small tolerance keeps rounding from adding a frame: 0.7 s is 14 frames even if
        // fourteen additions of 0.05 come out slightly below 0.7.
        for (double t = 0; t < seconds - 1e-9; t += kFrame) {
            World::Get().Step(kFrame);
            now += kFrame;
            Watch();
        }
    }
    std::vector<Seen> Named(const std::string& name) {
        // A fresh look first, so an object made since the last frame is included. The result is a
        // copy that also holds objects already gone; their handles no longer lead to a live
        // object.
        Watch();
        std::vector<Seen> out;
        for (const Seen& s : seen)
            if (s.name == name) out.push_back(s);
        return out;
    }
    // The sounds started so far, in order; only those of one id when it is given.
    std::vector<std::string> Sounds(const std::string& only = "") {
        Watch();
        std::vector<std::string> out;
        // Records are kept in order of first sight, which gives the order of the sounds. The 6 in
        // substr is the length of "CLIP: ", so "CLIP: FLUFFY_HAPPY" yields "FLUFFY_HAPPY".
        for (const Seen& s : seen)
            if (s.name.rfind("CLIP: ", 0) == 0 && (only.empty() || s.name.substr(6) == only))
                out.push_back(s.name.substr(6));
        return out;
    }
    // The one alert label on screen; nullptr when there is none or more.
    static GameObject* OnlyLabel() {
        GameObject* found = nullptr;
        int count = 0;
        for (const auto& o : World::Get().Objects())
            if (!o->IsDestroyed() && o->Name() == "Label(Clone)") {
                found = o.get();
                ++count;
            }
        return count == 1 ? found : nullptr;
    }
    static Vector3 Local(const GameObject* o) { return o->GetTransform().LocalPosition(); }

    std::unique_ptr<testing::TempStore> store;
    // The world owns the anchors, the manager and the display; these are borrowed pointers, and a
    // test that destroys one must not use it again before a rebuild.
    GameObject* mc = nullptr;
    GameObject* tc = nullptr;
    GameManager* gm = nullptr;
    AlertDisplay* display = nullptr;
    std::vector<Seen> seen;
    // Real seconds since Build. Run alone moves it forward, so stepping the world directly would
    // leave the recorded times behind.
    double now = 0;
};

// ---- The message queue --------------------------------------------------------------------------

TEST_F(AlertDisplayTest, CombosQueuedTogetherPlayInTurnAndTheDragonCheersOnlyForTheFirst) {
    // The two cases sit on either side of the day the cheering starts: day 2 expects no clip and
    // no sound, day 3 expects one of each although three combos are shown.
    struct Case {
        int dayCount;
        std::vector<std::string> clips;
        std::vector<std::string> sounds;
    };
    // Draws: 0.26 → entry 26 mod 4 of the clips, 0.01 → entry 1 of the sounds.
    for (const Case& c : {Case{2, {}, {}}, Case{3, {"cheer2"}, {"FLUFFY_HAPPY2"}}}) {
        SCOPED_TRACE(c.dayCount);
        Rebuild(c.dayCount);
        std::vector<std::string> clips;
        // The listener writes into clips by reference. Declared after it, the subscription is
        // destroyed first, so it cannot outlive the vector.
        const engine::Subscription dragon =
            GameManager::DragonClip().Listen([&clips](const std::string& clip) { clips.push_back(clip); });
        // Scripted after Rebuild, because Rebuild resets the random source.
        engine::Random::Script({0.26f, 0.01f});
        const std::vector<std::string> combos{"^02X Combo\n^1+2 500", "^03X Combo\n^1+5 000", "^04X Combo\n^1+7 500"};
        for (const std::string& combo : combos) display->DisplayCombo(combo, {0, 0, 0});
        EXPECT_TRUE(display->isPlaying);
        // The first combo goes straight to the screen, so two of the three are left waiting.
        EXPECT_EQ(display->alerts.size(), 2u);
        // Three combos of 1.5 s end at 4.5 s; the remaining half second lets the display become
        // idle.
        Run(5);

        const std::vector<Seen> labels = Named("Label(Clone)");
        ASSERT_EQ(labels.size(), 3u);
        for (std::size_t i = 0; i < labels.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(labels[i].text, combos[i]);
            // The expected spans are 0 to 1.5, 1.5 to 3.0 and 3.0 to 4.5 s: each combo starts as
            // the one before it leaves, without gap or overlap.
            EXPECT_NEAR(labels[i].from, 1.5 * static_cast<double>(i), kSlack);
            EXPECT_NEAR(labels[i].to, 1.5 * static_cast<double>(i + 1), kSlack);
        }
        EXPECT_EQ(clips, c.clips);
        EXPECT_EQ(Sounds(), c.sounds);
        EXPECT_FALSE(display->isPlaying);
        EXPECT_TRUE(display->alerts.empty());
    }
}

TEST_F(AlertDisplayTest, AComboGrowsTurnsAndSpinsAwayWhileTheGameIsPaused) {
    // With the time scale at 0, scaled time stands still, so any movement below proves that the
    // display runs on real time.
    engine::Time::SetTimeScale(0);
    display->DisplayCombo("^02X Combo\n^1+2 500", {100, -50, 0});
    GameObject* label = OnlyLabel();
    ASSERT_NE(label, nullptr);
    const auto* text = label->GetComponentInChildren<engine::TextLabel>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->font, "display");
    EXPECT_EQ(text->GetColor(), Color::White());
    // The lines sit 30 units of the label closer, whatever scale its text is drawn at.
    const float textScale = text->GetTransform().LossyScale().y / label->GetTransform().LossyScale().y;
    // Dividing by the label's own scale takes out the 0.1 it starts at, so the product is in the
    // label's units and holds at any stage of its growth.
    EXPECT_FLOAT_EQ(text->lineSpacing * text->size * textScale, -30);
    EXPECT_EQ(label->GetTransform().Parent(), &mc->GetTransform());
    // x and y come through as passed, but the z of 0 becomes -290 on screen.
    EXPECT_EQ(Local(label), Vector3(100, -50, -290));
    EXPECT_EQ(label->GetTransform().LocalScale(), Vector3(0.1f, 0.1f, 1));

    Run(0.7);
    EXPECT_EQ(label->GetTransform().LocalScale(), Vector3(2, 2, 1));
    EXPECT_FLOAT_EQ(label->GetTransform().LocalEulerAngles().z, 25);
    Run(0.55);  // 1.25 s: half way out
    EXPECT_LT(label->GetTransform().LocalScale().x, 2);
    EXPECT_GT(label->GetTransform().LocalScale().x, 0.1f);
    // From 25 degrees to below -500 is more than a full turn backwards. The check relies on the
    // transform keeping the angle as set and not wrapping it into 0 to 360.
    EXPECT_LT(label->GetTransform().LocalEulerAngles().z, -500);
    // This brings the total to 1.55 s, one frame beyond the combo's 1.5 s.
    Run(0.3);
    EXPECT_EQ(OnlyLabel(), nullptr);
    EXPECT_FALSE(display->isPlaying);
}

TEST_F(AlertDisplayTest, AFlashMessagePulsesSinksAndGivesWayAfterThreeAndAHalfSeconds) {
    engine::Time::SetTimeScale(0);
    display->FlashMessage("^1ALERT!", Color(1, 0.5f, 0.5f, 1), {0, 0, 0});
    // Queued behind the flash, so that its appearance marks the moment the flash gives way.
    display->DisplayCombo("^0GREAT!", {0, 0, 0});
    GameObject* label = OnlyLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetComponentInChildren<engine::TextLabel>()->GetColor(), Color(1, 0.5f, 0.5f, 1));
    EXPECT_EQ(Local(label), Vector3(0, 0, -290));
    const Pulse* pulse = label->GetComponent<Pulse>();
    ASSERT_NE(pulse, nullptr);
    // Without the real-time flag the beat would stand still here, as the time scale is 0.
    EXPECT_TRUE(pulse->realtime);
    EXPECT_FLOAT_EQ(pulse->cycleTime, 1);
    EXPECT_EQ(pulse->startScale, Vector3(1, 1, 1));
    EXPECT_EQ(pulse->endScale, Vector3(3, 3, 1));

    Run(0.5);  // the top of the first beat
    // One cycle of 1 s goes from scale 1 to 3 and back, so the peak lies at 0.5 s; 2.8 leaves room
    // for a frame that misses it slightly.
    EXPECT_GT(label->GetTransform().LocalScale().x, 2.8f);
    Run(1.9);  // 2.4 s: still in place
    EXPECT_EQ(Local(label), Vector3(0, 0, -290));
    Run(0.7);  // 3.1 s: sinking, no longer pulsing
    EXPECT_LT(Local(label).y, -300);
    EXPECT_EQ(label->GetComponent<Pulse>(), nullptr);

    // At 4.1 s the flash has ended at 3.5 s and the combo after it is still playing, so two labels
    // have been seen in all.
    Run(1);
    const std::vector<Seen> labels = Named("Label(Clone)");
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0].text, "^1ALERT!");
    EXPECT_NEAR(labels[0].to, AlertDisplay::kFlashTime, kSlack);
    EXPECT_EQ(labels[1].text, "^0GREAT!");
    EXPECT_NEAR(labels[1].from, AlertDisplay::kFlashTime, kSlack);
}

// ---- Badges ---------------------------------------------------------------------------------------

TEST_F(AlertDisplayTest, BadgesRunAlongsideTheMessagesInAQueueOfTheirOwn) {
    engine::Time::SetTimeScale(0);
    display->DisplayCombo("^0THAT'S IT!", {0, 0, 0});
    display->DisplayAchievementBadge("Sharpshooter");
    display->DisplayAchievementBadge("Ham Maker");
    EXPECT_TRUE(display->isPlaying);
    EXPECT_TRUE(display->isAchievementPlaying);
    // One badge is on screen and one waits, while the combo plays at the same time: neither queue
    // holds up the other.
    EXPECT_EQ(display->achievements.size(), 1u);
    ASSERT_EQ(Named("Label(Clone)").size(), 1u);
    std::vector<Seen> badges = Named("AchievementBadge(Clone)");
    ASSERT_EQ(badges.size(), 1u);
    GameObject* badge = badges[0].object.Get();
    EXPECT_EQ(badges[0].text, "Sharpshooter");
    EXPECT_EQ(badge->GetTransform().Parent(), &tc->GetTransform());
    // Both places are relative to the top centre anchor; the badge travels between them in y
    // alone.
    const Vector3 hidden{0, AlertDisplay::kBadgeHiddenY, -290}, shown{0, AlertDisplay::kBadgeShownY, -290};
    EXPECT_EQ(Local(badge), hidden);

    Run(0.9);
    EXPECT_EQ(Local(badge), shown);
    Run(1.1);  // 2.0 s: about to go back up
    EXPECT_EQ(Local(badge), shown);
    Run(0.5);
    EXPECT_GT(Local(badge).y, shown.y);
    // The runs now add up to 6.0 s, long enough for both badges to have come and gone in turn.
    Run(3.5);

    badges = Named("AchievementBadge(Clone)");
    ASSERT_EQ(badges.size(), 2u);
    EXPECT_NEAR(badges[0].to, AlertDisplay::kBadgeTime, kSlack);
    EXPECT_EQ(badges[1].text, "Ham Maker");
    EXPECT_NEAR(badges[1].from, AlertDisplay::kBadgeTime, kSlack);
    EXPECT_NEAR(badges[1].to, 2 * AlertDisplay::kBadgeTime, kSlack);
    // One sound for each badge shown, including the one that had to wait.
    EXPECT_EQ(Sounds("ACHIEVEMENT_REACHED").size(), 2u);
    EXPECT_FALSE(display->isAchievementPlaying);
}

// ---- The day title --------------------------------------------------------------------------------

TEST_F(AlertDisplayTest, TheDayTitleSlidesAcrossAtOnceBesideTheQueue) {
    struct Case {
        int day;
        const char* text;
    };
    engine::Time::SetTimeScale(0);
    // 40 and 41 are the edge of the change: day 40 still gets its number, day 41 the warning text.
    // The world is not rebuilt between cases, so each must leave the screen empty for the next.
    for (const Case& c : {Case{1, "DAY 1"}, Case{40, "DAY 40"}, Case{41, "BEWARE..."}}) {
        SCOPED_TRACE(c.day);
        display->DisplayCombo("^0GREAT!", {0, 0, 0});
        display->DisplayDay(c.day);
        EXPECT_TRUE(display->alerts.empty());  // the title is not queued behind the combo
        GameObject* title = nullptr;
        // Records of earlier cases are still in the list; the lookup works because the three
        // titles differ.
        for (const Seen& s : Named("Label(Clone)"))
            if (s.text == c.text) title = s.object.Get();
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->GetTransform().Parent(), &mc->GetTransform());
        // The anchor stands at x 1024, so -1124 puts the title's centre at world x -100, left of
        // the view's edge at 0.
        EXPECT_EQ(Local(title), Vector3(-1124, 0, -290));
        Run(0.9);
        EXPECT_EQ(Local(title), Vector3(0, 0, -290));
        Run(0.25);  // 1.15 s: still in the middle
        EXPECT_EQ(Local(title), Vector3(0, 0, -290));
        Run(0.55);  // 1.7 s: half way out
        // Half of 1124 is 562; the 60 allows for where the frame falls while the title is moving.
        EXPECT_NEAR(Local(title).x, 562, 60);
        Run(0.45);  // 2.15 s
        // The combo ended at 1.5 s, so a single live label at 2.15 s must be the title; at 2.3 s
        // it is gone as well.
        EXPECT_NE(OnlyLabel(), nullptr);
        Run(0.15);
        EXPECT_EQ(OnlyLabel(), nullptr);
    }

    LogCapture log;
    display->DisplayDay(0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "AlertDisplay: no day 0 to show"));
    // A day below 1 produces a warning and no label at all.
    EXPECT_EQ(OnlyLabel(), nullptr);
}

// ---- What can go missing --------------------------------------------------------------------------

TEST_F(AlertDisplayTest, AMissingAnchorSkipsItsEntryAndNeverBlocksTheQueue) {
    // The capture gathers messages for the whole test, so each entry uses its own text or anchor
    // name and an earlier warning cannot satisfy a later check.
    LogCapture log;
    display->DisplayCombo("^02X Combo\n^1+2 500", {0, 0, 0});
    display->FlashMessage("^1ALERT!", Color::White(), {0, 0, 0});
    // The centre goes with the combo on it: its timer still ends it, and the flash behind it has
    // nowhere to go.
    engine::Destroy(mc);
    Run(1.6);
    // The warning quotes the message without its colour prefix: "^1ALERT!" is logged as "ALERT!".
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "AlertDisplay: no \"Anchor_MC\"; \"ALERT!\" is not shown"));
    EXPECT_FALSE(display->isPlaying);
    EXPECT_TRUE(display->alerts.empty());

    display->DisplayCombo("^0GREAT!", {0, 0, 0});
    EXPECT_TRUE(log.Contains("AlertDisplay: no \"Anchor_MC\"; \"GREAT!\" is not shown"));
    // The entry is given up within the call itself, with no frame stepped, so the display is free
    // for the next one at once.
    EXPECT_FALSE(display->isPlaying);
    display->DisplayDay(2);
    EXPECT_TRUE(log.Contains("AlertDisplay: no \"Anchor_MC\"; \"DAY 2\" is not shown"));

    engine::Destroy(tc);
    Run(0.05);
    display->DisplayAchievementBadge("Sharpshooter");
    EXPECT_TRUE(log.Contains("AlertDisplay: no \"Anchor_TC\"; \"Sharpshooter\" is not shown"));
    EXPECT_FALSE(display->isAchievementPlaying);
    EXPECT_TRUE(display->achievements.empty());
    EXPECT_TRUE(Sounds("ACHIEVEMENT_REACHED").empty());  // nothing reached the screen, so nothing to announce

    // With a centre again the next message shows at once.
    GameObject::Create("Anchor_MC")->GetTransform().SetPosition({1024, 768, 0});
    // The new anchor is a different object under the same name, so this passes only if the display
    // looks the anchor up again when it shows a message.
    display->FlashMessage("^1ALERT!", Color::White(), {0, 0, 0});
    EXPECT_TRUE(display->isPlaying);
    EXPECT_NE(OnlyLabel(), nullptr);
}

TEST_F(AlertDisplayTest, WhileTheDisplayIsInactiveItsEntriesWaitAndResumeOnReturn) {
    display->DisplayCombo("^0GREAT!", {0, 0, 0});
    display->DisplayCombo("^0WONDERFUL!", {0, 0, 0});
    display->DisplayAchievementBadge("Sharpshooter");
    Run(0.5);
    display->GetGameObject().SetActive(false);
    Run(0.05);
    EXPECT_EQ(OnlyLabel(), nullptr);  // its timer stopped with it: nothing is left frozen on screen
    // A span with an end time means the badge was removed as well, not just left hidden.
    EXPECT_TRUE(Named("AchievementBadge(Clone)").back().to >= 0);
    EXPECT_FALSE(display->isPlaying);
    display->DisplayCombo("^0THAT'S IT!", {0, 0, 0});
    display->DisplayAchievementBadge("Ham Maker");
    Run(3);
    EXPECT_EQ(OnlyLabel(), nullptr);
    // "WONDERFUL!" was waiting before the switch and "THAT'S IT!" joined it while inactive. The
    // interrupted "GREAT!" is not put back, so it does not show a second time.
    EXPECT_EQ(display->alerts.size(), 2u);
    EXPECT_EQ(display->achievements.size(), 1u);

    display->GetGameObject().SetActive(true);
    // Two combos need 3.0 s, and the waiting badge fits into the same stretch.
    Run(3.2);
    const std::vector<Seen> labels = Named("Label(Clone)");
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(labels[1].text, "^0WONDERFUL!");
    EXPECT_EQ(labels[2].text, "^0THAT'S IT!");
    // Measured between the two starts, so the exact frame in which the queue resumes does not
    // matter.
    EXPECT_NEAR(labels[2].from - labels[1].from, AlertDisplay::kComboTime, kSlack);
    const std::vector<Seen> badges = Named("AchievementBadge(Clone)");
    ASSERT_EQ(badges.size(), 2u);
    EXPECT_EQ(badges[1].text, "Ham Maker");
    EXPECT_FALSE(display->isPlaying);
    EXPECT_FALSE(display->isAchievementPlaying);
}

// ---- The hooks and the instance -------------------------------------------------------------------

TEST_F(AlertDisplayTest, TheHookAndTheAlertsServiceReachTheDisplayWhileItLives) {
    EXPECT_EQ(AlertDisplay::GetInstance(), display);
    EXPECT_EQ(display->GetGameObject().Name(), "AlertDisplay");
    // Asking for the display again returns the existing one and makes no second object.
    EXPECT_EQ(AlertDisplay::Create(), display);
    EXPECT_NE(display->theLabel, nullptr);
    EXPECT_NE(display->theAchievementBadge, nullptr);

    IAlerts& service = engine::Installed<IAlerts>::Get();
    service.DisplayCombo("^0THAT'S IT!");
    service.FlashMessage("^1ALERT!", Color::White(), {10, 20, 0});
    service.DisplayDay(3);
    std::vector<Seen> labels = Named("Label(Clone)");
    // The combo and the day title are both on screen; the flash waits for the combo, which is why
    // it is looked up in the queue below.
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0].text, "^0THAT'S IT!");
    EXPECT_EQ(Local(labels[0].object.Get()), Vector3(0, 0, -290));
    EXPECT_EQ(labels[1].text, "DAY 3");
    ASSERT_EQ(display->alerts.size(), 1u);
    EXPECT_EQ(display->alerts.front().message, "^1ALERT!");
    // A queued entry keeps the position as it was passed; the -290 in z is applied when it is
    // shown.
    EXPECT_EQ(display->alerts.front().pos, Vector3(10, 20, 0));

    {
        // A second display leaves the first in charge.
        LogCapture log;
        // Adding the component directly goes round Create, which would have returned the first
        // display.
        GameObject::Create("AlertDisplay")->AddComponent<AlertDisplay>();
        Run(0.05);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "A second AlertDisplay was made; the first one stays"));
        EXPECT_EQ(AlertDisplay::GetInstance(), display);
        engine::Installed<IAlerts>::Get().DisplayCombo("^0GREAT!");
        // The flash and the new combo are both waiting in the first display, so the service still
        // leads there.
        EXPECT_EQ(display->alerts.size(), 2u);
    }

    engine::Destroy(&display->GetGameObject());
    Run(0.05);
    EXPECT_EQ(AlertDisplay::GetInstance(), nullptr);
    // With the display gone the service shows nothing, and is no fault.
    const std::size_t shown = Named("Label(Clone)").size();
    // This reference was taken while the display lived, so the service has to outlast the display
    // it forwards to.
    service.DisplayDay(4);
    service.FlashMessage("^1ALERT!", Color::White(), {0, 0, 0});
    Run(0.05);
    // The list holds every label recorded since Build, so an unchanged count means that none of
    // these calls made one.
    EXPECT_EQ(Named("Label(Clone)").size(), shown);
}

TEST_F(AlertDisplayTest, TheTemplatesAreAWhiteOutlinedTitleAndAMedalWithItsLabelOnAPlate) {
    GameObject* label = engine::Instantiate(engine::Resources::Load(kAlertLabelPath));
    ASSERT_NE(label, nullptr);
    const auto* text = label->GetComponentInChildren<engine::TextLabel>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->font, "display");
    EXPECT_EQ(text->GetColor(), Color::White());
    EXPECT_GT(text->outlineWidth, 0);
    // Channels run from 0 to 1, so white adds up to 3 and a sum below 1 is a dark colour; the
    // badge's ink is held to the same limit.
    EXPECT_LT(text->outlineColor.r + text->outlineColor.g + text->outlineColor.b, 1);  // dark

    GameObject* badge = engine::Instantiate(engine::Resources::Load(kAchievementBadgePath));
    ASSERT_NE(badge, nullptr);
    const auto* plate = badge->GetComponent<engine::SlicedSprite>();
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(plate->SpriteName(), "alert_plate");
    engine::Transform* medal = badge->GetTransform().Find("Medal");
    ASSERT_NE(medal, nullptr);
    EXPECT_EQ(medal->GetGameObject().GetComponent<engine::Sprite>()->SpriteName(), "badge_on");
    engine::Transform* name = badge->GetTransform().Find("Label");
    ASSERT_NE(name, nullptr);
    const auto* ink = name->GetGameObject().GetComponent<engine::TextLabel>();
    ASSERT_NE(ink, nullptr);
    // Ink on the light plate: the name reads over any sky.
    EXPECT_LT(ink->GetColor().r + ink->GetColor().g + ink->GetColor().b, 1);
}

// ---- The badge's place on the game screen ---------------------------------------------------------

// The real game screen at a given shape, to hold the resting badge against the HUD's own art.
class AlertPlaceTest : public testing::WorldTest {
protected:
    struct Rect {
        float left, bottom, right, top;
        bool Intersects(const Rect& o) const {
            // The comparisons are strict, so rectangles that merely touch along an edge do not
            // count as overlapping.
            return left < o.right && o.left < right && bottom < o.top && o.bottom < top;
        }
        Rect Union(const Rect& o) const {
            return {std::min(left, o.left), std::min(bottom, o.bottom), std::max(right, o.right), std::max(top, o.top)};
        }
    };
    friend std::ostream& operator<<(std::ostream& out, const Rect& r) {
        return out << "[" << r.left << ".." << r.right << " x " << r.bottom << ".." << r.top << "]";
    }

    void SetUp() override {
        WorldTest::SetUp();
        engine::Random::Reset();
        engine::Audio::OpenSilent();
        store = std::make_unique<testing::TempStore>("hamfall-alertplace");
        // The scene must be registered before the test can load it by name; no world is built here
        // because each shape loads its own.
        RegisterInGameScene();
    }
    void TearDown() override {
        WorldTest::TearDown();
        // The screen size is global, and the last shape tried would otherwise carry over into
        // later tests.
        engine::Screen::SetSize(1920, 1080);
        engine::Random::Reset();
        store.reset();
    }

    // The world rectangle of a sprite's art, sliced or not.
    static Rect Art(const GameObject& o) {
        const auto* sprite = o.GetComponent<engine::Sprite>();
        engine::Vector2 size = sprite ? sprite->Size() : engine::Vector2{0, 0};
        // A sliced sprite is stretched to its dimensions, so the size of its source art would give
        // the wrong rectangle.
        if (const auto* sliced = dynamic_cast<const engine::SlicedSprite*>(sprite)) size = sliced->dimensions;
        const Vector3 at = o.GetTransform().Position(), scale = o.GetTransform().LossyScale();
        // Half extents around the object's position: art 100 wide at scale 2 reaches 100 to each
        // side. Rotation is not taken into account, and an object without a sprite gives a
        // rectangle of no size.
        const float w = size.x * scale.x / 2, h = size.y * scale.y / 2;
        return {at.x - w, at.y - h, at.x + w, at.y + h};
    }
    static Rect ArtOf(const std::string& name) {
        GameObject* o = GameObject::Find(name);
        EXPECT_NE(o, nullptr) << name;
        // A missing object fails the test but returns an empty rectangle, so the remaining shapes
        // are still measured.
        return o ? Art(*o) : Rect{0, 0, 0, 0};
    }

    std::unique_ptr<testing::TempStore> store;
};

TEST_F(AlertPlaceTest, TheRestingBadgeIsInsideTheViewAndClearOfTheHudAtEveryShape) {
    struct Shape {
        int width, height;
    };
    // What differs is the aspect ratio, from 4:3 (1024x768) through 5:3 (800x480) and 16:9 to
    // about 2.37 (2560x1080).
    for (const Shape s : {Shape{1920, 1080}, Shape{1280, 720}, Shape{800, 480}, Shape{2048, 1536}, Shape{1024, 768},
                          Shape{2560, 1080}, Shape{2400, 1080}}) {
        const std::string shape = std::to_string(s.width) + "x" + std::to_string(s.height);
        // The size is set before the scene loads, so the layout and View::TopEdge() below belong
        // to this shape.
        engine::Screen::SetSize(s.width, s.height);
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow("_ingame")) << shape;
        engine::World::Get().Step(0.02);

        Rect treasures = ArtOf("TreasureSlot0");
        for (int i = 1; i < 8; ++i) treasures = treasures.Union(ArtOf("TreasureSlot" + std::to_string(i)));
        Rect score = ArtOf("ScorePlate");
        // The final battle's clock line under the plate, as tall as its text, as wide as the plate.
        if (GameObject* clock = GameObject::Find("FinalBattleClock")) {
            const float y = clock->GetTransform().Position().y;
            // The clock has no art, so its text size stands for its height: size 40 would cover 20
            // units above and below its position.
            const float half = clock->GetComponent<engine::TextLabel>()->size / 2;
            score = score.Union({score.left, y - half, score.right, y + half});
        }
        const Rect pause = ArtOf("ButtonPause");
        // The view's width is constant and its top edge follows the screen's shape, so the height
        // is what varies between cases.
        const Rect view{0, 0, View::kWidth, static_cast<float>(View::TopEdge())};

        AlertDisplay* display = AlertDisplay::GetInstance();
        ASSERT_NE(display, nullptr) << shape;
        display->DisplayAchievementBadge("Treasure Keeper");
        for (int i = 0; i < 20; ++i) engine::World::Get().Step(0.05);  // a second: at rest

        GameObject* badge = GameObject::Find("AchievementBadge(Clone)");
        ASSERT_NE(badge, nullptr) << shape;
        // An exact match makes sure the badge is measured at rest and not on its way in or out,
        // where the checks below would mean little.
        ASSERT_EQ(badge->GetTransform().LocalPosition().y, AlertDisplay::kBadgeShownY) << shape;
        const Rect plate = Art(*badge);
        const Rect medal = Art(badge->GetTransform().Find("Medal")->GetGameObject());
        for (const auto& [what, r] : {std::pair{"plate", plate}, std::pair{"medal", medal}}) {
            EXPECT_GE(r.left, view.left) << what << " " << r << " at " << shape;
            EXPECT_LE(r.right, view.right) << what << " " << r << " at " << shape;
            EXPECT_GE(r.bottom, view.bottom) << what << " " << r << " at " << shape;
            EXPECT_LE(r.top, view.top) << what << " " << r << " at " << shape;
        }
        // The medal and the name sit on the plate.
        EXPECT_TRUE(medal.left >= plate.left && medal.right <= plate.right && medal.bottom >= plate.bottom &&
                    medal.top <= plate.top)
            << medal << " on " << plate << " at " << shape;
        // Plate and medal are joined so that the HUD checks cover the whole badge, whichever part
        // reaches furthest.
        const Rect whole = plate.Union(medal);
        EXPECT_FALSE(whole.Intersects(score)) << whole << " over the score " << score << " at " << shape;
        EXPECT_FALSE(whole.Intersects(treasures)) << whole << " over the treasures " << treasures << " at " << shape;
        EXPECT_FALSE(whole.Intersects(pause)) << whole << " over the pause button " << pause << " at " << shape;
    }
}

}  // namespace
}  // namespace hamfall
