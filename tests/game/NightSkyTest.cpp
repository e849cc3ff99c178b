// A night world (its layout puts the moon and stars in the sky) shows no sun; its moon is what
// crosses the sky over the day. A day world keeps its sun.
#include "game/BackgroundBase.h"
#include "game/WorldTemplates.h"

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Sprite.h"

#include "support/WorldTest.h"

#include <gtest/gtest.h>

#include <string>

namespace hamfall {
namespace {

using engine::GameObject;
using engine::Sprite;

// Checks the alpha as well as the active state, so a sprite that is switched on but fully
// transparent does not count as seen. The search in the test asks for children with true, so this
// filter decides what counts.
bool Shown(const Sprite* s) { return s->IsActiveAndEnabled() && s->GetColor().a > 0; }

// Searching backwards from position 0 can match only at the start, so this is a prefix test: "sun"
// and "sun2" pass, "bigsun" does not.
bool IsSun(const std::string& sprite) { return sprite.rfind("sun", 0) == 0; }
// The moon has to match by its whole name, the stars by their prefix.
bool IsNightSky(const std::string& sprite) { return sprite == "moon" || sprite.rfind("star", 0) == 0; }

class NightSkyTest : public testing::WorldTest {};

TEST_F(NightSkyTest, NightWorldsShowTheirMoonAndNoSunDayWorldsKeepTheirSun) {
    struct Case {
        int world;
        bool night;
    };
    // Worlds 7 and 10 are the night ones; a world whose sky changes sides needs its flag changed
    // here.
    const Case cases[] = {{1, false}, {2, false}, {3, false}, {4, false}, {5, false},
                          {6, false}, {7, true},  {8, false}, {9, false}, {10, true}};
    RegisterWorldTemplates();
    for (const Case& c : cases) {
        const std::string what = "world " + std::to_string(c.world);
        GameObject* root =
            engine::Instantiate(engine::Resources::Load(WorldTemplatePath(c.world)), {0, 0, 0}, {0, 0, 0});
        ASSERT_NE(root, nullptr) << what;
        int suns = 0;
        int nightSky = 0;
        for (const Sprite* s : root->GetComponentsInChildren<Sprite>(true)) {
            if (!Shown(s)) continue;
            if (IsSun(s->SpriteName())) ++suns;
            if (IsNightSky(s->SpriteName())) ++nightSky;
        }
        // Works both ways: it fails for a night world without moon or stars and for a day world
        // that shows either.
        EXPECT_EQ(nightSky > 0, c.night) << what << (c.night ? " has no moon or stars" : " shows a night sky");
        const auto* background = root->GetComponent<BackgroundBase>();
        ASSERT_NE(background, nullptr) << what;
        const Sprite* travelling = background->sunSprite.Get();
        if (c.night) {
            EXPECT_EQ(suns, 0) << what << " shows a sun beside its moon";
            // The moon takes the sun's path over the day.
            ASSERT_NE(travelling, nullptr) << what;
            EXPECT_EQ(travelling->SpriteName(), "moon") << what;
        } else {
            // Exactly one, so a second visible sun fails as well as a missing one.
            EXPECT_EQ(suns, 1) << what;
            ASSERT_NE(travelling, nullptr) << what;
            EXPECT_TRUE(IsSun(travelling->SpriteName())) << what << " moves " << travelling->SpriteName();
        }
        engine::Destroy(root);
    }
}

}  // namespace
}  // namespace hamfall
