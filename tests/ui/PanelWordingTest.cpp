// The panels' own words agree: the pause panel's achievements button says what the achievements
// panel calls itself, in a word short enough to read at 800x480 beside the other round buttons,
// and panel titles are in capitals like the rest ("PAUSED", "AWARDS", "GAME OVER").

#include "engine/GameObject.h"
#include "engine/TextLabel.h"
#include "engine/Transform.h"
#include "ui/PanelManager.h"
#include "ui/PanelTemplates.h"
#include "ui/PanelsBase.h"

#include "support/MenuUiTest.h"

#include <gtest/gtest.h>

#include <string>

namespace hamfall {
namespace {

class PanelWordingTest : public testing::MenuUiTest {};

TEST_F(PanelWordingTest, TheAchievementsAreCalledSoAndPanelTitlesAreCapitals) {
    RegisterPanelTemplates();
    struct Case {
        const char* panel;
        const char* label;
        const char* text;
    };
    for (const Case& c :
         {Case{"PausePanel", "ButtonAchievements/Caption", "AWARDS"}, Case{"PausePanel", "Header/Title", "PAUSED"},
          Case{"OptionsPanel", "Header/Title", "OPTIONS"}}) {
        SCOPED_TRACE(std::string(c.panel) + " " + c.label);
        PanelsBase* panel = pm->ShowPanel(c.panel);
        ASSERT_NE(panel, nullptr);
        Seconds(0.6);
        const engine::Transform* t = panel->GetTransform().Find(c.label);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->GetGameObject().GetComponent<engine::TextLabel>()->Text(), c.text);
        pm->RemovePanel();
        Seconds(0.6);
    }
}

}  // namespace
}  // namespace hamfall
