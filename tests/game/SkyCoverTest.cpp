// Every world's sky covers the view up to its top edge on any screen shape, and takes the dusk
// tint all the way up, so no band of the renderer's clear colour shows above it.
#include "game/BackgroundBase.h"
#include "game/WorldTemplates.h"

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "engine/Sprite.h"
#include "util/View.h"

#include "support/WorldTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace hamfall {
namespace {

using engine::GameObject;
using engine::Sprite;

class SkyCoverTest : public testing::WorldTest {
protected:
    void TearDown() override {
        WorldTest::TearDown();
        engine::Screen::SetSize(1920, 1080);
    }
};

TEST_F(SkyCoverTest, TheSkyReachesTheTopOfTheViewInEveryWorldAndShape) {
    RegisterWorldTemplates();
    struct Shape {
        int width, height;
    };
    for (int world = 1; world <= 10; ++world) {
        GameObject* root = engine::Instantiate(engine::Resources::Load(WorldTemplatePath(world)), {0, 0, 0}, {0, 0, 0});
        ASSERT_NE(root, nullptr);
        const auto* background = root->GetComponent<BackgroundBase>();
        ASSERT_NE(background, nullptr);
        // The sky's pieces, bottom up: each must meet the one below and take the tint.
        float reached = 0;
        for (const Sprite* s : root->GetComponentsInChildren<Sprite>(true)) {
            if (s->SpriteName().rfind("sky", 0) != 0) continue;
            const float y = s->GetTransform().Position().y;
            const float half = s->Size().y * s->GetTransform().LossyScale().y / 2;
            const std::string what = "world " + std::to_string(world) + " " + s->SpriteName();
            EXPECT_LE(y - half, reached) << what << " leaves a gap under it";
            reached = std::max(reached, y + half);
            const bool tinted = std::any_of(background->spritesToBeTinted.begin(), background->spritesToBeTinted.end(),
                                            [s](const auto& h) { return h.Get() == s; });
            EXPECT_TRUE(tinted) << what << " keeps its day colour at dusk";
        }
        for (const Shape shape : {Shape{1920, 1080}, Shape{1024, 768}, Shape{1600, 600}, Shape{600, 1000},
                                  Shape{1080, 2400}, Shape{720, 2048}}) {
            engine::Screen::SetSize(shape.width, shape.height);
            EXPECT_GE(reached, static_cast<float>(View::TopEdge()))
                << "world " << world << " at " << shape.width << "x" << shape.height;
        }
        engine::Destroy(root);
    }
}

}  // namespace
}  // namespace hamfall
