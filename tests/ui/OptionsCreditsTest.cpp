/*
 * Drives the options and credits panels with a simulated finger and stepped frames, then checks
 * the sliders, switches, game settings, sounds and stored preferences that result. Panels are
 * opened through the panel manager, given time to slide in, and touched where their named objects
 * stand. Settings are read from the live managers and, after the store is reopened, from the
 * preferences as well. The credits tests extend the same fixture and follow single lines by
 * height, label and colour while frames of known length pass.
 */
#include "ads/AdManager.h"
#include "combat/GunTemplates.h"
#include "combat/TouchManager.h"
#include "engine/Audio.h"
#include "engine/AudioClip.h"
#include "engine/AudioSilentBackend.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "engine/TextLabel.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "game/BackgroundManager.h"
#include "game/GameAudioManager.h"
#include "game/GameManager.h"
#include "game/PrefKeys.h"
#include "ui/BasicSwitch.h"
#include "ui/CreditsPanel.h"
#include "ui/GenericRadioGroup.h"
#include "ui/GenericSlider.h"
#include "ui/HelpTemplates.h"
#include "ui/OptionsPanel.h"
#include "ui/PanelManager.h"

#include "support/MenuUiTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace hamfall {
namespace {

using engine::GameObject;
using engine::Input;
using engine::Vector2;
using engine::Vector3;
using engine::World;

// The menu with the options and credits at hand.
class OptionsCreditsTest : public testing::MenuUiTest {
protected:
    // These three keep every touch on finger 0, so a touch has to be lifted before the next one
    // begins.
    static void Down(Vector2 at) { MenuUiTest::Down(0, at); }
    static void Move(Vector2 at) { MenuUiTest::Move(0, at); }
    static void Up(Vector2 at) { MenuUiTest::Up(0, at); }
    // Touches the object where it stands now, so the panel must have finished sliding in. The
    // ASSERT leaves only this helper: a missing object fails the test, but the caller runs on.
    static void Tap(const std::string& name) {
        const GameObject* o = GameObject::Find(name);
        ASSERT_NE(o, nullptr) << name;
        const Vector3 p = o->GetTransform().Position();
        Down({p.x, p.y});
        Up({p.x, p.y});
    }
    // The object must exist, as the result of Find is used directly. The position is a copy, so a
    // test can keep a knob's starting point while the knob moves.
    static Vector2 At(const std::string& name) {
        const Vector3 p = GameObject::Find(name)->GetTransform().Position();
        return {p.x, p.y};
    }
    // The clicks started since the last call, with their volumes.
    std::vector<float> Clicks() {
        std::vector<float> out;
        for (const auto& [voice, v] : engine::Audio::Silent()->Voices())
            if (v.clip && v.clip->Name() == "BUTTONCLICK" && !seen.count(voice)) {
                // A voice can stay listed for several frames; remembering it keeps one click from
                // being counted again by a later call.
                seen.insert(voice);
                out.push_back(v.volume);
            }
        return out;
    }
    // The wait lets the panel reach its place before positions are read for touches. The Clicks
    // call drops sounds started so far, so later calls report only what the test itself causes.
    // The result is null if the panel is not shown or has another type.
    OptionsPanel* ShowOptions() {
        auto* options = dynamic_cast<OptionsPanel*>(pm->ShowPanel("OptionsPanel"));
        Seconds(0.6);
        Clicks();
        return options;
    }

    // Voices that Clicks has already reported in this test.
    std::set<engine::AudioVoice> seen;
};

// ---- Options ------------------------------------------------------------------------------------

TEST_F(OptionsCreditsTest, TheOptionsOpenWithTheGamesSettings) {
    // Set before the panel opens, because it takes its values on opening. The two volumes differ,
    // so sliders wired to the wrong one would fail.
    audio->musicVol = 0.25f;
    audio->sfxVol = 0.5f;
    gm->SetControl(true);
    gm->SetViolence(1);
    OptionsPanel* options = ShowOptions();
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->visibleDestPos, Vector3(0, 0, -280));
    EXPECT_EQ(options->hiddenDestPos, Vector3(0, -1100, -280));
    EXPECT_EQ(options->GetTransform().LocalScale(), Vector3(1, 1, 1));
    EXPECT_FLOAT_EQ(options->musicSlider->GetValue(), 0.25f);
    EXPECT_FLOAT_EQ(options->sfxSlider->GetValue(), 0.5f);
    // The knob travels 600 units, from -300 to 300 about its slider. At 0.25 it stands at -300 +
    // 150 = -150.
    EXPECT_FLOAT_EQ(At("MusicKnob").x - At("MusicSlider").x, -300 + 600 * 0.25f) << "the knob shows the value";
    EXPECT_EQ(options->ctrlRadioGroup->GetSelectedIndex(), 1);
    EXPECT_TRUE(options->bloodSwitch->switched);
    for (const char* name : {"MusicSlider", "SfxSlider", "MusicKnob", "SfxKnob", "ControlMode0", "ControlMode1",
                             "BloodSwitch", "ButtonOK"})
        EXPECT_NE(GameObject::Find(name), nullptr) << name;
}

TEST_F(OptionsCreditsTest, TheEffectsKnobIsHeardOnceWhenTheFingerLifts) {
    audio->sfxVol = 1;
    OptionsPanel* options = ShowOptions();
    ASSERT_NE(options, nullptr);
    // At full volume the knob is at the right end. Moving it 300 of its 600 units to the left
    // takes the value from 1 to 0.5.
    const Vector2 knob = At("SfxKnob");
    Down(knob);
    Move({knob.x - 150, knob.y});
    Move({knob.x - 300, knob.y});
    EXPECT_FLOAT_EQ(options->sfxSlider->GetValue(), 0.5f);
    EXPECT_FLOAT_EQ(audio->sfxVol, 1) << "nothing changes while the knob moves";
    EXPECT_TRUE(Clicks().empty());
    Up({knob.x - 300, knob.y});
    EXPECT_FLOAT_EQ(audio->sfxVol, 0.5f);
    EXPECT_EQ(Clicks(), std::vector<float>{0.5f}) << "one click, at the new volume";
    // Further frames would reveal a click that repeats after the lift.
    Seconds(0.5);
    EXPECT_TRUE(Clicks().empty());
}

TEST_F(OptionsCreditsTest, TheMusicFollowsItsKnobWhileItMoves) {
    audio->musicVol = 0.5f;
    OptionsPanel* options = ShowOptions();
    ASSERT_NE(options, nullptr);
    const Vector2 knob = At("MusicKnob");
    Down(knob);
    // 120 units are 120 / 600 = 0.2 of the travel, so 0.5 becomes 0.7; 240 units from the start
    // give 0.9.
    Move({knob.x + 120, knob.y});
    EXPECT_FLOAT_EQ(audio->musicVol, 0.7f);
    Move({knob.x + 240, knob.y});
    EXPECT_FLOAT_EQ(audio->musicVol, 0.9f);
    Up({knob.x + 240, knob.y});
    EXPECT_FLOAT_EQ(audio->musicVol, 0.9f);
    EXPECT_TRUE(Clicks().empty()) << "the music slider makes no click";
}

TEST_F(OptionsCreditsTest, OkStoresEverySettingAndClosesWithOrWithoutAGun) {
    for (bool withGun : {false, true}) {
        SCOPED_TRACE(withGun ? "with a gun" : "in the menu");
        // The first pass leaves both settings on, so each pass puts them back before the panel
        // reads them.
        gm->SetControl(false);
        gm->SetViolence(0);
        GameObject* gun = withGun ? CreateGun(nullptr) : nullptr;
        OptionsPanel* options = ShowOptions();
        ASSERT_NE(options, nullptr);
        auto* tm = TouchManager::GetInstance();
        EXPECT_EQ(tm->IsRegistered("GunHandle"), withGun) << "mode 0: the gun takes the fingers on it";
        const Vector2 knob = At("MusicKnob");
        Down(knob);
        // 450 units are 0.75 of the travel. In the second pass the music is already at 0, and the
        // same move must leave it there instead of going below.
        Move({knob.x - 450, knob.y});  // music to 0
        Up({knob.x - 450, knob.y});
        Tap("ControlMode1");
        Tap("BloodSwitch");
        EXPECT_EQ(gm->GetViolence(), 1) << "blood changes at once";
        EXPECT_FALSE(gm->GetControl()) << "the mode waits for OK";
        Tap("ButtonOK");
        // The panel leaves the stack at the tap, while its object still needs the wait further
        // down to slide out.
        EXPECT_FALSE(pm->HasActivePanels());
        EXPECT_TRUE(gm->GetControl());
        EXPECT_FALSE(tm->IsRegistered("GunHandle")) << "mode 1 told to the gun, which takes any free finger";
        // Reopened so that the reads below depend on what was stored. Each fallback differs from
        // the expected value, so a missing key cannot pass.
        ASSERT_TRUE(store->Reopen());
        EXPECT_EQ(engine::PlayerPrefs::GetInt(PrefKeys::defaultControl.name, 0), 1);
        EXPECT_EQ(engine::PlayerPrefs::GetInt(PrefKeys::violence.name, 0), 1);
        EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat(PrefKeys::musicVolume.name, 1), 0);
        // The effects slider was not touched: OK stores it too.
        EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat(PrefKeys::sfxVolume.name, 0), 1);
        // The old panel must be gone before the next pass looks up controls by the same names, and
        // the frame after Destroy lets the gun go as well.
        Seconds(0.7);
        if (gun) engine::Destroy(gun);
        Frame();
    }
}

TEST_F(OptionsCreditsTest, BloodOffIsStoredAsZero) {
    gm->SetViolence(1);
    ShowOptions();
    Tap("BloodSwitch");
    EXPECT_EQ(gm->GetViolence(), 0);
    Tap("ButtonOK");
    ASSERT_TRUE(store->Reopen());
    // The fallback is 1, so a 0 can only come from a stored value.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(PrefKeys::violence.name, 1), 0);
}

// The player's own way to turn the ads between screens off: at once, kept for the next launch,
// and the switch shows what the ad manager does.
TEST_F(OptionsCreditsTest, AdBreaksSwitchTurnsTheAdsBetweenScreensOffAndOnAndKeepsTheChoice) {
    // Created and run for a frame before the panel opens, because the switch takes its first state
    // from this manager.
    Orvane::AdManagement::AdManager* ads = Orvane::AdManagement::AdManager::Create();
    ASSERT_NE(ads, nullptr);
    Frame();
    OptionsPanel* options = ShowOptions();
    ASSERT_NE(options, nullptr);
    ASSERT_NE(options->adBreaksSwitch.Get(), nullptr);
    EXPECT_TRUE(options->adBreaksSwitch->switched) << "on for a new player";
    // The order matters: the switch starts on, so the first tap turns it off and the second turns
    // it on again.
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on ? "on again" : "off");
        Tap("AdBreaksSwitch");
        EXPECT_EQ(options->adBreaksSwitch->switched, on);
        EXPECT_EQ(ads->interstitialsEnabled, on) << "at once, before OK";
        ASSERT_TRUE(store->Reopen());
        // The fallback -1 matches neither state, so the value must have been stored by the tap.
        EXPECT_EQ(engine::PlayerPrefs::GetInt(PrefKeys::adBreaks.name, -1), on ? 1 : 0);
    }
    Tap("ButtonOK");
    Seconds(0.7);
    // The last stored choice is on. Changing only the manager's flag shows that a newly opened
    // panel reads the manager and not the preference.
    ads->interstitialsEnabled = false;
    options = ShowOptions();
    ASSERT_NE(options, nullptr);
    EXPECT_FALSE(options->adBreaksSwitch->switched) << "the switch shows the manager's state";
}

// ---- Credits ------------------------------------------------------------------------------------

class CreditsTest : public OptionsCreditsTest {
protected:
    // The entries are replaced after the panel is shown but before the next frame, which is when
    // the lines take their text. Callers check for null.
    CreditsPanel* ShowCredits(std::vector<TextLines> text) {
        auto* credits = dynamic_cast<CreditsPanel*>(pm->ShowPanel("CreditsPanel"));
        if (credits) credits->theText = std::move(text);
        return credits;
    }
    // Height within the panel. A line keeps its index when it wraps, so the same index can be
    // followed across the jump.
    static float Y(const CreditsPanel* c, int i) { return c->lines[i]->GetTransform().LocalPosition().y; }
    static const engine::TextLabel* Label(const CreditsPanel* c, int i) {
        return c->lines[i]->GetComponent<engine::TextLabel>();
    }
};

TEST_F(CreditsTest, EightLinesOf85OpenFilledFromTheTopWithTheFirstEntries) {
    struct Case {
        const char* what;
        bool content;  // the game's own credits, else `text`
        std::vector<TextLines> text;
    };
    const Case cases[] = {
        {"the game's credits", true, {}},
        {"fewer entries than lines repeat", false, {{"A", {1, 0, 0, 1}}, {"B", {0, 1, 0, 1}}, {"C", {0, 0, 1, 1}}}},
        {"no entries leave the lines blank", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CreditsPanel* credits = dynamic_cast<CreditsPanel*>(pm->ShowPanel("CreditsPanel"));
        ASSERT_NE(credits, nullptr);
        if (!c.content) credits->theText = c.text;
        const std::vector<TextLines> text = credits->theText;
        EXPECT_FLOAT_EQ(credits->center, 340);
        ASSERT_EQ(credits->lines.size(), 8u);
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(credits->lines[i]->GetTransform().Parent(), &credits->GetTransform());
            EXPECT_EQ(credits->lines[i]->GetTransform().LocalPosition(), Vector3(0, 255 - 85.0f * i, -3));
        }
        Frame();
        for (int i = 0; i < 8; ++i) {
            const std::string expected = text.empty() ? "" : text[i % text.size()].id;
            EXPECT_EQ(Label(credits, i)->Text(), expected) << i;
            if (!text.empty()) {
                EXPECT_EQ(Label(credits, i)->GetColor().b, text[i % text.size()].color.b) << i;
            }
        }
        if (!text.empty()) {
            // The first entry is read at once: near the top, inside the column, hardly faded.
            EXPECT_GT(Y(credits, 0), 0);
            EXPECT_LT(Y(credits, 0), credits->center);
            EXPECT_GT(Label(credits, 0)->GetColor().a, 0.9f);
            // The index of the next entry to hand out: after eight lines of three entries it is 8
            // % 3 = 2.
            EXPECT_EQ(credits->currentItem, 8 % static_cast<int>(text.size()));
        }
        if (c.content) {
            EXPECT_EQ(text.front().id, "Hamfall");
            bool sdl = false;
            for (const TextLines& line : text) sdl = sdl || line.id.find("SDL2") != std::string::npos;
            EXPECT_TRUE(sdl);
        }
        // OK is tapped at its resting place, and the panel is given time to leave before the next
        // case opens another.
        Seconds(0.6);
        Tap("ButtonOK");
        Seconds(0.7);
        EXPECT_FALSE(pm->HasActivePanels());
    }
}

TEST_F(CreditsTest, ALinePassing340WrapsTo680BelowWithTheNextEntry) {
    CreditsPanel* credits = ShowCredits({{"A", {1, 0, 0, 1}}, {"B", {0, 1, 0, 1}}, {"C", {0, 0, 1, 1}}});
    ASSERT_NE(credits, nullptr);
    engine::Time::SetTimeScale(0);  // real time scrolls them
    // 15 units a frame: line 0 reaches 345 in the sixth frame.
    for (int i = 0; i < 5; ++i) Frame(0.125);
    // 255 + 5 × 15 = 330, still short of 340.
    EXPECT_FLOAT_EQ(Y(credits, 0), 330);
    EXPECT_EQ(Label(credits, 0)->Text(), "A");
    Frame(0.125);
    EXPECT_FLOAT_EQ(Y(credits, 0), 345 - 680);
    EXPECT_EQ(Label(credits, 0)->Text(), "C") << "the ninth entry follows the eight shown";
    EXPECT_EQ(Label(credits, 0)->GetColor().b, 1);
    // Entry 2 was just handed out, so the index runs on to 3 % 3 = 0.
    EXPECT_EQ(credits->currentItem, 0);
    // Faded at the edges: nearly clear just in at the bottom, half way out near the top.
    EXPECT_NEAR(Label(credits, 0)->GetColor().a, (-335.0f + 255) / 85 + 1, 1e-4);
    EXPECT_NEAR(Label(credits, 1)->GetColor().a, 1 - (260.0f - 255) / 85, 1e-4);
    EXPECT_FLOAT_EQ(Label(credits, 4)->GetColor().a, 1) << "untouched in the middle";
}

TEST_F(CreditsTest, FewerEntriesThanLinesGoOnInOrderAfterEveryLineWrapped) {
    CreditsPanel* credits = ShowCredits({{"A", {1, 0, 0, 1}}, {"B", {0, 1, 0, 1}}, {"C", {0, 0, 1, 1}}});
    ASSERT_NE(credits, nullptr);
    Seconds(6, 0.1);  // every line has wrapped once
    const char* expected[] = {"C", "A", "B", "C", "A", "B", "C", "A"};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(Label(credits, i)->Text(), expected[i]) << i;
        EXPECT_EQ(Label(credits, i)->GetColor().b, expected[i][0] == 'C' ? 1 : 0) << i;
    }
    // Sixteen entries have been handed out, eight at the start and eight by wrapping: 16 % 3 = 1.
    EXPECT_EQ(credits->currentItem, 1);
}

TEST_F(CreditsTest, AHeldFingerScrollsFiveTimesFaster) {
    CreditsPanel* credits = ShowCredits({{"A", {1, 1, 1, 1}}});
    ASSERT_NE(credits, nullptr);
    Frame(0.1);
    float before = Y(credits, 3);
    Frame(0.1);
    EXPECT_FLOAT_EQ(Y(credits, 3) - before, 12);
    EXPECT_EQ(credits->speed, 120);
    Down({200, 1400});  // anywhere, on no control
    before = Y(credits, 3);
    Frame(0.1);
    // 600 units a second for 0.1 s, against 12 units at the normal 120.
    EXPECT_FLOAT_EQ(Y(credits, 3) - before, 60);
    EXPECT_EQ(credits->speed, 600);
    Up({200, 1400});
    Frame(0.1);  // the lift is the finger's last frame
    EXPECT_EQ(credits->speed, 120);
}

TEST_F(CreditsTest, OkClosesTheCredits) {
    CreditsPanel* credits = ShowCredits({{"A", {1, 1, 1, 1}}});
    ASSERT_NE(credits, nullptr);
    Seconds(0.6);
    // The handle turns false when the object is destroyed, so it can still be asked after the
    // slide out, when the raw pointer must not be used.
    engine::Handle<GameObject> panel(&credits->GetGameObject());
    Tap("ButtonOK");
    EXPECT_FALSE(pm->HasActivePanels());
    Seconds(0.7);
    EXPECT_FALSE(panel);
    EXPECT_EQ(gm->GetState(), GameState::MENU);
}

}  // namespace
}  // namespace hamfall
