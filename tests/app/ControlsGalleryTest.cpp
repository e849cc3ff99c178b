/*
 * Loads the controls gallery scene and works its controls with simulated fingers, checking that
 * switch, radio group and slider change state. The fixture registers the scene before loading it,
 * then steps one frame before the test looks objects up by name. Finger events are queued, so each
 * down, move and up gets a frame of its own to be handled in.
 */
#include "app/ControlsGallery.h"

#include "combat/TouchManager.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/World.h"
#include "ui/BasicSwitch.h"
#include "ui/GenericRadioGroup.h"
#include "ui/GenericSlider.h"
#include "ui/RadioGroup.h"

#include "support/WorldTest.h"

#include <gtest/gtest.h>

namespace hamfall {
namespace {

using engine::GameObject;
using engine::Input;
using engine::World;

class ControlsGalleryTest : public testing::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        engine::Screen::SetSize(2048, 1536);
        RegisterControlsGallery();
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow("_controls"));
        Frame();
    }
    void TearDown() override {
        WorldTest::TearDown();
        // The screen size is static and outlives the fixture, so it is put back for later tests.
        engine::Screen::SetSize(1920, 1080);
    }
    static void Frame() { World::Get().Step(1.0 / 60); }
    static engine::Vector2 At(const char* name) {
        const GameObject* o = GameObject::Find(name);
        // A fatal ASSERT can't be used in a function that returns a value, so a missing object is
        // reported and the origin returned.
        EXPECT_NE(o, nullptr) << name;
        if (!o) return {};
        const engine::Vector3 p = o->GetTransform().Position();
        return {p.x, p.y};
    }
    static void Tap(const char* name) {
        Input::QueueFingerDown(0, At(name));
        Frame();
        Input::QueueFingerUp(0, At(name));
        Frame();
    }
};

// The scene is put together so that a tap on a control's name reaches that control.
TEST_F(ControlsGalleryTest, EveryControlAnswersATapOnIt) {
    for (const char* name : {"ButtonBasic", "ButtonGeneric", "ButtonMenuSlide", "ButtonToggleSlide", "RadioNormal"})
        EXPECT_TRUE(TouchManager::GetInstance()->IsRegistered(name)) << name;

    auto* toggle = GameObject::Find("SwitchBasic")->GetComponent<BasicSwitch>();
    Tap("SwitchBasic");
    EXPECT_TRUE(toggle->switched);

    auto* modes = GameObject::Find("ControlModeGroup")->GetComponent<GenericRadioGroup>();
    const int before = modes->GetSelectedIndex();
    // Taps whichever mode isn't selected, so the index must change: from 0 to 1 by RadioAim, or
    // from 1 to 0 by RadioDrag.
    Tap(before == 0 ? "RadioAim" : "RadioDrag");
    EXPECT_EQ(modes->GetSelectedIndex(), 1 - before);

    auto* slider = GameObject::Find("SliderMusic")->GetComponent<GenericSlider>();
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.75f);
    const engine::Vector2 knob = At("Knob");
    Input::QueueFingerDown(0, knob);
    Frame();
    // Moving 350 units left takes the value from 0.75 to 0.25, half the range, so the full travel
    // is 700 units.
    Input::QueueFingerMove(0, {knob.x - 350, knob.y});
    Frame();
    Input::QueueFingerUp(0, {knob.x - 350, knob.y});
    Frame();
    EXPECT_NEAR(slider->GetValue(), 0.25f, 1e-4);

    EXPECT_EQ(GameObject::Find("ArrowButtonContainer")->GetComponent<RadioGroup>()->GetSelectedArrowType(), 0);
}

}  // namespace
}  // namespace hamfall
