// Where the day's controls stand, on every screen shape: the gun's full pull stays in the view,
// the buttons and the fly-o-meter stay out of the lanes the pigs and boss ships rise in, and the
// final boss's balloons stay under the HUD's strip at the top.
#include "app/Scenes.h"
#include "combat/BossTemplates.h"
#include "combat/FinalBoss.h"
#include "combat/GunHandler.h"
#include "engine/BoxCollider.h"
#include "engine/GameObject.h"
#include "engine/Mathf.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/Sprite.h"
#include "engine/TextLabel.h"
#include "engine/World.h"
#include "game/DayContent.h"
#include "game/Spawn.h"
#include "util/View.h"

#include "support/TempStore.h"
#include "support/WorldTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace hamfall {
namespace {

using engine::GameObject;
using engine::Vector3;

struct ScreenShape {
    const char* name;
    int width, height;
};
const ScreenShape kShapes[] = {{"16:9", 1280, 720}, {"16:10", 1280, 800}, {"4:3", 1024, 768}, {"8:3", 1536, 576}};

struct Rect {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    bool Empty() const { return x0 > x1; }
    void Add(float ax0, float ay0, float ax1, float ay1) {
        x0 = std::min(x0, ax0);
        y0 = std::min(y0, ay0);
        x1 = std::max(x1, ax1);
        y1 = std::max(y1, ay1);
    }
    bool Overlaps(const Rect& o) const {
        return !Empty() && !o.Empty() && x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
    }
    Rect Moved(float dx, float dy) const { return {x0 + dx, y0 + dy, x1 + dx, y1 + dy}; }
    std::string Text() const {
        return "[" + std::to_string(static_cast<int>(x0)) + ".." + std::to_string(static_cast<int>(x1)) + "] x [" +
               std::to_string(static_cast<int>(y0)) + ".." + std::to_string(static_cast<int>(y1)) + "]";
    }
};

// What `o` and everything under it shows or takes a finger on, in world units: its pictures, its
// texts (a square of their height, as a count is short) and its box colliders.
void Grow(Rect& r, const GameObject& o, bool balloonsOnly = false) {
    const Vector3 p = o.GetTransform().Position();
    const Vector3 s = o.GetTransform().LossyScale();
    const bool counted = !balloonsOnly || o.Name().find("Balloon") != std::string::npos;
    if (const auto* sprite = o.GetComponent<engine::Sprite>(); sprite && counted) {
        const float hw = sprite->Size().x * std::fabs(s.x) / 2, hh = sprite->Size().y * std::fabs(s.y) / 2;
        if (hw > 0 && hh > 0) r.Add(p.x - hw, p.y - hh, p.x + hw, p.y + hh);
    }
    if (const auto* label = o.GetComponent<engine::TextLabel>(); label && counted && !label->Text().empty()) {
        const float h = label->size * std::fabs(s.y) / 2;
        r.Add(p.x - h, p.y - h, p.x + h, p.y + h);
    }
    if (const auto* box = o.GetComponent<engine::BoxCollider>(); box && counted) {
        const engine::Bounds b = box->GetBounds();
        r.Add(b.Min().x, b.Min().y, b.Max().x, b.Max().y);
    }
    for (const engine::Transform* child : o.GetTransform().Children()) Grow(r, child->GetGameObject(), balloonsOnly);
}

Rect Extent(const GameObject& o, bool balloonsOnly = false) {
    Rect r;
    Grow(r, o, balloonsOnly);
    return r;
}

struct Part {
    std::string name;
    Rect rect;
};

class HudLayoutTest : public testing::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        store = std::make_unique<testing::TempStore>("hamfall-hudlayout");
        RegisterScenes();
    }
    void TearDown() override {
        WorldTest::TearDown();
        engine::Screen::SetSize(1920, 1080);
        store.reset();
    }
    static void Load(const ScreenShape& shape) {
        engine::Screen::SetSize(shape.width, shape.height);
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow("_ingame"));
        for (int i = 0; i < 60; ++i) engine::World::Get().Step(1.0 / 40);
    }
    static float Top() { return static_cast<float>(View::TopEdge()); }
    static Part Measured(const std::string& name) {
        const GameObject* o = GameObject::Find(name);
        EXPECT_NE(o, nullptr) << name;
        return {name, o ? Extent(*o) : Rect{}};
    }
    // The extent of a fresh copy of a template, seen from its origin.
    static Rect TemplateExtent(const std::string& path, bool balloonsOnly = false) {
        const engine::Template* t = engine::Resources::Load(path);
        EXPECT_NE(t, nullptr) << path;
        if (!t) return {};
        GameObject* o = engine::Instantiate(t, {0, 0, 0}, {});
        const Rect r = o ? Extent(*o, balloonsOnly) : Rect{};
        if (o) engine::Destroy(o);
        return r;
    }

    std::unique_ptr<testing::TempStore> store;
};

// A full pull (250 units) in every direction the gun may aim must end inside the view, or the
// finger leaves the window and the shot goes off; the gun itself is wholly in reach.
TEST_F(HudLayoutTest, TheGunsFullPullStaysInTheViewForEveryAim) {
    for (const ScreenShape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        Load(shape);
        const GameObject* handle = GameObject::Find("GunHandle");
        ASSERT_NE(handle, nullptr);
        const auto* touchArea = GameObject::Find("Gun")->GetComponent<engine::BoxCollider>();
        ASSERT_NE(touchArea, nullptr);
        const Rect gun{touchArea->GetBounds().Min().x, touchArea->GetBounds().Min().y, touchArea->GetBounds().Max().x,
                       touchArea->GetBounds().Max().y};
        EXPECT_GE(gun.x0, 0);
        EXPECT_LE(gun.x1, View::kWidth);
        EXPECT_GE(gun.y0, 0);
        const Vector3 grab = handle->GetTransform().Position();
        // The aim rests from kHighestAim round through 0 to kLowestAim; the pull points the same way.
        for (float z = GunHandler::kHighestAim; z <= 360 + GunHandler::kLowestAim; z += 1) {
            const float a = z * engine::Mathf::Deg2Rad;
            const float x = grab.x + GunHandler::kFullDrag * std::cos(a);
            const float y = grab.y + GunHandler::kFullDrag * std::sin(a);
            EXPECT_TRUE(x >= 0 && x <= View::kWidth && y >= 0 && y <= Top())
                << "aim " << std::fmod(z, 360.0f) << ": the pull ends at " << x << ", " << y << " (view 2048 x "
                << Top() << ")";
        }
    }
}

// Every formation rises from its entry anywhere across the entry width, the boss ship from its
// entry; the arrow buttons, the shop and the fly-o-meter stand clear of all of them and of the
// gun, and under the top HUD.
TEST_F(HudLayoutTest, TheButtonsAndTheFlyMeterStayOutOfTheRisingLanes) {
    for (const ScreenShape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        Load(shape);
        std::vector<Part> hud;
        if (const GameObject* group = GameObject::Find("ArrowButtonContainer"))
            for (const engine::Transform* radio : group->GetTransform().Children())
                hud.push_back({radio->GetGameObject().Name(), Extent(radio->GetGameObject())});
        ASSERT_EQ(hud.size(), 5u);
        hud.push_back(Measured("ArrowShop"));
        hud.push_back(Measured("FlyOMeter"));

        std::vector<Part> lanes;
        for (int n = 0; engine::Resources::Load(DayContent::FormationPath(n)); ++n) {
            const Rect e = TemplateExtent(DayContent::FormationPath(n));
            lanes.push_back({DayContent::FormationPath(n),
                             {Spawn::kEntryMinX + e.x0, Spawn::kEntryY + e.y0,
                              Spawn::kEntryMinX + Spawn::kEntryWidth + e.x1, Top() + 1000}});
        }
        ASSERT_FALSE(lanes.empty());
        for (const std::string& name : BossNames()) {
            const Rect e = TemplateExtent(BossPath(name)).Moved(Spawn::kBossEntry.x, Spawn::kBossEntry.y);
            lanes.push_back({BossPath(name), {e.x0, e.y0, e.x1, Top() + 1000}});
        }
        // Nor do they reach into the top strip, on the widest screen too.
        for (const Part& h : hud) EXPECT_LE(h.rect.y1, Top() - View::kTopHudStrip) << h.name << " " << h.rect.Text();
        // A finger on a button must not land on the gun, which would take it for a pull.
        if (const GameObject* gun = GameObject::Find("Gun"))
            if (const auto* area = gun->GetComponent<engine::BoxCollider>())
                lanes.push_back({"the gun's touch area",
                                 {area->GetBounds().Min().x, area->GetBounds().Min().y, area->GetBounds().Max().x,
                                  area->GetBounds().Max().y}});
        for (const Part& h : hud)
            for (const Part& lane : lanes)
                EXPECT_FALSE(h.rect.Overlaps(lane.rect)) << h.name << " " << h.rect.Text() << " stands in the lane of "
                                                         << lane.name << " " << lane.rect.Text();
    }
}

// The top HUD keeps to its strip, and the final boss, wandering anywhere in its range, keeps its
// balloons under it.
TEST_F(HudLayoutTest, TheFinalBossesBalloonsStayUnderTheTopHud) {
    for (const ScreenShape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        Load(shape);
        std::vector<Part> top;
        top.push_back(Measured("ButtonPause"));
        top.push_back(Measured("LostTreasureDisplay"));
        top.push_back(Measured("ScoreLabel"));
        for (const Part& p : top) EXPECT_GE(p.rect.y0, Top() - View::kTopHudStrip) << p.name << " " << p.rect.Text();

        GameObject* anchor = GameObject::Find("Anchor_MC");
        ASSERT_NE(anchor, nullptr);
        const engine::Template* t = engine::Resources::Load(Spawn::kFinalBossPath);
        ASSERT_NE(t, nullptr);
        GameObject* king = engine::Instantiate(t, anchor->GetTransform().Position(), {}, &anchor->GetTransform());
        ASSERT_NE(king, nullptr);
        const FinalBoss* boss = king->GetComponent<FinalBoss>();
        ASSERT_NE(boss, nullptr);
        const Vector3 origin = king->GetTransform().Position();
        const Rect balloons = Extent(*king, true).Moved(-origin.x, -origin.y);
        const Vector3 a = anchor->GetTransform().Position();
        const Rect reach{a.x + boss->minX + balloons.x0, a.y + boss->minY + balloons.y0, a.x + boss->maxX + balloons.x1,
                         a.y + boss->HighestWander() + balloons.y1};
        for (const Part& p : top)
            EXPECT_FALSE(p.rect.Overlaps(reach))
                << p.name << " " << p.rect.Text() << " covers the final boss's balloons " << reach.Text();
    }
}

}  // namespace
}  // namespace hamfall
