/*
 * Checks the arithmetic between local and world values in a parent and child hierarchy, and how
 * activation passes down it. Each test starts in a reset world with one child attached to one
 * parent, changes one side and reads the other. The expected numbers are worked out by hand.
 */
#include "engine/GameObject.h"
#include "engine/World.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class Transforms : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        parent = GameObject::Create("Parent");
        child = GameObject::Create("Child");
        child->GetTransform().SetParent(&parent->GetTransform());
    }
    void TearDown() override { World::Reset(); }
    GameObject* parent = nullptr;
    GameObject* child = nullptr;
};

}  // namespace

TEST_F(Transforms, WorldPositionFollowsParentMoveTurnAndScale) {
    Transform& p = parent->GetTransform();
    Transform& c = child->GetTransform();
    p.SetLocalPosition({100, 200, 5});
    c.SetLocalPosition({10, 0, 1});
    ExpectNear(c.Position(), {110, 200, 6});
    // A quarter turn takes the child's local (10, 0) to (0, 10), giving y = 200 + 10; doubling the
    // scale below makes it 200 + 20.
    p.SetLocalEulerAngles({0, 0, 90});
    ExpectNear(c.Position(), {100, 210, 6});
    p.SetLocalScale({2, 2, 1});
    ExpectNear(c.Position(), {100, 220, 6});
    // The local position is solved backwards: the offset (-50, -150, -5) turned back by 90 is
    // (-150, 50, -5), and halving x and y gives (-75, 25, -5).
    c.SetPosition({50, 50, 0});
    ExpectNear(c.Position(), {50, 50, 0});
    ExpectNear(c.LocalPosition(), {-75, 25, -5});
}

TEST_F(Transforms, ZOnlyChainsKeepAnglesExactlyAsSet) {
    parent->GetTransform().SetLocalEulerAngles({0, 0, 30});
    child->GetTransform().SetEulerAngles({0, 0, 350});
    // 350 - 30 = 320, compared without tolerance: angles about z alone must not pick up rounding.
    EXPECT_EQ(child->GetTransform().LocalEulerAngles(), Vector3(0, 0, 320));
    EXPECT_EQ(child->GetTransform().EulerAngles(), Vector3(0, 0, 350));
}

TEST_F(Transforms, GeneralRotationsRoundTripThroughTheParent) {
    parent->GetTransform().SetLocalEulerAngles({20, 40, 10});
    child->GetTransform().SetEulerAngles({10, 30, 60});
    ExpectNear(child->GetTransform().EulerAngles(), {10, 30, 60});
    // Z first, then Y: z 90 takes x to y, which y 90 leaves alone; y goes to -x, then to +z.
    GameObject* solo = GameObject::Create("Solo");
    solo->GetTransform().SetLocalEulerAngles({0, 90, 90});
    ExpectNear(solo->GetTransform().TransformDirection({1, 0, 0}), {0, 1, 0});
    ExpectNear(solo->GetTransform().TransformDirection({0, 1, 0}), {0, 0, 1});
}

TEST_F(Transforms, ReparentingKeepsWorldValuesOrLocalOnRequest) {
    parent->GetTransform().SetLocalPosition({100, 0, 0});
    parent->GetTransform().SetLocalScale({2, 2, 2});
    GameObject* loose = GameObject::Create("Loose");
    loose->GetTransform().SetLocalPosition({300, 40, 0});
    loose->GetTransform().SetParent(&parent->GetTransform());
    ExpectNear(loose->GetTransform().Position(), {300, 40, 0});
    ExpectNear(loose->GetTransform().LocalScale(), {0.5f, 0.5f, 0.5f});
    // Under the parent the local position is ((300 - 100) / 2, 40 / 2) = (100, 20); false keeps
    // those numbers, which at the root are the world position.
    loose->GetTransform().SetParent(nullptr, false);
    ExpectNear(loose->GetTransform().Position(), {100, 20, 0});

    // A cycle is refused.
    parent->GetTransform().SetParent(&child->GetTransform());
    EXPECT_EQ(parent->GetTransform().Parent(), nullptr);
}

TEST_F(Transforms, ParentActivationGovernsTheChild) {
    parent->SetActive(false);
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_FALSE(child->ActiveInHierarchy());
    GameObject* other = GameObject::Create("Other");
    // The child's own flag was never cleared, so an active parent is enough to make it active.
    child->GetTransform().SetParent(&other->GetTransform());
    EXPECT_TRUE(child->ActiveInHierarchy());
}
