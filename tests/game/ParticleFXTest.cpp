/*
 * Plays the particle effects by their ids and checks their placing, their return to a limited pool
 * and what gets logged. The fixture empties the pool before and after a test, because the pool's
 * counts would otherwise carry over. A test creates the effect player, asks it for an effect,
 * steps the world by frames and then reads how many copies of that template are in use. One test
 * is repeated for each id in a shared list, and the last one runs the gallery scene over the same
 * list.
 */
#include "game/ParticleFX.h"

#include "app/ParticleGallery.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ParticlePool.h"
#include "engine/ParticleSystem.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/TextLabel.h"
#include "engine/World.h"
#include "support/WorldTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hamfall {
namespace {

using engine::GameObject;
using engine::LogCapture;
using engine::ParticlePool;
using engine::ParticleSystem;
using engine::Vector3;
using engine::World;

// Every effect the game plays.
const std::vector<std::string> kEffectIds = {
    "TREASURE_FLASH",          "BOSS_FIREWORKS",      "PICKUP_AMMO",       "BALLEXPL_SMALL", "BALLEXPL_MAGIC",
    "BALLEXPL_BIG_NORM_MULTI", "BALLEXPL_HEAVYMETAL", "BALLEXPL_SHURIKEN", "BALLEXPL_BOSS",  "BALLEXPL_FIRE_AUTO",
    "BALLEXPL_BOMBROCKET",     "BLOOD_FOUNTAIN",      "GAS_LEAK",          "BOMB_EXPLOSION", "FLY_HIT",
    "FLUFFY_FLY_DISPLAY"};

// The default step is a thirtieth of a second, so 30 frames make one second and 90 make three.
void Frames(int n, double dt = 1.0 / 30) {
    for (int i = 0; i < n; ++i) World::Get().Step(dt);
}

class ParticleFXTest : public testing::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // Comes after the base set-up and is mirrored in the teardown, which empties the pool
        // before the world goes.
        ParticlePool::Reset();
    }
    void TearDown() override {
        ParticlePool::Reset();
        WorldTest::TearDown();
    }
};

TEST_F(ParticleFXTest, CreateRegistersEveryEffectOfTheContentCleanly) {
    // The capture has to exist before Create, or messages logged during the registration would be
    // missed.
    LogCapture log;
    ParticleFX* fx = ParticleFX::Create();
    ASSERT_NE(fx, nullptr);
    EXPECT_TRUE(log.Lines().empty()) << "first line: " << (log.Lines().empty() ? "" : log.Lines()[0].text);
    EXPECT_EQ(fx->GetGameObject().Name(), "ParticleFX");
    EXPECT_TRUE(fx->IsCentralSingleton());
    EXPECT_EQ(ParticleFX::GetInstance(), fx);
    // The map leads from an id to an index in the list. Two entries with the same id would share
    // one key and leave the map smaller than the list.
    EXPECT_EQ(fx->particleEffects.size(), fx->myParticleEffects.size());
    for (const std::string& id : kEffectIds) {
        ASSERT_EQ(fx->myParticleEffects.count(id), 1u) << id;
        // The brackets would add a missing id with index 0, so the count is asserted first.
        const ParticleEffect& e = fx->particleEffects[static_cast<std::size_t>(fx->myParticleEffects[id])];
        EXPECT_EQ(e.id, id);
        EXPECT_EQ(e.pfx, engine::Resources::Load("Particles/" + id));
    }
}

TEST_F(ParticleFXTest, TheInstanceGoesWithItsObject) {
    ParticleFX* fx = ParticleFX::Create();
    engine::Destroy(&fx->GetGameObject());
    // The check comes a frame after Destroy, so the test does not demand that the instance is
    // cleared at once.
    Frames(1);
    EXPECT_EQ(ParticleFX::GetInstance(), nullptr);
}

TEST_F(ParticleFXTest, AnIdNotInTheListPlaysNothingAndSaysNothing) {
    ParticleFX* fx = ParticleFX::Create();
    LogCapture log;
    EXPECT_EQ(fx->PlayParticleEffect("BALLEXPL_CONFETTI", {100, 100, 0}, 0, nullptr), nullptr);
    // Covers the overload with plain coordinates and, with it, the empty id.
    EXPECT_EQ(fx->PlayParticleEffect("", 1, 2, 3), nullptr);
    Frames(2);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ParticleFXTest, PlacesTagsTurnsAndAttachesTheEffect) {
    ParticleFX* fx = ParticleFX::Create();
    GameObject* balloon = GameObject::Create("Balloon");
    balloon->GetTransform().SetPosition({600, 400, 20});
    GameObject* leak = fx->PlayParticleEffect("GAS_LEAK", {650, 420, 15}, 35, &balloon->GetTransform());
    ASSERT_NE(leak, nullptr);
    EXPECT_EQ(leak->Tag(), "particle");
    EXPECT_TRUE(leak->ActiveInHierarchy());
    EXPECT_EQ(leak->GetTransform().Parent(), &balloon->GetTransform());
    // The requested point is a world position even though the effect hangs under the balloon.
    // Taken as local to a balloon at x 600, 650 would end up at 1250.
    const Vector3 p = leak->GetTransform().Position();
    EXPECT_NEAR(p.x, 650, 1e-3f);
    EXPECT_NEAR(p.y, 420, 1e-3f);
    EXPECT_NEAR(p.z, 15, 1e-3f);
    const Vector3 e = leak->GetTransform().EulerAngles();
    // The single angle passed in turns the effect about x, not about z.
    EXPECT_NEAR(e.x, 35, 1e-3f);
    EXPECT_NEAR(e.y, 0, 1e-3f);
    EXPECT_NEAR(e.z, 0, 1e-3f);
    for (ParticleSystem* s : leak->GetComponentsInChildren<ParticleSystem>()) EXPECT_TRUE(s->IsPlaying());

    // It hisses on while its balloon lives, and goes with it.
    Frames(90);
    EXPECT_EQ(ParticlePool::InUse("Particles/GAS_LEAK"), 1);
    engine::Destroy(balloon);
    Frames(1);
    EXPECT_EQ(ParticlePool::InUse("Particles/GAS_LEAK"), 0);
    // Destroying the balloon took the pooled copy with it, so the pool must be able to supply
    // another.
    EXPECT_NE(fx->PlayParticleEffect("GAS_LEAK", 0, 0, 0), nullptr) << "a new copy takes its place";
}

TEST_F(ParticleFXTest, NoFreeCopyLogsTheEffectsIndex) {
    ParticleFX* fx = ParticleFX::Create();
    const std::string path = ParticleFX::TemplatePath("BOSS_FIREWORKS");
    const int capacity = ParticlePool::Capacity(path);
    // No frame runs between the calls, so no effect can end and give its copy back before the
    // capacity is used up.
    for (int i = 0; i < capacity; ++i) ASSERT_NE(fx->PlayParticleEffect("BOSS_FIREWORKS", 1024, 768, -256), nullptr);
    LogCapture log;
    EXPECT_EQ(fx->PlayParticleEffect("BOSS_FIREWORKS", 1024, 768, -256), nullptr);
    // The message names the effect by its index in the list, not by its id.
    const int index = fx->myParticleEffects.at("BOSS_FIREWORKS");
    EXPECT_TRUE(log.Contains("Can´t instantiate the particle system ´" + std::to_string(index) + "´."));
}

class ParticleFXEffectTest : public ParticleFXTest, public ::testing::WithParamInterface<std::string> {};

// Every effect shows particles soon after it is played and, unless it is a leak that lasts as
// long as its balloon, ends within a few seconds, so the pool gets its copy back.
TEST_P(ParticleFXEffectTest, ShowsParticlesAndEndsByItself) {
    const std::string& id = GetParam();
    ParticleFX* fx = ParticleFX::Create();
    GameObject* effect = fx->PlayParticleEffect(id, {1024, 600, -20}, 0, nullptr);
    ASSERT_NE(effect, nullptr);
    const auto systems = effect->GetComponentsInChildren<ParticleSystem>();
    ASSERT_FALSE(systems.empty());
    // The peak over the second is kept, because a burst may start late or be gone again by the
    // last frame.
    int most = 0;
    for (int frame = 0; frame < 30; ++frame) {
        Frames(1);
        int count = 0;
        for (const ParticleSystem* s : systems) count += s->ParticleCount();
        most = std::max(most, count);
    }
    EXPECT_GT(most, 5) << "a second of " << id << " shows something";

    const std::string path = ParticleFX::TemplatePath(id);
    // With the 30 frames above this makes six seconds since the effect was played.
    Frames(150);  // 5 more seconds
    if (id == "GAS_LEAK") {
        EXPECT_EQ(ParticlePool::InUse(path), 1) << "leaks loop";
    } else {
        EXPECT_EQ(ParticlePool::InUse(path), 0) << id << " should have finished";
    }
}

// The id itself serves as the test's name. That works because the ids hold just letters, digits
// and underscores, which is what GoogleTest accepts in names.
INSTANTIATE_TEST_SUITE_P(Effects, ParticleFXEffectTest, ::testing::ValuesIn(kEffectIds),
                         [](const auto& info) { return info.param; });

TEST_F(ParticleFXTest, TheGalleryShowsEveryEffectWithItsName) {
    RegisterParticleGallery();
    LogCapture log;
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("_particles"));
    Frames(156);  // 5.2 s: just after the third showing
    // Reports each logged line as a failure of its own, so the output shows all the messages and
    // not just the first.
    for (const engine::LogLine& line : log.Lines()) ADD_FAILURE() << line.text;
    std::vector<std::string> labels;
    for (const auto& o : World::Get().Objects())
        if (auto* t = o->GetComponent<engine::TextLabel>()) labels.push_back(t->Text());
    for (const std::string& id : kEffectIds) EXPECT_NE(std::find(labels.begin(), labels.end(), id), labels.end()) << id;
    for (const std::string& id : kEffectIds)
        EXPECT_GE(ParticlePool::InUse(ParticleFX::TemplatePath(id)), 1) << id << " is showing again";
}

}  // namespace
}  // namespace hamfall
