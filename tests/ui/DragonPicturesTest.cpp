// The help pages about the dragon show the dragon of play: his own frames, facing left as he does
// beside the gun, and low on the right where he sits in play wherever the page shows him at work.

#include "combat/DragonTemplates.h"
#include "engine/GameObject.h"
#include "engine/Sprite.h"
#include "engine/SpriteCollection.h"
#include "engine/Transform.h"
#include "ui/PanelManager.h"
#include "ui/PanelsBase.h"

#include "support/MenuUiTest.h"

#include <gtest/gtest.h>

#include <string>

namespace hamfall {
namespace {

using engine::Transform;

class DragonPicturesTest : public testing::MenuUiTest {};

TEST_F(DragonPicturesTest, TheHelpDrawsTheDragonOfPlay) {
    struct Case {
        const char* panel;
        const char* picture;  // under the panel
        bool atWork;          // eating or firing: where play has him
    };
    for (const Case& c : {Case{"MainMenuHelpPanel", "Content/Page10/Illustrations/help_dragon", false},
                          Case{"MainMenuHelpPanel", "Content/Page10/Illustrations/help_flies", true},
                          Case{"help_fluffy_fly", "Illustrations/help_flies", true},
                          Case{"help_fluffy_fire", "Illustrations/help_dragon_fire", true}}) {
        SCOPED_TRACE(std::string(c.panel) + " " + c.picture);
        PanelsBase* panel = pm->ShowPanel(c.panel);
        ASSERT_NE(panel, nullptr);
        Seconds(0.6);
        const Transform* picture = panel->GetTransform().Find(c.picture);
        ASSERT_NE(picture, nullptr);
        const Transform* dragon = picture->Find("PictureDragon");
        ASSERT_NE(dragon, nullptr);
        const auto* s = dragon->GetGameObject().GetComponent<engine::Sprite>();
        ASSERT_TRUE(s && s->Collection());
        EXPECT_EQ(s->Collection()->Name(), kDragonCollection);
        EXPECT_EQ(s->SpriteName().rfind("fluffy_", 0), 0u) << s->SpriteName();
        EXPECT_GE(s->Collection()->GetSpriteIdByName(s->SpriteName()), 0) << s->SpriteName();
        EXPECT_FALSE(s->flipX) << "he faces left, as in play";
        if (c.atWork) {
            EXPECT_GT(dragon->LocalPosition().x, 0);
            EXPECT_LT(dragon->LocalPosition().y, 0);
        }
        pm->RemovePanel();
        Seconds(0.6);
    }
}

}  // namespace
}  // namespace hamfall
