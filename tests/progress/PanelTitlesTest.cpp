// Every panel's title has the same look, whoever built the panel: the same letters (white,
// rounded, in capitals, with the ink outline) at the same size, while its text stays as written.

#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/TextLabel.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "game/PrefKeys.h"
#include "progress/AchievementsTemplates.h"
#include "progress/ShopTemplates.h"
#include "progress/SummaryTemplates.h"
#include "ui/HelpTemplates.h"
#include "ui/PanelTemplates.h"
#include "ui/PanelTitle.h"
#include "util/SceneBuilding.h"

#include "support/MenuUiTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace hamfall {
namespace {

using engine::GameObject;
using engine::TextLabel;
using engine::Transform;

void CollectTitles(const Transform& t, std::vector<const TextLabel*>& out) {
    if (t.GetGameObject().Name() == "Title")
        if (const auto* label = t.GetGameObject().GetComponent<TextLabel>()) out.push_back(label);
    for (const Transform* child : t.Children()) CollectTitles(*child, out);
}

class PanelTitlesTest : public testing::MenuUiTest {
protected:
    void SetUp() override {
        MenuUiTest::SetUp();
        RegisterPanelTemplates();
        RegisterHelpTemplates();
        RegisterShopTemplates();
        RegisterSummaryTemplates();
        RegisterAchievementsTemplates();
    }
};

TEST_F(PanelTitlesTest, EveryPanelsTitleHasTheOneTitleLook) {
    // The panels built in code with a title, from every layer that builds them, with the text
    // each starts with where the text is the game's own.
    struct Case {
        std::string id;
        std::string text;  // empty: not checked here
    };
    std::vector<Case> cases = {{"PausePanel", "PAUSED"},        {"OptionsPanel", "OPTIONS"},
                               {"CreditsPanel", "CREDITS"},     {"MainMenuHelpPanel", ""},
                               {"practice_gun_ctrl", ""},       {"ArrowShopPanel", "ARROW SHOP"},
                               {"AchievementsPanel", "AWARDS"}, {"NextDayPanel", "stats for day 1/40"},
                               {"GameOverPanel", "GAME OVER"}};
    for (const char* id : PrefKeys::helpPanels) cases.push_back({id, ""});
    for (int kind = 0; kind < kArrowKinds; ++kind) {
        cases.push_back({UpgradeQuestionId(kind), ""});
        if (!ShopHelpPanelId(kind).empty()) cases.push_back({ShopHelpPanelId(kind), ""});
    }

    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const engine::Template* t = engine::Resources::Load("Panels/" + c.id);
        ASSERT_NE(t, nullptr);
        GameObject* panel = nullptr;
        {
            engine::World::BuildScope scope;
            panel = engine::Instantiate(t);
        }
        ASSERT_NE(panel, nullptr);
        std::vector<const TextLabel*> titles;
        CollectTitles(panel->GetTransform(), titles);
        ASSERT_FALSE(titles.empty());
        if (!c.text.empty()) {
            EXPECT_EQ(titles.front()->Text(), c.text) << "the text itself is kept";
        }
        for (const TextLabel* title : titles) {
            SCOPED_TRACE(title->Text());
            EXPECT_FALSE(title->Text().empty());
            EXPECT_EQ(title->font, PanelTitle::kFont);
            EXPECT_TRUE(title->capitals);
            EXPECT_EQ(title->GetColor(), PanelTitle::Fill());
            EXPECT_EQ(title->outlineColor, kInkColor);
            // Titles are fitted by measure, drawn or not: the one size, or smaller to fit its ribbon.
            EXPECT_LE(title->size, PanelTitle::kSize);
            EXPECT_GT(title->size, PanelTitle::kSize / 3) << "shrunk past reading";
            EXPECT_NEAR(title->outlineWidth, title->size * PanelTitle::kOutlineShare, 1e-3);
        }
        engine::Destroy(panel);
        Frame();
    }
}

}  // namespace
}  // namespace hamfall
