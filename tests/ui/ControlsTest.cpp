/*
 * Drives the touch controls of the interface (buttons, switches, the arrow selector, plain radio
 * groups and the slider) with queued finger events, and checks the images, callbacks, sounds and
 * game state that follow. Each fixture builds a small scene in code inside a World::BuildScope. A
 * test then runs one Frame to start the scene and sends touches through Down, Move and Up, which
 * step the world so that the result can be read at once. Sounds go to a silent audio backend,
 * whose voices Played counts. The audio, the sprite collections, the data root and the screen size
 * are global, so SetUp sets them and TearDown puts them back for the next test.
 */
#include "combat/TouchManager.h"
#include "engine/Audio.h"
#include "engine/AudioClip.h"
#include "engine/AudioSilentBackend.h"
#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/GamePaths.h"
#include "engine/Input.h"
#include "engine/Screen.h"
#include "engine/SlicedSprite.h"
#include "engine/Sprite.h"
#include "engine/SpriteCollection.h"
#include "engine/TextLabel.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "game/GameAudioManager.h"
#include "game/GameManager.h"
#include "ui/BasicButton.h"
#include "ui/BasicSwitch.h"
#include "ui/DeniedNote.h"
#include "ui/GenericButton.h"
#include "ui/GenericRadioButton.h"
#include "ui/GenericRadioGroup.h"
#include "ui/GenericSlider.h"
#include "ui/Knob.h"
#include "ui/MenuButtonBase.h"
#include "ui/Radio.h"
#include "ui/RadioGroup.h"
#include "ui/ViolenceSwitch.h"

#include "support/ReferenceCamera.h"
#include "support/WorldTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace hamfall {
namespace {

using engine::GameObject;
using engine::Input;
using engine::Vector2;
using engine::Vector3;
using engine::World;

// The three images stand for different looks of a control. Their ids must differ, or a check of
// what is showing could not tell one look from another.
constexpr const char* kNormal = "red_square";
constexpr const char* kPressed = "blue_square";
constexpr const char* kOther = "wide_bar";

// The smallest interface scene: a camera over the reference frame (screen pixels are world
// units), the tracker, a game manager for the state and a sound manager that plays silently.
class ControlsTest : public testing::WorldTest {
protected:
    // The data root is changed before any collection is asked for, and loaded ones are dropped, so
    // that "testsprites" comes from the test data. The scene objects are made last, in one build
    // scope, because they rely on the audio, root and screen size set above.
    void SetUp() override {
        WorldTest::SetUp();
        engine::Audio::OpenSilent();
        engine::GamePaths::SetRoot(std::string(HAMFALL_SOURCE_DIR) + "/tests/data");
        engine::SpriteCollection::UnloadAll();
        engine::Screen::SetSize(2048, 1536);
        World::BuildScope scope;
        testing::CreateReferenceCamera();
        TouchManager::Create();
        manager = GameManager::Create();
        audio = GameObject::Create("GameAudioManager")->AddComponent<GameAudioManager>();
        // Each clip carries its sound's id as its own name as well, since Played matches on the
        // clip's name. The clips have no samples: the tests only ask whether a voice was started.
        for (const char* id : {"BUTTONCLICK", "AMMO_CHANGE", DeniedNote::kSound}) {
            auto clip = std::make_shared<const engine::AudioClip>(id, 0.2, [] { return engine::AudioClip::Samples{}; });
            audio->soundClips.push_back({id, std::move(clip), AudioGroup::SFX});
        }
    }
    // The world goes first, while the audio and sprites its objects use are still there. The root
    // and the screen size outlive the fixture, so they must be set back here.
    void TearDown() override {
        WorldTest::TearDown();
        engine::Audio::OpenSilent();
        engine::SpriteCollection::UnloadAll();
        engine::GamePaths::SetRoot(HAMFALL_SOURCE_DIR);
        engine::Screen::SetSize(1920, 1080);
    }

    // Opens no build scope of its own; the callers hold one, so that the components they add and
    // the fields they fill in belong to the same build.
    static GameObject* Sprited(const std::string& name, Vector3 at, const char* image = kNormal) {
        GameObject* o = GameObject::Create(name);
        o->GetTransform().SetPosition(at);
        o->AddComponent<engine::Sprite>()->SetSprite("testsprites", image);
        return o;
    }
    // The box is 200 by 100 around the position: a button at (1000, 500) takes touches from x 900
    // to 1100 and y 450 to 550. The touch points in the tests depend on this. The caller must run
    // a Frame before the first touch.
    template <class Button>
    static Button* MakeButton(const std::string& name, Vector3 at) {
        World::BuildScope scope;
        GameObject* o = Sprited(name, at);
        o->AddComponent<engine::BoxCollider>()->SetSize({200, 100, 1});
        auto* b = o->AddComponent<Button>();
        b->imageNormal = kNormal;
        b->imageSelected = kPressed;
        return b;
    }
    // Gives -2 for a missing collection, while Showing gives -3 for a missing sprite, so two
    // failed lookups cannot compare as equal and pass a check.
    static int Id(const char* image) {
        const engine::SpriteCollection* c = engine::SpriteCollection::Get("testsprites");
        return c ? c->GetSpriteIdByName(image) : -2;
    }
    static int Showing(const engine::Component* c) {
        const auto* s = c->GetGameObject().GetComponent<engine::Sprite>();
        return s ? s->SpriteId() : -3;
    }
    // How many times a sound was started since the last call.
    int Played(const std::string& id) {
        // A voice is counted once and then remembered in seen. Only voices of the id asked for are
        // marked, so asking for one sound does not use up the count of another. Calling it and
        // ignoring the result discards what has been played so far.
        int n = 0;
        for (const auto& [voice, v] : engine::Audio::Silent()->Voices())
            if (v.clip && v.clip->Name() == id && !seen.count(voice)) {
                seen.insert(voice);
                ++n;
            }
        return n;
    }
    // Steps the whole world once. Queued input has no effect until this runs, which is why Down,
    // Move and Up each end with it.
    static void Frame(double dt = 1.0 / 60) { World::Get().Step(dt); }
    static void Down(int finger, Vector2 at) {
        Input::QueueFingerDown(finger, at);
        Frame();
    }
    static void Move(int finger, Vector2 at) {
        Input::QueueFingerMove(finger, at);
        Frame();
    }
    static void Up(int finger, Vector2 at) {
        Input::QueueFingerUp(finger, at);
        Frame();
    }
    // Takes two frames, one for the press and one for the lift, so a control sees them as separate
    // events.
    static void Tap(Vector2 at) {
        Down(0, at);
        Up(0, at);
    }

    GameManager* manager = nullptr;
    GameAudioManager* audio = nullptr;
    // Lives as long as the fixture, and gtest makes a new fixture for each test, so counts do not
    // carry over from one test to the next.
    std::set<engine::AudioVoice> seen;
};

// ---- Buttons --------------------------------------------------------------------------------

TEST_F(ControlsTest, AButtonClicksWhenTheFingerLiftsOverIt) {
    auto* button = MakeButton<GenericButton>("ButtonA", {1000, 500, 0});
    int clicks = 0;
    button->onClick.Subscribe([&] { ++clicks; });
    Frame();
    // An unknown image gives -1. Without this check, a missing picture could make the image
    // comparisons below pass without proving anything.
    ASSERT_NE(Id(kPressed), -1);

    Down(0, {1000, 500});
    EXPECT_EQ(Showing(button), Id(kPressed));
    // The button holds the id of the finger pressing it, and -1 when there is none. Finger 0 is a
    // real finger, so zero cannot mean "free".
    EXPECT_EQ(button->fingerId, 0);
    // Still inside the box (x up to 1100, y up to 550), so a small slip of the finger keeps the
    // click.
    Move(0, {1050, 520});
    Up(0, {1050, 520});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Played("BUTTONCLICK"), 1);
    EXPECT_EQ(Showing(button), Id(kNormal));
    EXPECT_EQ(button->fingerId, -1);
}

TEST_F(ControlsTest, AButtonSlidOffBeforeReleaseDoesNotClick) {
    auto* button = MakeButton<GenericButton>("ButtonA", {1000, 500, 0});
    int clicks = 0;
    button->onClick.Subscribe([&] { ++clicks; });
    Frame();
    Down(0, {1000, 500});
    // x 1400 is well past the box's right edge at 1100. The button keeps its finger and its
    // pressed image, and the click is decided only at the lift.
    Move(0, {1400, 500});
    EXPECT_EQ(Showing(button), Id(kPressed)) << "still held while off it";
    Up(0, {1400, 500});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(Played("BUTTONCLICK"), 0);
    EXPECT_EQ(Showing(button), Id(kNormal));
    EXPECT_EQ(button->fingerId, -1);

    // Sliding back on before the lift clicks again.
    Down(0, {1000, 500});
    Move(0, {1400, 500});
    Move(0, {990, 490});
    Up(0, {1400, 500});
    EXPECT_EQ(clicks, 1) << "the last position while down counts, not the lift's";
}

// One situation of a button and what a full press and lift should do in it. The click count also
// serves as the expected number of click sounds.
struct GuardCase {
    const char* what;
    GameState state;
    bool standalone;
    bool enabled;
    bool pressed;  // shows the pressed image while held
    int clicks;
};

// A transition stops a plain button, while a pause stops only one marked standalone. A disabled
// button stays dead even in a state that would allow it. The guard acts at the press already: a
// refused button does not show its pressed image.
TEST_F(ControlsTest, ButtonGuards) {
    const GuardCase cases[] = {
        {"menu", GameState::MENU, false, true, true, 1},
        {"playing", GameState::PLAYING, false, true, true, 1},
        {"transition", GameState::TRANSITION, false, true, false, 0},
        {"paused", GameState::PAUSED, false, true, true, 1},
        {"standalone paused", GameState::PAUSED, true, true, false, 0},
        {"standalone playing", GameState::PLAYING, true, true, true, 1},
        {"disabled", GameState::MENU, false, false, false, 0},
    };
    int n = 0;
    for (const GuardCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The name is new in each round because the tracker registers controls by name, and a
        // second control with a taken name does not get it.
        auto* button = MakeButton<GenericButton>("Button" + std::to_string(n++), {1000, 500, 0});
        int clicks = 0;
        button->onClick.Subscribe([&] { ++clicks; });
        button->standaloneButton = c.standalone;
        button->buttonEnabled = c.enabled;
        manager->SetState(c.state);
        Frame();
        Down(0, {1000, 500});
        EXPECT_EQ(Showing(button) == Id(kPressed), c.pressed);
        Up(0, {1000, 500});
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_EQ(Played("BUTTONCLICK"), c.clicks);
        // The next case puts its button in the same place, so this one has to be gone, with a
        // frame run to finish the removal, before the next press.
        engine::Destroy(&button->GetGameObject());
        Frame();
    }
}

// The guard is checked again at the lift, not only at the press. The image must be restored even
// though the click is refused, or the button would look held after the transition.
TEST_F(ControlsTest, AButtonHeldIntoATransitionRestoresItsImageWithoutClicking) {
    auto* button = MakeButton<GenericButton>("ButtonA", {1000, 500, 0});
    int clicks = 0;
    button->onClick.Subscribe([&] { ++clicks; });
    Frame();
    Down(0, {1000, 500});
    manager->SetState(GameState::TRANSITION);
    Up(0, {1000, 500});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(Showing(button), Id(kNormal));
}

TEST_F(ControlsTest, ADestroyedButtonLetsGoOfItsFingerAndOnlyItsOwnName) {
    auto* first = MakeButton<GenericButton>("Twin", {1000, 500, 0});
    auto* second = MakeButton<GenericButton>("Twin", {1000, 900, 0});
    Frame();
    TouchManager* tracker = TouchManager::GetInstance();
    ASSERT_TRUE(tracker->IsRegistered("Twin"));

    // The twin never got the name, so its going leaves the first one's registration.
    engine::Destroy(&second->GetGameObject());
    Frame();
    EXPECT_TRUE(tracker->IsRegistered("Twin"));

    // The button is destroyed while the finger is still down on it. Its name and the tracked
    // finger must both be released, so that the later lift does not reach a dead object.
    Down(0, {1000, 500});
    EXPECT_TRUE(tracker->IsTracked(0));
    engine::Destroy(&first->GetGameObject());
    Frame();
    EXPECT_FALSE(tracker->IsRegistered("Twin"));
    EXPECT_FALSE(tracker->IsTracked(0));
    Up(0, {1000, 500});  // nothing left to call
}

// ShowChildren and HideChildren work on the buttons with a given tag, not on one button. Showing
// moves them to visibleDestPos and fades them in; hiding moves them to hiddenDestPos and fades
// them out.
TEST_F(ControlsTest, MenuButtonsSlideInAndStayDisabledWhenInactive) {
    auto* shown = MakeButton<MenuButtonBase>("MenuA", {0, 0, 0});
    auto* kept = MakeButton<MenuButtonBase>("MenuB", {0, 0, 0});
    for (MenuButtonBase* b : {shown, kept}) {
        b->GetGameObject().SetTag("menulevel2");
        b->hiddenDestPos = {1000, 100, 0};
        b->visibleDestPos = {1000, 500, 0};
    }
    Frame();
    // Set before the show, so that the end of the slide has to respect it: the slide enables a
    // button when it arrives, except one that is inactive.
    kept->inactive = true;
    MenuButtonBase::ShowChildren("menulevel2");
    EXPECT_FALSE(shown->buttonEnabled) << "no presses while moving";
    // Forty frames of 1/60 s are about 0.67 s, enough for the slide to finish and the button to be
    // enabled.
    for (int i = 0; i < 40; ++i) Frame();
    EXPECT_TRUE(shown->buttonEnabled);
    EXPECT_FALSE(kept->buttonEnabled);
    EXPECT_FLOAT_EQ(shown->GetTransform().LocalPosition().y, 500);
    EXPECT_FLOAT_EQ(shown->GetGameObject().GetComponent<engine::Sprite>()->GetColor().a, 1);

    MenuButtonBase::HideChildren("menulevel2");
    for (int i = 0; i < 40; ++i) Frame();
    EXPECT_FALSE(shown->buttonEnabled);
    EXPECT_FLOAT_EQ(shown->GetTransform().LocalPosition().y, 100);
    EXPECT_FLOAT_EQ(shown->GetGameObject().GetComponent<engine::Sprite>()->GetColor().a, 0);
}

// ---- Switches -------------------------------------------------------------------------------

TEST_F(ControlsTest, ASwitchFlipsOnALiftOverIt) {
    ViolenceSwitch* toggle;
    {
        World::BuildScope scope;
        GameObject* o = Sprited("Switch", {1000, 500, 0});
        toggle = o->AddComponent<ViolenceSwitch>();
        toggle->imageNormal = kNormal;
        toggle->imageSelected = kPressed;
    }
    std::vector<int> reported;
    toggle->SetCallback([&](int v) { reported.push_back(v); });
    Frame();
    // The test adds no collider itself, so the switch must have made its own by the end of the
    // first frame. Without one, no touch could reach it.
    ASSERT_NE(toggle->GetGameObject().GetComponent<engine::Collider>(), nullptr) << "a box of the sprite's size";

    Down(0, {1000, 500});
    // The sound belongs to the press and the flip to the lift, so a touch that slides away has
    // already clicked audibly.
    EXPECT_EQ(Played("BUTTONCLICK"), 1);
    EXPECT_FALSE(toggle->switched) << "a press alone does not flip";
    Up(0, {1000, 500});
    EXPECT_TRUE(toggle->switched);
    EXPECT_EQ(Showing(toggle), Id(kPressed));

    // A lift over it flips it wherever the touch began.
    Down(0, {200, 200});
    Move(0, {1000, 500});
    Up(0, {1000, 500});
    EXPECT_FALSE(toggle->switched);
    EXPECT_EQ(Showing(toggle), Id(kNormal));
    // One report per flip, in order: 1 for on and 0 for off.
    EXPECT_EQ(reported, (std::vector<int>{1, 0}));

    // Two fingers at once are ignored; so is a switch that is not interactive.
    Down(0, {1000, 500});
    Down(1, {1000, 500});
    // Both lifts are queued before a single frame, so the switch meets them in the same step.
    // Calling Up twice would run a frame between them and leave one finger alone on the switch.
    Input::QueueFingerUp(0, {1000, 500});
    Input::QueueFingerUp(1, {1000, 500});
    Frame();
    EXPECT_FALSE(toggle->switched);
    Frame();
    toggle->isInteractive = false;
    Tap({1000, 500});
    EXPECT_FALSE(toggle->switched);
    EXPECT_EQ(reported.size(), 2u);

    // The switch is still not interactive here: that flag stops touches, not changes made from
    // code.
    toggle->SetState(true);
    EXPECT_TRUE(toggle->switched);
    EXPECT_EQ(Showing(toggle), Id(kPressed));
    EXPECT_EQ(reported.size(), 2u) << "SetState calls nothing";
}

TEST_F(ControlsTest, TheViolenceSwitchStartsFromTheGame) {
    // Set before the switch exists, so its first state can only come from the game manager and not
    // from a touch or a SetState call.
    manager->SetViolence(1);
    ViolenceSwitch* toggle;
    {
        World::BuildScope scope;
        toggle = Sprited("Switch", {1000, 500, 0})->AddComponent<ViolenceSwitch>();
        toggle->imageNormal = kNormal;
        toggle->imageSelected = kPressed;
    }
    Frame();
    EXPECT_TRUE(toggle->switched);
    EXPECT_EQ(Showing(toggle), Id(kPressed));
}

// ---- The arrow selector ---------------------------------------------------------------------

class ArrowSelectorTest : public ControlsTest {
protected:
    // Fills in the ammunition before the group is made, so that the group starts from these
    // counts. The index is the arrow kind: -1 means not available, 0 means owned but empty, and
    // above 0 is the number left. The radios stand 200 apart, at x 600 to 1400.
    void Build(const GameManager::Ammo& ammo) {
        manager->EditProgress().SetAmmunition(ammo);
        World::BuildScope scope;
        GameObject* g = GameObject::Create("ArrowButtonContainer");
        group = g->AddComponent<RadioGroup>();
        for (int i = 0; i < 5; ++i) {
            GameObject* o = Sprited("Radio" + std::to_string(i), {600.0f + i * 200, 500, 0});
            o->GetTransform().SetParent(&g->GetTransform());
            auto* r = o->AddComponent<Radio>();
            r->radioNormal = kNormal;
            r->radioSelected = kPressed;
            r->radioDisabled = kOther;
            // The upgraded images reuse pictures from other roles: kOther is also the disabled
            // look and kNormal also the plain one. A test of an upgraded radio should therefore
            // compare ids such as normalId too, not only the picture showing.
            r->upgradedNormal = kOther;
            r->upgradedSelected = kNormal;
            r->disabled = false;
            GameObject* label = GameObject::Create("Label");
            label->GetTransform().SetParent(&o->GetTransform(), false);
            // The radio's label field is not assigned here; the radio finds this child by itself
            // once the scene starts.
            label->AddComponent<engine::TextLabel>();
            group->Buttons.push_back(r);
            radios.push_back(r);
        }
    }
    // Must match the positions in Build, or taps would miss the radios.
    static Vector2 At(int i) { return {600.0f + i * 200, 500}; }
    std::string Text(int i) const { return radios[i]->label->Text(); }
    std::vector<bool> Selected() const {
        std::vector<bool> out;
        for (const Radio* r : radios) out.push_back(r->IsSelected());
        return out;
    }

    RadioGroup* group = nullptr;
    std::vector<Radio*> radios;
};

TEST_F(ArrowSelectorTest, TheGroupShowsCountsAndSelectsTheFirstKind) {
    // Marks kind 2 alone as upgraded, before Build, so that its radio picks the upgraded images
    // when it starts.
    manager->EditProgress().SetArrowUpgradeStatus({0, 0, 1, 0, 0});
    Build({12, -1, 5, 0, 6});
    Frame();
    EXPECT_EQ(Selected(), (std::vector<bool>{true, false, false, false, false}));
    EXPECT_EQ(Text(0), "12");
    EXPECT_EQ(Text(1), "") << "a kind not yet available";
    EXPECT_TRUE(radios[1]->disabled);
    EXPECT_EQ(Showing(radios[1]), Id(kOther));
    EXPECT_EQ(Text(2), "5");
    EXPECT_EQ(Text(3), "0");
    EXPECT_EQ(radios[2]->label->GetColor(), Radio::kLowAmmoColor) << "5 is low";
    EXPECT_EQ(radios[4]->label->GetColor(), engine::Color::White()) << "6 is not";
    EXPECT_EQ(radios[2]->normalId, radios[2]->upgrNormalId) << "upgraded kinds show the upgraded images";
    EXPECT_EQ(Showing(radios[2]), Id(kOther));
    EXPECT_EQ(radios[0]->normalId, Id(kNormal));

    // Changing the progress is followed by an explicit UpdateRadioLabel, which rewrites both the
    // text and the colour: from 12 in the normal colour to 3 in the low one.
    manager->EditProgress().SetArrowCount(0, 3);
    group->UpdateRadioLabel(0);
    EXPECT_EQ(Text(0), "3");
    EXPECT_EQ(radios[0]->label->GetColor(), Radio::kLowAmmoColor);
}

TEST_F(ArrowSelectorTest, AKindThatCannotBeChosenSaysWhyWithTheRefusalSound) {
    Build({10, -1, 0, 7, 7});
    manager->SetState(GameState::PLAYING);
    Frame();
    // Discards any refusal sound started so far, so that each case counts only its own.
    Played(DeniedNote::kSound);
    struct Case {
        int radio;
        GameState state;
        const char* note;  // nullptr: no note and no sound
    };
    // The order matters. The paused case comes before the playing one for the same radio, because
    // a note left by the latter would still hang there and break the check for no note. The last
    // case leaves kind 3 chosen, which is checked after the loop.
    const Case cases[] = {
        {1, GameState::PAUSED, nullptr},              // the pause panel is up: the selector is asleep
        {1, GameState::PLAYING, Radio::kLockedNote},  // not yet owned
        {2, GameState::PLAYING, Radio::kEmptyNote},   // owned, no arrows
        {3, GameState::PLAYING, nullptr},             // chosen: no refusal
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radio);
        manager->SetState(c.state);
        Tap(At(c.radio));
        const DeniedNote* note = DeniedNote::Of(radios[c.radio]->GetGameObject());
        EXPECT_EQ(Played(DeniedNote::kSound), c.note ? 1 : 0);
        if (!c.note) {
            EXPECT_EQ(note, nullptr);
            continue;
        }
        ASSERT_NE(note, nullptr);
        const auto* text = note->GetGameObject().GetComponent<engine::TextLabel>();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->Text(), c.note);
        EXPECT_GT(note->GetTransform().Position().y, radios[c.radio]->GetPosition().y) << "above the button";
        EXPECT_EQ(radios[c.radio]->label->Text(), c.radio == 1 ? "" : "0") << "the count stays";
    }
    EXPECT_EQ(manager->GetCurrentArrowType(), 3);

    // A second tap renews the note instead of piling another on it; it goes in real time.
    manager->SetState(GameState::PLAYING);
    // Stops the game clock only. Frame still passes real time to the world, and the note must run
    // on that.
    engine::Time::SetTimeScale(0);
    Tap(At(2));
    Tap(At(2));
    int notes = 0;
    for (engine::Transform* child : radios[2]->GetTransform().Children())
        notes += child->GetGameObject().Name() == DeniedNote::kObjectName ? 1 : 0;
    EXPECT_EQ(notes, 1);
    // Forty frames of 1/40 s make one second. The note must still be there after the first second
    // and be gone after the second one, which sets the range its lifetime may lie in.
    for (int i = 0; i < 40; ++i) Frame(1.0 / 40);
    EXPECT_NE(DeniedNote::Of(radios[2]->GetGameObject()), nullptr) << "a paused clock does not stop it";
    for (int i = 0; i < 40; ++i) Frame(1.0 / 40);
    EXPECT_EQ(DeniedNote::Of(radios[2]->GetGameObject()), nullptr);
    // The time scale is global, so leaving it at 0 would freeze the game clock for later tests.
    engine::Time::SetTimeScale(1);
}

TEST_F(ArrowSelectorTest, OneKindIsSelectedAtATime) {
    Build({10, 4, 0, -1, 7});
    manager->SetState(GameState::PLAYING);
    Frame();
    // Discards any sound from the group's first selection, so that the next count belongs to the
    // tap alone.
    Played("AMMO_CHANGE");

    Tap(At(1));
    EXPECT_EQ(Selected(), (std::vector<bool>{false, true, false, false, false}));
    EXPECT_EQ(group->GetSelectedArrowType(), 1);
    EXPECT_EQ(manager->GetCurrentArrowType(), 1);
    EXPECT_EQ(Played("AMMO_CHANGE"), 1);
    EXPECT_EQ(Played("BUTTONCLICK"), 0) << "radios act on the press, without a click";

    Tap(At(1));
    EXPECT_EQ(Played("AMMO_CHANGE"), 0) << "the kind already loaded";
    EXPECT_EQ(Selected(), (std::vector<bool>{false, true, false, false, false}));

    // No arrows, not available, or a paused game: nothing changes.
    Tap(At(2));
    Tap(At(3));
    manager->SetState(GameState::PAUSED);
    Tap(At(4));
    EXPECT_EQ(Selected(), (std::vector<bool>{false, true, false, false, false}));
    EXPECT_EQ(manager->GetCurrentArrowType(), 1);
    EXPECT_EQ(Played("AMMO_CHANGE"), 0);

    // The same radio that was refused under pause is accepted now, which shows that the pause was
    // the reason and not its count of 7.
    manager->SetState(GameState::PLAYING);
    Tap(At(4));
    EXPECT_EQ(Selected(), (std::vector<bool>{false, false, false, false, true}));
    EXPECT_EQ(manager->GetCurrentArrowType(), 4);
}

TEST_F(ArrowSelectorTest, ATouchOnARadioTakesItsPointingHandEvenWhenItCannotSelect) {
    Build({10, 0, 0, 0, 0});
    Frame();
    // A handle, unlike a raw pointer, turns false once its object is destroyed, so the test can
    // check for destruction without touching dead memory.
    const engine::Handle<GameObject> hand = GameObject::Create("PointingHand");
    radios[2]->SetHand(hand.Get());
    Tap(At(2));
    Frame();
    EXPECT_FALSE(radios[2]->handSprite);
    EXPECT_FALSE(hand) << "the hand is destroyed, not only let go";
    EXPECT_EQ(group->GetSelectedArrowType(), 0);
}

// ---- The plain radio group ------------------------------------------------------------------

TEST_F(ControlsTest, APlainRadioGroupKeepsOneSelection) {
    // DeafaultIndex picks the button selected at the start, here the middle one. The third button
    // is disabled. Unlike the arrow selector, this group needs no ammunition or game state, and it
    // changes without a sound.
    GenericRadioGroup* group;
    std::vector<GenericRadioButton*> buttons;
    {
        World::BuildScope scope;
        GameObject* g = GameObject::Create("ControlModeGroup");
        group = g->AddComponent<GenericRadioGroup>();
        group->DeafaultIndex = 1;
        for (int i = 0; i < 3; ++i) {
            GameObject* o = Sprited("Mode" + std::to_string(i), {600.0f + i * 300, 500, 0});
            o->GetTransform().SetParent(&g->GetTransform());
            auto* b = o->AddComponent<GenericRadioButton>();
            b->radioNormal = kNormal;
            b->radioSelected = kPressed;
            b->radioDisabled = kOther;
            b->disabled = i == 2;
            group->Buttons.push_back(b);
            buttons.push_back(b);
        }
    }
    auto selected = [&] {
        std::vector<bool> out;
        for (const auto* b : buttons) out.push_back(b->IsSelected());
        return out;
    };
    Frame();
    EXPECT_EQ(selected(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(group->GetSelectedIndex(), 1);
    EXPECT_EQ(Showing(buttons[2]), Id(kOther));

    Tap({600, 500});
    EXPECT_EQ(selected(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(group->GetSelectedIndex(), 0);
    EXPECT_EQ(Showing(buttons[0]), Id(kPressed));
    EXPECT_EQ(Showing(buttons[1]), Id(kNormal));
    EXPECT_EQ(Played("BUTTONCLICK"), 0);

    Tap({1200, 500});  // disabled
    Down(0, {900, 500});
    Down(1, {1500, 500});  // with two fingers down the second press is ignored
    Input::QueueFingerUp(0, {900, 500});
    Input::QueueFingerUp(1, {900, 500});
    Frame();
    Frame();
    EXPECT_EQ(group->GetSelectedIndex(), 1) << "the first finger's press was alone";

    // With three buttons the valid indexes are 0 to 2. One past the end and a negative one are
    // both ignored and the selection stays; they are not clamped to the nearest button.
    group->SetIndex(7);
    group->SetIndex(-1);
    EXPECT_EQ(group->GetSelectedIndex(), 1);
}

// ---- The slider -----------------------------------------------------------------------------

class SliderTest : public ControlsTest {
protected:
    // A 400-unit track from x 800 to 1200 at y 300, its knob on a rail from the left end.
    void Build(float value) {
        // The rail sits at the track's left end, so the knob's local x runs from 0 to 400 and its
        // world x is 800 + 400 * value. A value of 0.25 puts it at 900.
        World::BuildScope scope;
        GameObject* o = GameObject::Create("Slider");
        o->GetTransform().SetPosition({1000, 300, 0});
        o->AddComponent<engine::SlicedSprite>()->dimensions = {400, 48};
        GameObject* rail = GameObject::Create("Rail");
        rail->GetTransform().SetParent(&o->GetTransform(), false);
        rail->GetTransform().SetLocalPosition({-200, 0, -1});
        GameObject* k = GameObject::Create("Knob");
        k->GetTransform().SetParent(&rail->GetTransform(), false);
        k->AddComponent<engine::BoxCollider>()->SetSize({80, 80, 1});
        knob = k->AddComponent<Knob>();
        slider = o->AddComponent<GenericSlider>();
        slider->knobSprite = k;
        slider->defaultValue = value;
        // The flag is true for reports during a slide and false for the one that ends it, so a
        // listener can put off costly work until the end.
        slider->SetCallback([this](float v, bool updating) { reports.emplace_back(v, updating); });
    }
    float KnobX() const { return knob->GetTransform().Position().x; }

    GenericSlider* slider = nullptr;
    Knob* knob = nullptr;
    std::vector<std::pair<float, bool>> reports;
};

TEST_F(SliderTest, DraggingTheKnobSetsTheValue) {
    Build(0.25f);
    Frame();
    EXPECT_FLOAT_EQ(KnobX(), 900);
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.25f);

    // The finger lands 5 units right of the knob's centre and that offset is kept: a finger at
    // 1005 puts the knob at 1000, and one at 1105 puts it at 1100, which is (1100 - 800) / 400 =
    // 0.75.
    Down(0, {905, 310});  // off the knob's centre: the knob moves with the finger, no jump
    Move(0, {1005, 320});
    EXPECT_FLOAT_EQ(KnobX(), 1000);
    Move(0, {1105, 320});
    EXPECT_FLOAT_EQ(KnobX(), 1100);
    Up(0, {1105, 320});
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.75f);
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), std::make_pair(0.75f, false)) << "the final value once, not updating";
    for (std::size_t i = 0; i + 1 < reports.size(); ++i) EXPECT_TRUE(reports[i].second);
    // Exactly one report may be final. Together with the check of the last entry, this rules out a
    // final report in the middle of a slide.
    EXPECT_EQ(std::count_if(reports.begin(), reports.end(), [](const auto& r) { return !r.second; }), 1);
}

TEST_F(SliderTest, TheKnobStopsAtBothEnds) {
    const std::pair<float, float> cases[] = {{1700, 1}, {100, 0}};
    for (const auto& [to, value] : cases) {
        SCOPED_TRACE(to);
        // Both cases run within one test, so the world is emptied and set up again by hand.
        // Otherwise the second slider would lie on top of the first. The reports belong to the
        // fixture, not the world, and need their own clearing.
        World::Reset();
        SetUp();
        reports.clear();
        Build(0.5f);
        Frame();
        Down(0, {1000, 300});
        Move(0, {to, 300});
        // Goes 50 units further beyond the end, to 1750 or 50, to show that a knob already at its
        // stop stays there while the finger moves on.
        Move(0, {to + (value > 0.5f ? 50 : -50), 300});
        Up(0, {to, 300});
        EXPECT_FLOAT_EQ(slider->GetValue(), value);
        EXPECT_FLOAT_EQ(KnobX(), value > 0.5f ? 1200 : 800);
        ASSERT_FALSE(reports.empty());
        EXPECT_EQ(reports.back(), std::make_pair(value, false));
    }
}

TEST_F(SliderTest, ATouchOffTheKnobDoesNotDragAndSetValueMovesIt) {
    Build(0.5f);
    Frame();
    // The knob is at 1000 and its box is 80 wide, so it takes touches from 960 to 1040. A press at
    // 850 is on the track but misses it, and the later move across the knob must not pick it up.
    Down(0, {850, 300});  // on the track, not the knob
    Move(0, {1150, 300});
    Up(0, {1150, 300});
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.5f);
    EXPECT_TRUE(reports.empty());

    // Values above 1 stop at the right end. Next, 0.1 gives 800 + 0.1 * 400 = 840, which is where
    // the drag below has to take hold of the knob.
    slider->SetValue(1.5f);
    EXPECT_FLOAT_EQ(KnobX(), 1200) << "clamped";
    slider->SetValue(0.1f);
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.1f);
    EXPECT_FLOAT_EQ(KnobX(), 840);
    EXPECT_TRUE(reports.empty()) << "setting is no slide";

    // A finger canceled mid-drag ends the drag too.
    Down(0, {840, 300});
    Move(0, {940, 300});
    // No lift follows a cancel, so the cancel itself must release the knob and send the final
    // report. Otherwise the knob would stay held and a listener would wait for an end that does
    // not come.
    Input::QueueFingerCancel(0);
    Frame();
    EXPECT_FALSE(knob->isMouseDown);
    ASSERT_FALSE(reports.empty());
    EXPECT_FALSE(reports.back().second);
}

}  // namespace
}  // namespace hamfall
