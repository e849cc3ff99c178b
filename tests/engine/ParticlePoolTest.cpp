/*
 * Drives the particle pool through its whole cycle on a small registered effect: copies are taken
 * up to a capacity, play, return by themselves once their particles are gone, and are handed out
 * again. Time moves only through Frames, which steps the world, so a copy's return shows up after
 * enough frames rather than through a call. The pool is static and keyed by template name, so the
 * fixture resets it around each test.
 */
#include "engine/ParticlePool.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "support/WorldTest.h"

#include <gtest/gtest.h>

#include <set>

namespace engine {
namespace {

// Four of these frames make up the 0.2 s lifetime of the test effect.
constexpr double kFrame = 0.05;
const std::string kPop = "Test/Pop";

class ParticlePoolTest : public hamfall::testing::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        ParticlePool::Reset();
        // A pop of 0.2 s: two systems, one of them on a child.
        Resources::Register(kPop, [] {
            GameObject* root = GameObject::Create("Pop");
            // A rotation other than zero lets a test tell a copy restored to its template's pose
            // from one merely set to identity.
            root->GetTransform().SetLocalEulerAngles({0, 0, 30});
            auto* a = root->AddComponent<ParticleSystem>();
            a->settings.rateOverTime = 0;
            // One frame long, so emission is soon over and the particles' lifetime decides when a
            // copy is finished.
            a->settings.duration = 0.05f;
            a->settings.bursts = {{0, 4}};
            a->settings.lifetime = 0.2f;
            GameObject* child = GameObject::Create("Ring");
            child->GetTransform().SetParent(&root->GetTransform(), false);
            auto* b = child->AddComponent<ParticleSystem>();
            // Copied by value once the root's settings are complete; later changes to the root's
            // would not reach the child.
            b->settings = a->settings;
            return root;
        });
    }
    void TearDown() override {
        // The pool lets go of its copies before the base fixture tears down.
        ParticlePool::Reset();
        WorldTest::TearDown();
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) World::Get().Step(kFrame);
    }
};

TEST_F(ParticlePoolTest, HandsOutAtMostItsCapacity) {
    ParticlePool::SetCapacity(kPop, 3);
    // A set of pointers, so a copy handed out twice would leave fewer than three entries.
    std::set<GameObject*> taken;
    for (int i = 0; i < 3; ++i) {
        GameObject* o = ParticlePool::Take(kPop);
        ASSERT_NE(o, nullptr);
        EXPECT_TRUE(o->ActiveInHierarchy());
        EXPECT_EQ(o->GetTransform().Parent(), nullptr) << "handed out at the scene's root";
        taken.insert(o);
    }
    EXPECT_EQ(taken.size(), 3u);
    // A full pool answers with null instead of growing or taking back a copy in use, so callers
    // must check the result.
    EXPECT_EQ(ParticlePool::Take(kPop), nullptr);
    EXPECT_EQ(ParticlePool::InUse(kPop), 3);
    EXPECT_EQ(ParticlePool::Count(kPop), 3);
}

TEST_F(ParticlePoolTest, TakesBackFinishedCopiesAndHandsThemOutAgain) {
    ParticlePool::SetCapacity(kPop, 1);
    GameObject* first = ParticlePool::Take(kPop);
    ASSERT_NE(first, nullptr);
    GameObject* parent = GameObject::Create("Balloon");
    first->GetTransform().SetParent(&parent->GetTransform());
    // Parent and rotation are both changed, as a user of the effect might, so that the checks
    // below prove the pool undoes them.
    first->GetTransform().SetEulerAngles({-90, 0, 0});
    // 0.1 s in, the particles are at half their life.
    Frames(2);
    EXPECT_EQ(ParticlePool::InUse(kPop), 1) << "still showing its particles";
    EXPECT_EQ(ParticlePool::Take(kPop), nullptr);
    // Eight frames in all make 0.4 s, well past the 0.2 s lifetime, so the check does not hang on
    // the exact frame of return.
    Frames(6);  // every particle has lived its 0.2 s
    EXPECT_EQ(ParticlePool::InUse(kPop), 0);
    EXPECT_FALSE(first->ActiveSelf()) << "waits switched off";
    EXPECT_NE(first->GetTransform().Parent(), &parent->GetTransform()) << "no longer under the balloon";
    EXPECT_EQ(first->GetTransform().LocalEulerAngles(), Vector3(0, 0, 30)) << "the template's own rotation";
    EXPECT_EQ(first->GetTransform().Root()->GetGameObject().Name(), "ParticlePool");

    GameObject* again = ParticlePool::Take(kPop);
    EXPECT_EQ(again, first);
    Frames(1);
    // Exactly the burst of 4: nothing is left over from the first showing.
    EXPECT_EQ(again->GetComponent<ParticleSystem>()->ParticleCount(), 4) << "it plays again when handed out";
}

TEST_F(ParticlePoolTest, ACopyDestroyedElsewhereIsReplaced) {
    ParticlePool::SetCapacity(kPop, 1);
    GameObject* parent = GameObject::Create("Balloon");
    GameObject* first = ParticlePool::Take(kPop);
    first->GetTransform().SetParent(&parent->GetTransform());
    // A raw pointer could not be tested after the object is gone; the handle turns false instead.
    Handle<GameObject> firstHandle(first);
    Destroy(parent);
    Frames(1);
    EXPECT_FALSE(firstHandle) << "went with its parent";
    // The lost copy no longer counts against the capacity of 1, which is what lets the next Take
    // make a new one.
    EXPECT_EQ(ParticlePool::Count(kPop), 0);
    GameObject* second = ParticlePool::Take(kPop);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->ActiveInHierarchy());
    EXPECT_EQ(ParticlePool::Count(kPop), 1);
}

TEST_F(ParticlePoolTest, PrewarmMakesWaitingCopiesUpToTheCapacity) {
    ParticlePool::SetCapacity(kPop, 4);
    ParticlePool::Prewarm(kPop, 2);
    EXPECT_EQ(ParticlePool::Count(kPop), 2);
    EXPECT_EQ(ParticlePool::InUse(kPop), 0);
    // Without a number it fills up to the capacity: the 2 waiting copies become 4.
    ParticlePool::Prewarm(kPop);
    EXPECT_EQ(ParticlePool::Count(kPop), 4);
    // The capacity also limits an explicit number, so asking for 10 still leaves 4.
    ParticlePool::Prewarm(kPop, 10);
    EXPECT_EQ(ParticlePool::Count(kPop), 4);
    // Waiting copies are found among the world's objects by their clone name, since Take would
    // switch them on.
    for (const auto& o : World::Get().Objects())
        if (o->Name() == "Pop(Clone)") {
            EXPECT_FALSE(o->ActiveSelf());
            EXPECT_FALSE(o->GetComponent<ParticleSystem>()->IsAlive()) << "nothing plays while waiting";
        }
}

TEST_F(ParticlePoolTest, WaitingCopiesSurviveSceneLoadsAndCopiesInUseGoWithTheScene) {
    SceneManager::Register("PoolTestA", [] {});
    SceneManager::Register("PoolTestB", [] {});
    ASSERT_TRUE(SceneManager::LoadSceneNow("PoolTestA"));
    ParticlePool::SetCapacity(kPop, 2);
    ParticlePool::Prewarm(kPop, 2);
    // One of the two copies is now in use and the other still waits, so the load below meets both
    // kinds.
    Handle<GameObject> out(ParticlePool::Take(kPop));
    ASSERT_TRUE(SceneManager::LoadSceneNow("PoolTestB"));
    EXPECT_FALSE(out) << "an effect in use belongs to the scene it plays in";
    // Two copies less the one that went with its scene.
    EXPECT_EQ(ParticlePool::Count(kPop), 1);
    EXPECT_NE(ParticlePool::Take(kPop), nullptr);
    EXPECT_NE(ParticlePool::Take(kPop), nullptr) << "the lost copy is made anew";
}

TEST_F(ParticlePoolTest, AnUnknownTemplateIsAnErrorAndNothing) {
    LogCapture log;
    EXPECT_EQ(ParticlePool::Take("Test/Nothing"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "The particle pool has no template 'Test/Nothing'"));
    // A name without a template still has a capacity, the default one.
    EXPECT_EQ(ParticlePool::Capacity("Test/Nothing"), ParticlePool::kDefaultCapacity);
}

}  // namespace
}  // namespace engine
