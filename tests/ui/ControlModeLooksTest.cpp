// What the player is shown for each of the gun's control modes: the options' and the practice's
// choice, and the help pages that explain them. Mode 0 (the default) takes a finger on the gun,
// pulled back like a bow; mode 1 takes a finger anywhere, the gun turning towards it. Every such
// picture draws the gun of play.

#include "engine/GameObject.h"
#include "engine/Sprite.h"
#include "engine/SpriteCollection.h"
#include "engine/TextLabel.h"
#include "engine/Transform.h"
#include "ui/GenericRadioButton.h"
#include "ui/PanelManager.h"
#include "ui/PanelsBase.h"

#include "support/MenuUiTest.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace hamfall {
namespace {

using engine::GameObject;
using engine::Transform;

struct ModeLook {
    int mode;
    const char* picture;       // the radio button's image
    const char* caption;       // the text under it
    const char* illustration;  // the help page's picture
    const char* helpPage;      // the main menu help page about it
};

constexpr ModeLook kLooks[] = {
    {0, "control_mode_drag", "Drag the gun", "help_aim_gun", "Page1"},
    {1, "control_mode_aim", "Drag anywhere", "help_aim_drag", "Page2"},
};

// A picture of a mode shows the gun of play: its own sprites, low on the right, turned only as
// far as it can aim; for mode 0 its handle pulled back by the finger on its back, for mode 1 its
// handle at rest and the finger away from it, over on the left where the gun points.
void ExpectGunOfPlay(const Transform& picture, int mode) {
    const Transform* gun = picture.Find("PictureGun");
    ASSERT_NE(gun, nullptr);
    EXPECT_GT(gun->LocalPosition().x, 0);
    EXPECT_LT(gun->LocalPosition().y, 0);
    for (const auto& [part, sprite] :
         {std::pair{"PictureGunStand", "gun_stand"}, std::pair{"PictureGunBarrel/PictureGunBody", "gun_body"},
          std::pair{"PictureGunBarrel/PictureGunHandle", "gun_handle"}}) {
        const Transform* t = gun->Find(part);
        ASSERT_NE(t, nullptr) << part;
        const auto* s = t->GetGameObject().GetComponent<engine::Sprite>();
        ASSERT_TRUE(s && s->Collection()) << part;
        EXPECT_EQ(s->Collection()->Name(), "combat") << part;
        EXPECT_EQ(s->SpriteName(), sprite) << part;
    }
    EXPECT_TRUE(gun->Find("PictureGunBarrel/PictureGunBody")->GetGameObject().GetComponent<engine::Sprite>()->flipX)
        << "the muzzle points left, as in play";
    const float z = gun->Find("PictureGunBarrel")->LocalEulerAngles().z;
    EXPECT_TRUE((z >= 285 && z < 360) || (z >= 0 && z <= 5)) << z;
    const float handle = gun->Find("PictureGunBarrel/PictureGunHandle")->LocalPosition().x;
    const Transform* hand = picture.Find("PictureHand");
    ASSERT_NE(hand, nullptr);
    if (mode == 0) {
        EXPECT_GT(handle, 0) << "pulled back";
        EXPECT_GT(hand->LocalPosition().x, gun->LocalPosition().x) << "the finger on the gun's back";
    } else {
        EXPECT_EQ(handle, 0) << "the handle at rest";
        EXPECT_LT(hand->LocalPosition().x, gun->LocalPosition().x) << "the finger out where the gun points";
    }
}

class ControlModeLooksTest : public testing::MenuUiTest {
protected:
    GameObject* Show(const char* id) {
        PanelsBase* panel = pm->ShowPanel(id);
        Seconds(0.6);
        return panel ? &panel->GetGameObject() : nullptr;
    }
};

TEST_F(ControlModeLooksTest, EachModeChoiceShowsThatModesPictureAndCaption) {
    for (const char* id : {"OptionsPanel", "practice_gun_ctrl"}) {
        GameObject* panel = Show(id);
        ASSERT_NE(panel, nullptr) << id;
        const Transform* group = panel->GetTransform().Find("ControlModeGroup");
        ASSERT_NE(group, nullptr) << id;
        for (const ModeLook& look : kLooks) {
            SCOPED_TRACE(std::string(id) + " mode " + std::to_string(look.mode));
            const Transform* button = group->Find("ControlMode" + std::to_string(look.mode));
            ASSERT_NE(button, nullptr);
            const auto* radio = button->GetGameObject().GetComponent<GenericRadioButton>();
            ASSERT_NE(radio, nullptr);
            EXPECT_EQ(radio->radioNormal, look.picture);
            EXPECT_EQ(radio->radioSelected, std::string(look.picture) + "_selected");
            const Transform* caption = group->Find("Caption" + std::to_string(look.mode));
            ASSERT_NE(caption, nullptr);
            EXPECT_EQ(caption->GetGameObject().GetComponent<engine::TextLabel>()->Text(), look.caption);
            ExpectGunOfPlay(*button, look.mode);
        }
        pm->RemovePanel();
        Seconds(0.6);
    }
}

TEST_F(ControlModeLooksTest, TheHelpExplainsTheDefaultModeFirstWithEachModesPicture) {
    GameObject* help = Show("MainMenuHelpPanel");
    ASSERT_NE(help, nullptr);
    for (const ModeLook& look : kLooks) {
        SCOPED_TRACE("mode " + std::to_string(look.mode));
        const Transform* page = help->GetTransform().Find(std::string("Content/") + look.helpPage);
        ASSERT_NE(page, nullptr);
        const Transform* picture = page->Find(std::string("Illustrations/") + look.illustration);
        ASSERT_NE(picture, nullptr);
        ExpectGunOfPlay(*picture, look.mode);
    }
    pm->RemovePanel();
    Seconds(0.6);
    // The first day's help is met in the default mode.
    GameObject* controls = Show("help_controls");
    ASSERT_NE(controls, nullptr);
    EXPECT_NE(controls->GetTransform().Find(std::string("Illustrations/") + kLooks[0].illustration), nullptr);
}

}  // namespace
}  // namespace hamfall
